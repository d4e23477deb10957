#include "tag/tagreader.h"

#include "platform/fileops.h"

#include <QCoreApplication>

namespace zov {
namespace {

bool holdsNonSpace(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ')) {
            return true;
        }
    }
    return false;
}

} // namespace

QString tooShortMessage(const QString &path)
{
    return QCoreApplication::translate(
               "TagReader", "Following file is to short.\n\nThere can´t be an ID3-Tag!\n\n") +
           path;
}

QString corruptLyrics3Message()
{
    return QCoreApplication::translate("TagReader", "Lyrics3 V2.00 is corrupt!");
}

TagInfo get_id3tag(const QString &path, Interaction &interaction, const TagReadOptions &options)
{
    using namespace tail;
    TagInfo info;

    ReadOnlyFile file(path);
    if (file.isOpen()) {
        file.makeOwnerWritable();
    } else {
        setAttributesNormal(path);
    }
    info.fileSize = file.size();

    char last[kReadSize];
    if (info.fileSize >= kReadSize &&
        file.readAt(info.fileSize - kReadSize, last, kReadSize) != kReadSize) {
        info.fileSize = -1; // read error: as a file that cannot be opened
    }
    if (info.fileSize < kReadSize) {
        interaction.inform(BoxKind::Error, tooShortMessage(path));
    } else if (isTagMarker(last + 16)) {
        info.tagPresent = info.tagFoundAtRead = true;
        qint64 blockSize = 0;
        if (isLyrics3Trailer(last + 7)) {
            info.hasLyrics3 = true;
            blockSize = parseDecimalField(last + 1, 6);
            info.lyrics3Size = blockSize + kTrailerSize;
        }
        parseTag(last + 16, options.replacement, info);

        if (info.hasLyrics3 && blockSize + kReadSize < info.fileSize) {
            QByteArray block(blockSize, Qt::Uninitialized);
            const qint64 start = info.fileSize - kTagSize - kTrailerSize - blockSize;
            if (file.readAt(start, block.data(), blockSize) == blockSize &&
                parseLyrics3Block(block, options.replacement, info)) {
                info.lyrics3BlockRead = true;
            } else {
                interaction.inform(BoxKind::Information, corruptLyrics3Message());
            }
        }
    }

    if (info.longTitle.isEmpty()) {
        info.longTitle = info.title;
    }
    if (info.longArtist.isEmpty()) {
        info.longArtist = info.artist;
    }
    if (info.longAlbum.isEmpty()) {
        info.longAlbum = info.album;
    }
    info.hasArtistOrAlbum = holdsNonSpace(info.longArtist) || holdsNonSpace(info.longAlbum);
    return info;
}

TagPresence taginfo(const QString &path)
{
    using namespace tail;
    TagPresence presence;
    ReadOnlyFile file(path);
    presence.fileSize = file.size();
    char last[kReadSize];
    if (presence.fileSize >= kReadSize &&
        file.readAt(presence.fileSize - kReadSize, last, kReadSize) == kReadSize) {
        presence.tagPresent = isTagMarker(last + 16);
    }
    return presence;
}

} // namespace zov
