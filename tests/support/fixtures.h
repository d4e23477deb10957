#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <iosfwd>
#include <string>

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
// The tag the tests of tag writing start from: "Sommer" by Nordlicht on "Gold", 1999, the
// comment "Live", track 7, genre 17 (Rock); a test changes the fields it is about.
RawTag sommerTag();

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

// Relative path -> SHA-256 of the content of every file below `root`, hidden ones included.
using Snapshot = QMap<QString, QByteArray>;
Snapshot snapshot(const QString &root);
// The files of `before` that are gone or changed, and the files that came, one a line.
std::string differences(const Snapshot &before, const Snapshot &after);
// The relative paths of every directory below `root`, hidden ones included.
QSet<QString> directoriesBelow(const QString &root);
// The directories of `before` that are gone and the ones that came, one a line.
std::string differences(const QSet<QString> &before, const QSet<QString> &after);

// A run of a program to its end: its exit code (-1 when it did not end normally within
// `timeoutMs`, it is killed then) and what it wrote on both channels.
struct ProgramResult {
    int exitCode = -1;
    QByteArray output;
};
ProgramResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs);
// A result compares by its exit code and shows what the program said.
bool operator==(const ProgramResult &r, int exitCode);
void PrintTo(const ProgramResult &r, std::ostream *os);

} // namespace zov::test
