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

// Fills artist and album from the names of the directories above `filePath`, in `role`; a
// CD directory ("CD 2", "cd1") is skipped and, with its option, appended to the comment in
// upper case. Nothing changes for a file in the root, below an "ALBUM" or "SAMPLER"
// directory (with its option), or whose directory cannot name anything.
DirectoryNameFields
fillFromDirectoryNames(const QString &filePath, DirectoryRole role,
                       const DirectoryNameOptions &options, DirectoryNameFields fields,
                       const std::function<bool(const QString &)> &isRoot = isDriveRoot);

} // namespace zov
