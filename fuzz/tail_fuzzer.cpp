// Feeds arbitrary bytes to the parsers of a file's tail: the input is taken as the end of a
// file (tag, trailer and block where they would stand) and also as a Lyrics3 block on its own.
// Whatever is parsed must compose into a tail that parses back to the same values.
#include "platform/cp1252.h"
#include "tag/tailformat.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void roundTrip(const zov::TagInfo &info)
{
    using namespace zov;
    TagUpdate u;
    u.newTitle = info.longTitle;
    u.newArtist = info.longArtist;
    u.newAlbum = info.longAlbum;
    u.newYear = info.year;
    u.newComment = info.comment;
    u.newGenre = info.genre;
    const QByteArray tail = composeTail(u, info.keptFields, info.hasLyrics3);
    check(tail.size() >= tail::kTagSize);
    check(isTagMarker(tail.constData() + tail.size() - tail::kTagSize));
    if (tail.size() == tail::kTagSize) {
        return;
    }
    const char *trailer = tail.constData() + tail.size() - tail::kTagSize - tail::kTrailerSize;
    check(isLyrics3Trailer(trailer + 6));
    const qint64 blockSize = parseDecimalField(trailer, 6);
    check(blockSize + tail::kTrailerSize + tail::kTagSize == tail.size());

    TagInfo back;
    check(parseLyrics3Block(tail.left(blockSize), nullptr, back));
    check(back.keptFields == info.keptFields);
    const auto longValueSurvives = [](const QString &value, const QString &read) {
        const QByteArray bytes = encodeCp1252(value);
        return bytes.size() <= tail::kTextWidth || bytes.size() > tail::kMaxFieldData ||
               read == decodeCp1252(bytes);
    };
    if (blockSize < tail::kMaxBlockSize - 3 * tail::kMaxFieldData) {
        check(longValueSurvives(u.newTitle, back.longTitle));
        check(longValueSurvives(u.newArtist, back.longArtist));
        check(longValueSurvives(u.newAlbum, back.longAlbum));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zov;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const ByteReplacement replacement(QStringLiteral("___   --_"));

    // The input as a Lyrics3 block, with and without the rename run's replacement.
    for (const ByteReplacement *r : {static_cast<const ByteReplacement *>(nullptr), &replacement}) {
        TagInfo info;
        if (parseLyrics3Block(input, r, info)) {
            if (r == nullptr) {
                roundTrip(info);
            }
        }
    }

    // The input as the end of a file, read the way the reader reads it.
    if (input.size() >= tail::kReadSize) {
        const char *last = input.constData() + input.size() - tail::kReadSize;
        TagInfo info;
        if (isTagMarker(last + 16)) {
            parseTag(last + 16, nullptr, info);
            if (isLyrics3Trailer(last + 7)) {
                info.hasLyrics3 = true;
                const qint64 blockSize = parseDecimalField(last + 1, 6);
                const qint64 start = input.size() - tail::kTagSize - tail::kTrailerSize - blockSize;
                if (blockSize + tail::kReadSize < input.size() && start >= 0) {
                    info.lyrics3BlockRead =
                        parseLyrics3Block(input.mid(start, blockSize), nullptr, info);
                }
            }
            if (info.longTitle.isEmpty()) {
                info.longTitle = info.title;
            }
            roundTrip(info);
        }
    }
    return 0;
}
