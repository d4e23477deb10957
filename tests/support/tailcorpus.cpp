#include "support/tailcorpus.h"

#include "support/fixtures.h"

#include <QDir>
#include <QFile>

namespace zov::test {
namespace {

QByteArray tagOf(int round, int track)
{
    RawTag t;
    t.title = "Title " + QByteArray::number(round);
    t.artist = "Artist \xE4" + QByteArray::number(round % 7);
    t.album = "Album " + QByteArray::number(round % 5);
    t.year = round % 3 == 0 ? QByteArray(4, '\0') : QByteArray("1999");
    t.comment = "Comment\x01";
    t.track = track;
    t.genre = quint8(round % 256);
    t.pad = round % 2 == 0 ? '\0' : ' ';
    return rawTag(t);
}

// The bytes of kind `kind` in round `round`; empty for the kinds that are no regular file.
QByteArray bytesOf(int kind, int round)
{
    const QByteArray n = QByteArray::number(round);
    switch (kind) {
    case 0: // no tag
        return audioFrames();
    case 1: // ID3v1
        return audioFrames() + tagOf(round, -1);
    case 2: // ID3v1.1
        return audioFrames() + tagOf(round, round % 255 + 1);
    case 3: // a small block: it comes with the first read of a write, not of a plain read
        return audioFrames() +
               lyrics3Block(
                   {lyricsField("IND", "110"), lyricsField("ETT", "A long title of round " + n)}) +
               tagOf(round, 3);
    case 4: // a large block
        return audioFrames() +
               lyrics3Block({lyricsField("LYR", QByteArray(3000 + round, 'l')),
                             lyricsField("EAR", "An artist of more than thirty characters " + n),
                             lyricsField("eal", "An album " + n), lyricsField("INF", "i")}) +
               tagOf(round, -1);
    case 5: { // damaged: the trailer names a block that does not begin where it says
        QByteArray block = lyrics3Block({lyricsField("ETT", "Lost " + n)});
        block.replace(0, 11, "LYRICSXEGIN");
        return audioFrames() + block + tagOf(round, 5);
    }
    case 6: // a trailer whose size does not fit the file
        return audioFrames(1) + "999999LYRICS200" + tagOf(round, 6);
    case 7: // read-only, see writeTailCorpus
        return audioFrames() + tagOf(round, 7);
    case 8: // shorter than 128 bytes
        return QByteArray(100, 'x');
    case 9: // 130 bytes ending in a tag: still too short
        return QByteArray(2, 'x') + tagOf(round, 9);
    default:
        return {};
    }
}

} // namespace

QStringList writeTailCorpus(const QString &dir, int rounds)
{
    QStringList paths;
    QDir().mkpath(dir);
    for (int round = 0; round < rounds; ++round) {
        for (int kind = 0; kind < kTailKinds; ++kind) {
            const QString path = QStringLiteral("%1/%2-%3.mp3")
                                     .arg(dir)
                                     .arg(round, 4, 10, QLatin1Char('0'))
                                     .arg(kind);
            if (kind == 10) {
                QDir().mkpath(path); // a directory where a file is expected
            } else if (kind != 11) { // 11: a file that vanished after the listing
                writeFile(path, bytesOf(kind, round));
            }
            if (kind == 7) {
                QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
            }
            paths << path;
        }
    }
    return paths;
}

} // namespace zov::test
