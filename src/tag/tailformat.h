#pragma once

#include "tag/taginfo.h"

#include <QByteArray>

#include <array>

namespace zov {

// Layout of the end of an MP3 file: audio, at most one Lyrics3 v2.00 block, one ID3v1 tag.
// Every offset and width of both formats is named here once; the parsers and the composer of
// the tail use these names only.
namespace tail {

// A run of bytes inside the 128-byte tag.
struct Span {
    int offset;
    int width;
    constexpr int end() const { return offset + width; }
};

// The ID3v1/ID3v1.1 tag: the last 128 bytes of the file.
constexpr int kTagSize = 128;
constexpr char kTagMarkerText[] = "TAG"; // read in any letter case
constexpr Span kMarker{0, 3};
constexpr Span kTitle{3, 30};
constexpr Span kArtist{33, 30};
constexpr Span kAlbum{63, 30};
constexpr Span kYear{93, 4};
constexpr Span kComment{97, 30};            // ID3v1, and ID3v1.1 without a track number
constexpr Span kCommentBeforeTrack{97, 28}; // ID3v1.1 with a track number
constexpr int kTrackZero = 125;             // 0 when a track number follows
constexpr int kTrack = 126;
constexpr int kGenre = 127;
constexpr int kTextWidth = kTitle.width; // title, artist, album and comment
static_assert(kMarker.end() == kTitle.offset && kTitle.end() == kArtist.offset &&
              kArtist.end() == kAlbum.offset && kAlbum.end() == kYear.offset &&
              kYear.end() == kComment.offset && kComment.end() == kGenre &&
              kCommentBeforeTrack.end() == kTrackZero && kTrackZero + 1 == kTrack &&
              kGenre + 1 == kTagSize);

// The Lyrics3 v2.00 block right before the tag: "LYRICSBEGIN", the fields, and the trailer of
// the block size in six digits and "LYRICS200". The block size counts "LYRICSBEGIN" and the
// fields, not the trailer.
constexpr char kBeginMarkerText[] = "LYRICSBEGIN"; // exact case
constexpr int kBeginMarkerSize = 11;
constexpr int kFieldIdSize = 3;
constexpr int kFieldLengthDigits = 5;
constexpr int kFieldHeadSize = kFieldIdSize + kFieldLengthDigits;
constexpr char kExtendedTitleId[] = "ETT"; // ids are read in any letter case
constexpr char kExtendedArtistId[] = "EAR";
constexpr char kExtendedAlbumId[] = "EAL";
constexpr char kLyricsId[] = "LYR";      // a field only with a digit after the id
constexpr qint64 kMaxFieldData = 99'999; // what five digits can say
constexpr int kBlockSizeDigits = 6;
constexpr qint64 kMaxBlockSize = 999'999;          // what six digits can say
constexpr char kTrailerMarkerText[] = "LYRICS200"; // read in any letter case
constexpr int kTrailerMarkerSize = 9;
constexpr int kTrailerSize = kBlockSizeDigits + kTrailerMarkerSize;
static_assert(sizeof(kTagMarkerText) - 1 == kMarker.width &&
              sizeof(kBeginMarkerText) - 1 == kBeginMarkerSize &&
              sizeof(kTrailerMarkerText) - 1 == kTrailerMarkerSize);

// Where the parts stand, counted back from the end of the file.
constexpr int kTagFromEnd = kTagSize;
constexpr int kTrailerMarkerFromEnd = kTagFromEnd + kTrailerMarkerSize;
constexpr int kBlockSizeFromEnd = kTagFromEnd + kTrailerSize;

// The longest tail there is: the largest Lyrics3 block that six digits can size, its trailer and
// the tag. The reader takes no longer one, and the composer makes none.
constexpr qint64 kMaxTailSize = kMaxBlockSize + kTrailerSize + kTagSize;

// The reader's first read: the last 144 bytes, the tag and the trailer with one byte to spare.
// A shorter file holds no tag that the reader takes.
constexpr int kReadSize = kTagSize + kTrailerSize + 1;

} // namespace tail

// The replacement of the nine characters a file name may not hold (backslash, slash, colon,
// asterisk, double quote, question mark, less-than, greater-than, bar), applied to tag bytes
// before they are decoded. Bytes other than those nine are left alone.
class ByteReplacement {
public:
    // `replacements` holds one character for each of the nine, in that order; missing ones
    // leave their character as it is.
    explicit ByteReplacement(const QString &replacements);
    void apply(char *data, qsizetype size) const;
    void apply(QByteArray &bytes) const { apply(bytes.data(), bytes.size()); }

private:
    std::array<char, 256> m_map{};
};

// A size field: leading blanks skipped, then the digits up to the first other character
// (none gives 0), within `width` bytes.
qint64 parseDecimalField(const char *data, int width);

// "TAG" in any letter case.
bool isTagMarker(const char *data);
// "LYRICS200" in any letter case.
bool isLyrics3Trailer(const char *data);

// Decodes the 128-byte tag into the ID3v1 fields of `info` (title to genre, and the track).
// With a replacement, the text bytes (not the track and genre bytes) are replaced first.
void parseTag(const char *tag, const ByteReplacement *replacement, TagInfo &info);

// Scans a Lyrics3 block (from "LYRICSBEGIN" through the last byte of the last field) into
// longTitle, longArtist, longAlbum and keptFields. A field whose declared length runs past the
// end of the block is not taken. Returns false when the block does not begin with
// "LYRICSBEGIN"; nothing is read then.
bool parseLyrics3Block(QByteArray block, const ByteReplacement *replacement, TagInfo &info);

// TagUpdate::newComment for an ID3v1.1 tag: the comment in 28 characters, the zero byte and
// the track byte (as the character the code page gives it).
QString commentWithTrack(const QString &comment, quint8 track);

// The bytes that end a file after a write of `update`: the Lyrics3 block (when
// `withLyrics3Block`, or when a title, artist or album is longer than 30 bytes) and the tag.
QByteArray composeTail(const TagUpdate &update, const KeptFields &kept, bool withLyrics3Block);

} // namespace zov
