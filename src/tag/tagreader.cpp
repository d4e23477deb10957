#include "tag/tagreader.h"

#include "platform/fileops.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace zov {
namespace {

constexpr qint64 kReadBeforeWrite = 1024;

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

namespace {

// Each long value that no Lyrics3 field gave takes its 30-byte value; then whether an artist or
// album is there.
void completeLongValues(TagInfo &info)
{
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
}

// The Lyrics3 trailer before the tag, and the block it names when the block lies within `end`.
FileEnd::Status parseLyrics3(QByteArrayView end, qint64 fileSize,
                             const ByteReplacement *replacement, FileEnd &result)
{
    using namespace tail;
    const char *const last = end.data() + end.size();
    TagInfo &info = result.info;
    if (!isLyrics3Trailer(last - kTrailerMarkerFromEnd)) {
        return FileEnd::Status::Read;
    }
    info.hasLyrics3 = true;
    const qint64 blockSize = parseDecimalField(last - kBlockSizeFromEnd, kBlockSizeDigits);
    info.lyrics3Size = blockSize + kTrailerSize;
    // A trailer that claims more than the file holds (beyond the first read and the byte
    // before the block) names no block.
    if (blockSize + kReadSize >= fileSize) {
        return FileEnd::Status::Read;
    }
    result.blockStart = fileSize - kBlockSizeFromEnd - blockSize;
    const qint64 endStart = fileSize - end.size(); // the file offset of end[0]
    if (result.blockStart < endStart) {
        return FileEnd::Status::BlockBefore;
    }
    const QByteArrayView block = end.sliced(result.blockStart - endStart, blockSize);
    if (!parseLyrics3Block(block.toByteArray(), replacement, info)) {
        return FileEnd::Status::CorruptBlock;
    }
    info.lyrics3BlockRead = true;
    return FileEnd::Status::Read;
}

// The last `count` bytes of the file; nullopt when they cannot be read.
std::optional<QByteArray> readLast(const ReadOnlyFile &file, qint64 count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (file.readAt(file.size() - count, bytes.data(), count) != count) {
        return std::nullopt;
    }
    return bytes;
}

// The end parsed again from the block's start on; the first parse, its block corrupt, when
// those bytes cannot be read or the file changed between the two reads.
FileEnd parseWithBlock(const ReadOnlyFile &file, FileEnd first, const ByteReplacement *replacement,
                       QByteArray *end)
{
    const qint64 count = std::max<qint64>(file.size() - first.blockStart, tail::kReadSize);
    if (std::optional<QByteArray> bytes = readLast(file, count)) {
        FileEnd whole = parseFileEnd(*bytes, file.size(), replacement);
        if (whole.status != FileEnd::Status::BlockBefore) {
            *end = std::move(*bytes);
            return whole;
        }
    }
    first.status = FileEnd::Status::CorruptBlock;
    return first;
}

// The old tail out of the last bytes read, or read anew when they do not hold it all (empty
// when that fails: the writer then reads it itself).
QByteArray oldTail(const ReadOnlyFile &file, const TagInfo &info, const QByteArray &end)
{
    const qint64 n = info.fileSize - info.tailOffset();
    if (n <= 0) {
        return {};
    }
    if (n <= end.size()) {
        return end.right(n);
    }
    return readLast(file, n).value_or(QByteArray());
}

} // namespace

bool endsInTag(QByteArrayView end, qint64 fileSize)
{
    using namespace tail;
    return fileSize >= kReadSize && end.size() >= kReadSize && end.size() <= fileSize &&
           isTagMarker(end.data() + end.size() - kTagFromEnd);
}

FileEnd parseFileEnd(QByteArrayView end, qint64 fileSize, const ByteReplacement *replacement)
{
    using namespace tail;
    FileEnd result;
    TagInfo &info = result.info;
    info.fileSize = fileSize;
    if (fileSize >= kReadSize && end.size() >= kReadSize && end.size() <= fileSize) {
        result.status = FileEnd::Status::Read;
        if (endsInTag(end, fileSize)) {
            info.tagPresent = info.tagFoundAtRead = true;
            parseTag(end.data() + end.size() - kTagFromEnd, replacement, info);
            result.status = parseLyrics3(end, fileSize, replacement, result);
        }
    }
    completeLongValues(info);
    return result;
}

TagInfo get_id3tag(const QString &path, Interaction &interaction, const TagReadOptions &options)
{
    ReadOnlyFile file(path);
    if (!options.keepAttributes) {
        if (file.isOpen()) {
            file.makeOwnerWritable();
        } else {
            setAttributesNormal(path);
        }
    }
    qint64 size = file.size();
    std::optional<QByteArray> end;
    if (size >= tail::kReadSize) {
        // A read before a write keeps the old tail: it takes a little more at once, so that a
        // usual Lyrics3 block comes with the first read.
        end = readLast(file, options.keepTail ? std::min<qint64>(size, kReadBeforeWrite)
                                              : qint64(tail::kReadSize));
        if (!end) {
            size = -1; // a read error counts as a file that cannot be opened
        }
    }
    QByteArray bytes = end.value_or(QByteArray());
    FileEnd parsed = parseFileEnd(bytes, size, options.replacement);
    if (parsed.status == FileEnd::Status::BlockBefore) {
        parsed = parseWithBlock(file, std::move(parsed), options.replacement, &bytes);
    }
    if (options.keepTail) {
        parsed.info.tail = oldTail(file, parsed.info, bytes);
    }
    if (parsed.status == FileEnd::Status::TooShort) {
        interaction.inform(BoxKind::Error, tooShortMessage(path));
    } else if (parsed.status == FileEnd::Status::CorruptBlock) {
        interaction.inform(BoxKind::Information, corruptLyrics3Message());
    }
    return std::move(parsed.info);
}

TagPresence taginfo(const QString &path)
{
    TagPresence presence;
    ReadOnlyFile file(path);
    presence.fileSize = file.size();
    if (presence.fileSize >= tail::kReadSize) {
        const std::optional<QByteArray> end = readLast(file, tail::kReadSize);
        presence.tagPresent = end && endsInTag(*end, presence.fileSize);
    }
    return presence;
}

} // namespace zov
