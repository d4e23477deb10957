#include "support/fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zov::test {
namespace {

QByteArray padded(const QByteArray &text, int width, char pad)
{
    QByteArray out = text.left(width);
    out.append(QByteArray(width - out.size(), pad));
    return out;
}

} // namespace

QByteArray rawTag(const RawTag &t)
{
    QByteArray out = padded(t.marker, 3, ' ');
    out += padded(t.title, 30, t.pad);
    out += padded(t.artist, 30, t.pad);
    out += padded(t.album, 30, t.pad);
    out += padded(t.year, 4, t.pad);
    if (t.track >= 0) {
        out += padded(t.comment, 28, t.pad);
        out += '\0';
        out += static_cast<char>(t.track);
    } else {
        out += padded(t.comment, 30, t.pad);
    }
    out += static_cast<char>(t.genre);
    return out;
}

QByteArray lyricsField(const QByteArray &id, const QByteArray &data)
{
    return id + QByteArray::number(data.size()).rightJustified(5, '0') + data;
}

QByteArray lyrics3Block(const QList<QByteArray> &fields)
{
    QByteArray block = "LYRICSBEGIN";
    for (const QByteArray &f : fields) {
        block += f;
    }
    return block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
}

QByteArray audioFrames(int frames)
{
    QByteArray frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    frame[3] = '\x64';
    QByteArray out;
    for (int i = 0; i < frames; ++i) {
        out += frame;
    }
    return out;
}

QByteArray taggedSong(const QByteArray &title, int frames, const QByteArray &artist,
                      const QByteArray &album)
{
    RawTag t;
    t.artist = artist;
    t.album = album;
    t.title = title;
    return audioFrames(frames) + rawTag(t);
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size());
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace zov::test
