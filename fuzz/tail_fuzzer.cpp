// Feeds arbitrary bytes to the tag reader's parse of a file's end: as a whole file, as the last
// bytes of a longer file, with the rename run's replacement, and as a Lyrics3 block on its own.
// Whatever is parsed must compose into a tail that parses back to the same values.
#include "fuzzcheck.h"
#include "platform/cp1252.h"
#include "tag/tagreader.h"
#include "tag/tailformat.h"

#include <QByteArray>

#include <cstdint>

namespace {

using namespace zov;

// The bytes before a tail when it is parsed back: enough for the reader to take its block.
constexpr int kAudio = 16;
// How much longer than the input the file is taken to be when the input is only its end.
constexpr qint64 kLongerBy = 4096;

// The values a tag write of an unchanged tag puts back.
TagUpdate unchanged(const TagInfo &info)
{
    TagUpdate u;
    u.newTitle = info.longTitle;
    u.newArtist = info.longArtist;
    u.newAlbum = info.longAlbum;
    u.newYear = info.year;
    u.newComment =
        info.trackByte != 0 ? commentWithTrack(info.comment, info.trackByte) : info.comment;
    u.newGenre = info.genre;
    return u;
}

QByteArray composed(const TagInfo &info)
{
    return composeTail(unchanged(info), info.keptFields, info.hasLyrics3);
}

FileEnd parseBack(const QByteArray &tail)
{
    const QByteArray file = QByteArray(kAudio, '\xFF') + tail;
    const FileEnd back = parseFileEnd(file, file.size());
    FUZZ_CHECK(back.status == FileEnd::Status::Read);
    FUZZ_CHECK(back.info.tagPresent);
    FUZZ_CHECK(back.info.tailOffset() == kAudio);
    return back;
}

// A long value (more than 30 bytes) goes whole into the block, unless the block is full.
void checkLongValue(const QString &written, const QString &read, bool blockHasRoom)
{
    const QByteArray bytes = encodeCp1252(written);
    if (bytes.size() > tail::kTextWidth && bytes.size() <= tail::kMaxFieldData && blockHasRoom) {
        FUZZ_CHECK(read == decodeCp1252(bytes));
    }
}

// Composing what was read and reading it back keeps every value; a second round changes no byte.
void checkRoundTrip(const TagInfo &info)
{
    const QByteArray tail = composed(info);
    const TagInfo back = parseBack(tail).info;
    FUZZ_CHECK(back.hasLyrics3 == (tail.size() > tail::kTagSize));
    FUZZ_CHECK(back.lyrics3BlockRead == back.hasLyrics3);
    FUZZ_CHECK(!back.hasLyrics3 || back.lyrics3Size == tail.size() - tail::kTagSize);
    FUZZ_CHECK(back.keptFields == info.keptFields);
    FUZZ_CHECK(back.year == info.year);
    FUZZ_CHECK(back.comment == info.comment);
    FUZZ_CHECK(back.trackByte == info.trackByte);
    FUZZ_CHECK(back.trackText == info.trackText);
    FUZZ_CHECK(back.genre == info.genre);
    const qint64 blockSize = tail.size() - tail::kTagSize - tail::kTrailerSize;
    const bool room =
        blockSize + 3 * (tail::kFieldHeadSize + tail::kMaxFieldData) <= tail::kMaxBlockSize;
    checkLongValue(info.longTitle, back.longTitle, room);
    checkLongValue(info.longArtist, back.longArtist, room);
    checkLongValue(info.longAlbum, back.longAlbum, room);

    const QByteArray again = composed(back);
    FUZZ_CHECK(composed(parseBack(again).info) == again);
}

// The input as a whole file, and as the end of a longer one.
void fuzzFileEnd(const QByteArray &input)
{
    const qint64 size = input.size();
    const FileEnd whole = parseFileEnd(input, size);
    const TagInfo &info = whole.info;
    FUZZ_CHECK(whole.status != FileEnd::Status::BlockBefore); // every byte was given
    FUZZ_CHECK(endsInTag(input, size) == info.tagPresent);
    FUZZ_CHECK((whole.status == FileEnd::Status::TooShort) == (size < tail::kReadSize));
    FUZZ_CHECK(info.tailOffset() >= 0 && info.tailOffset() <= size);
    FUZZ_CHECK(!info.lyrics3BlockRead || info.tailOffset() == whole.blockStart);
    if (info.tagPresent) {
        checkRoundTrip(info);
    }

    // With the rename run's replacement only the text changes, never what was found where.
    const ByteReplacement replacement(QStringLiteral("___   --_"));
    const FileEnd replaced = parseFileEnd(input, size, &replacement);
    FUZZ_CHECK(replaced.status == whole.status && replaced.blockStart == whole.blockStart);
    FUZZ_CHECK(replaced.info.lyrics3Size == info.lyrics3Size);
    FUZZ_CHECK(replaced.info.trackByte == info.trackByte && replaced.info.genre == info.genre);

    // The same bytes as the end of a longer file: a block that lies within them is read the
    // same; one that starts before them is asked for, and read (or found corrupt) once given.
    if (size < tail::kReadSize) {
        return;
    }
    const FileEnd part = parseFileEnd(input, size + kLongerBy);
    FUZZ_CHECK(part.info.tagPresent == info.tagPresent);
    FUZZ_CHECK(part.info.title == info.title && part.info.comment == info.comment);
    if (info.lyrics3BlockRead) {
        FUZZ_CHECK(part.status == FileEnd::Status::Read);
        FUZZ_CHECK(part.blockStart == whole.blockStart + kLongerBy);
        FUZZ_CHECK(part.info.longTitle == info.longTitle);
        FUZZ_CHECK(part.info.keptFields == info.keptFields);
    }
    if (part.status == FileEnd::Status::BlockBefore) {
        FUZZ_CHECK(part.blockStart >= 0 && part.blockStart < kLongerBy);
        const QByteArray filled = QByteArray(kLongerBy - part.blockStart, '\0') + input;
        const FileEnd given = parseFileEnd(filled, size + kLongerBy);
        FUZZ_CHECK(given.status == FileEnd::Status::CorruptBlock); // zeros hold no "LYRICSBEGIN"
    }
}

// The input as a Lyrics3 block on its own, as the reader hands it over.
void fuzzBlock(const QByteArray &input)
{
    TagInfo info;
    if (parseLyrics3Block(input, nullptr, info)) {
        // As the reader completes it for a file whose tag holds no values.
        info.hasLyrics3 = true;
        info.year = QString(tail::kYear.width, QLatin1Char(' '));
        checkRoundTrip(info);
    }
    const ByteReplacement replacement(QStringLiteral("___   --_"));
    TagInfo replaced;
    FUZZ_CHECK(parseLyrics3Block(input, &replacement, replaced) ==
               input.startsWith(tail::kBeginMarkerText));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    fuzzFileEnd(input);
    fuzzBlock(input);
    return 0;
}
