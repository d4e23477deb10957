#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zov::test {

// The fields of a raw ID3v1 tag as bytes, for building files byte by byte. Texts are padded
// with `pad` (NUL, as most writers do, or spaces).
struct RawTag {
    QByteArray marker = "TAG";
    QByteArray title, artist, album, year, comment;
    int track = -1; // -1: an ID3v1.0 tag with a 30-byte comment
    quint8 genre = 255;
    char pad = '\0';
};
QByteArray rawTag(const RawTag &tag);

// "id" + 5 length digits + data.
QByteArray lyricsField(const QByteArray &id, const QByteArray &data);
// "LYRICSBEGIN" + fields + 6 size digits + "LYRICS200".
QByteArray lyrics3Block(const QList<QByteArray> &fields);

// `frames` MPEG-1 layer III frames of silence (417 bytes each), so that every tag reader takes
// the file for an MP3 file.
QByteArray audioFrames(int frames = 3);

// A song: `frames` frames of silence and a tag with artist, album and title.
QByteArray taggedSong(const QByteArray &title, int frames = 3,
                      const QByteArray &artist = "Nordlicht", const QByteArray &album = "Gold");

QString writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace zov::test
