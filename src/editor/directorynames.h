#pragma once

#include <QString>

#include <functional>

namespace zov {

// The options of "Get artist & album from directorynames" (its right-click menu).
struct DirectoryNameOptions {
    bool noticeAlbumSampler = true;  // "notice album/sampler directory"
    bool noticeCdDirectories = true; // "notice CD-directories using comment"
};

// The two roles the command alternates between: the directory of the file (or, past a CD
// directory, its parent) is the album and its parent the artist, or the other way round.
enum class DirectoryRole { DirectoryIsAlbum, DirectoryIsArtist };

DirectoryRole otherRole(DirectoryRole role);

// The fields the command may change.
struct DirectoryNameFields {
    QString artist;
    QString album;
    QString comment;
};

// Whether a directory is the root of a drive: here the root of its mount point, or "/".
bool isDriveRoot(const QString &directory);

// What a CD directory's name does to the comment: appended (the tag editor) or in its place
// (the page's fixed comment).
enum class CdComment { Append, Replace };

// Fills artist and album from the names of `directory` and the directories above it, in
// `role`; a CD directory ("CD 2", "cd1") is skipped and, with its option, goes into the
// comment in upper case as `cd` says. Nothing changes for the root, for an "ALBUM" or
// "SAMPLER" directory (with its option), or for a directory that cannot name anything.
DirectoryNameFields
fillFromDirectory(const QString &directory, DirectoryRole role, const DirectoryNameOptions &options,
                  DirectoryNameFields fields, CdComment cd,
                  const std::function<bool(const QString &)> &isRoot = isDriveRoot);

// The tag editor's command: fillFromDirectory for the file's directory, a CD directory's name
// appended to the comment.
DirectoryNameFields
fillFromDirectoryNames(const QString &filePath, DirectoryRole role,
                       const DirectoryNameOptions &options, DirectoryNameFields fields,
                       const std::function<bool(const QString &)> &isRoot = isDriveRoot);

} // namespace zov
