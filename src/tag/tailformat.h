#pragma once

#include "tag/taginfo.h"

#include <QByteArray>

#include <array>

namespace zov {

// Layout of the end of an MP3 file: audio, at most one Lyrics3 v2.00 block, one ID3v1 tag.
namespace tail {
constexpr int kTagSize = 128;
constexpr int kTrailerSize = 15;                       // 6 size digits + "LYRICS200"
constexpr int kReadSize = kTagSize + kTrailerSize + 1; // the last 144 bytes, read at once
constexpr int kBeginMarkerSize = 11;                   // "LYRICSBEGIN"
constexpr int kFieldHeadSize = 8;                      // id + 5 length digits
constexpr qint64 kMaxBlockSize = 999'999;
constexpr qint64 kMaxFieldData = 99'999;

// Offsets inside the 128-byte tag.
constexpr int kTitle = 3;
constexpr int kArtist = 33;
constexpr int kAlbum = 63;
constexpr int kYear = 93;
constexpr int kComment = 97;
constexpr int kTrackZero = 125;
constexpr int kTrack = 126;
constexpr int kGenre = 127;
constexpr int kTextWidth = 30;
constexpr int kYearWidth = 4;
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
