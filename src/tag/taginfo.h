#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace zov {

// The Lyrics3 fields that are kept whole and written back unchanged, in the order a block
// holds them when written.
constexpr std::array<const char *, 5> kKeptFieldIds = {"IND", "LYR", "INF", "AUT", "IMG"};
using KeptFields = std::array<QByteArray, kKeptFieldIds.size()>;

// What a read of one file found at its end: the ID3v1/ID3v1.1 tag and the Lyrics3 v2.00 block.
struct TagInfo {
    bool tagPresent = false;     // the file ends in an ID3v1 tag (a write request may set it)
    bool tagFoundAtRead = false; // the file ended in an ID3v1 tag when it was read
    QString title;               // the 30-byte fields, trailing bytes of 0x20 or less removed
    QString artist;
    QString album;
    QString longTitle; // the Lyrics3 "ETT" field when non-empty, else title
    QString longArtist;
    QString longAlbum;
    QString year; // the four bytes as stored
    QString comment;
    QString trackText = QStringLiteral("0"); // "0" without track, else at least two digits
    quint8 trackByte = 0;
    quint8 genre = 255;            // a file without tag reads as an empty tag: no genre, no track
    bool hasLyrics3 = false;       // a "LYRICS200" trailer stands before the tag
    bool lyrics3BlockRead = false; // ...and "LYRICSBEGIN" stood where the trailer said
    qint64 lyrics3Size = 0;        // block size + 15; meaningful when hasLyrics3
    KeptFields keptFields;         // each field whole (id, 5 digits, data), empty when absent
    bool hasArtistOrAlbum = false;
    qint64 fileSize = 0; // -1 when the file could not be read
    // With TagReadOptions::keepTail: the bytes from tailOffset() to the end of the file as they
    // were read, the old tail that a tag write replaces. Else empty.
    QByteArray tail;

    // Where the tail that a tag write replaces begins: the ID3v1 tag, with the Lyrics3 block
    // before it when that block was found. A trailer whose block could not be found (or does
    // not fit the file) is left in place, so a write never cuts away bytes it cannot account
    // for. Without a tag, the end of the file.
    qint64 tailOffset() const;
};

// The values that a tag write puts into a file.
struct TagUpdate {
    QString newTitle;  // the first 30 characters go into the ID3v1 tag, a longer value whole
    QString newArtist; // into the Lyrics3 block as well
    QString newAlbum;
    QString newComment; // 30 characters; with a track number, 29 and 30 are 0 and the track
    QString newYear;    // 4 characters
    quint8 newGenre = 255;
};

} // namespace zov
