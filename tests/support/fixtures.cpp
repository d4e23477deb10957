#include "support/fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <ostream>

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

RawTag sommerTag()
{
    RawTag t;
    t.title = "Sommer";
    t.artist = "Nordlicht";
    t.album = "Gold";
    t.year = "1999";
    t.comment = "Live";
    t.track = 7;
    t.genre = 17;
    return t;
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

Snapshot snapshot(const QString &root)
{
    Snapshot out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path),
                   QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256));
    }
    return out;
}

std::string differences(const Snapshot &before, const Snapshot &after)
{
    QStringList out;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key())) {
            out << QStringLiteral("gone: ") + it.key();
        } else if (after.value(it.key()) != it.value()) {
            out << QStringLiteral("changed: ") + it.key();
        }
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key())) {
            out << QStringLiteral("came: ") + it.key();
        }
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

QSet<QString> directoriesBelow(const QString &root)
{
    QSet<QString> out;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        out.insert(QDir(root).relativeFilePath(it.next()));
    }
    return out;
}

std::string differences(const QSet<QString> &before, const QSet<QString> &after)
{
    QStringList gone = QStringList(before.cbegin(), before.cend());
    gone.removeIf([&](const QString &d) { return after.contains(d); });
    QStringList came = QStringList(after.cbegin(), after.cend());
    came.removeIf([&](const QString &d) { return before.contains(d); });
    gone.sort();
    came.sort();
    QStringList out;
    for (const QString &d : std::as_const(gone)) {
        out << QStringLiteral("directory gone: ") + d;
    }
    for (const QString &d : std::as_const(came)) {
        out << QStringLiteral("directory came: ") + d;
    }
    return out.join(QLatin1Char('\n')).toStdString();
}

ProgramResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAll()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAll()};
}

bool operator==(const ProgramResult &r, int exitCode)
{
    return r.exitCode == exitCode;
}

void PrintTo(const ProgramResult &r, std::ostream *os)
{
    *os << "exit code " << r.exitCode << ", ending with:\n" << r.output.right(3000).toStdString();
}

} // namespace zov::test
