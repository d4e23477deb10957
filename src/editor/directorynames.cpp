#include "editor/directorynames.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace zov {
namespace {

constexpr qsizetype kCommentWidth = 30;

bool isAlbumOrSampler(const QString &name)
{
    return name.compare(QLatin1String("ALBUM"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("SAMPLER"), Qt::CaseInsensitive) == 0;
}

// "CD" in any case, then a space or a digit.
bool isCdDirectory(const QString &name)
{
    return name.size() >= 3 &&
           name.left(2).compare(QLatin1String("CD"), Qt::CaseInsensitive) == 0 &&
           (name[2] == QLatin1Char(' ') || name[2].isDigit());
}

QString withCdName(const QString &comment, const QString &cd)
{
    const QString upper = cd.toUpper();
    if (comment.size() >= kCommentWidth - 2 * cd.size()) {
        return comment.left(std::max<qsizetype>(0, kCommentWidth - cd.size())) + upper;
    }
    return comment.endsWith(upper) ? comment : comment + upper;
}

QString parentOf(const QString &directory)
{
    return QFileInfo(directory).absolutePath();
}

} // namespace

DirectoryRole otherRole(DirectoryRole role)
{
    return role == DirectoryRole::DirectoryIsAlbum ? DirectoryRole::DirectoryIsArtist
                                                   : DirectoryRole::DirectoryIsAlbum;
}

bool isDriveRoot(const QString &directory)
{
    const QString clean = QDir::cleanPath(directory);
    return clean == QLatin1String("/") || QDir::cleanPath(QStorageInfo(clean).rootPath()) == clean;
}

DirectoryNameFields fillFromDirectory(const QString &shown, DirectoryRole role,
                                      const DirectoryNameOptions &options,
                                      DirectoryNameFields fields, CdComment cd,
                                      const std::function<bool(const QString &)> &isRoot)
{
    QString directory = QDir::cleanPath(QFileInfo(shown).absoluteFilePath());
    if (isRoot(directory)) {
        return fields;
    }
    const QString own = QFileInfo(directory).fileName();
    if (options.noticeAlbumSampler && isAlbumOrSampler(own)) {
        return fields;
    }
    if (isCdDirectory(own)) {
        if (options.noticeCdDirectories) {
            fields.comment = cd == CdComment::Append ? withCdName(fields.comment, own)
                                                     : own.toUpper().left(kCommentWidth);
        }
        directory = parentOf(directory);
        if (isRoot(directory)) {
            return fields;
        }
    }
    const QString name = QFileInfo(directory).fileName();
    if (options.noticeAlbumSampler && isAlbumOrSampler(name)) {
        return fields;
    }
    const bool album = role == DirectoryRole::DirectoryIsAlbum;
    (album ? fields.album : fields.artist) = name;
    const QString parent = parentOf(directory);
    if (isRoot(parent)) {
        return fields;
    }
    // A parent named "ALBUM" or "SAMPLER" names nobody: the other field keeps its text.
    const QString parentName = QFileInfo(parent).fileName();
    if (!(options.noticeAlbumSampler && isAlbumOrSampler(parentName))) {
        (album ? fields.artist : fields.album) = parentName;
    }
    return fields;
}

DirectoryNameFields fillFromDirectoryNames(const QString &filePath, DirectoryRole role,
                                           const DirectoryNameOptions &options,
                                           DirectoryNameFields fields,
                                           const std::function<bool(const QString &)> &isRoot)
{
    return fillFromDirectory(QFileInfo(filePath).absolutePath(), role, options, std::move(fields),
                             CdComment::Append, isRoot);
}

} // namespace zov
