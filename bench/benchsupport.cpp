#include "benchsupport.h"

#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace zov::bench {
namespace {

QByteArray padded(const QByteArray &text, int width)
{
    return text.left(width) + QByteArray(width - qMin(width, int(text.size())), '\0');
}

QByteArray field(const char *id, const QByteArray &data)
{
    return QByteArray(id) + QByteArray::number(data.size()).rightJustified(5, '0') + data;
}

} // namespace

QStringList generateTaggedFiles(const QString &dir, int count)
{
    QByteArray audio(2048, '\0');
    audio[0] = '\xFF';
    audio[1] = '\xFB';
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray bytes = audio;
        if (i % 10 != 9) {
            if (i % 5 == 0) {
                QByteArray block = "LYRICSBEGIN" + field("IND", "110") +
                                   field("ETT", "A rather long title number " + n + " of the set");
                bytes +=
                    block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
            }
            bytes += "TAG" + padded("Title " + n, 30) +
                     padded("Artist " + QByteArray::number(i / 100), 30) +
                     padded("Album " + QByteArray::number(i / 12), 30) + "1999" +
                     padded("Comment", 28) + '\0' + static_cast<char>(i % 12 + 1) + '\x11';
        }
        const QString path =
            QStringLiteral("%1/%2 - Track.mp3").arg(dir).arg(i, 6, 10, QLatin1Char('0'));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        paths << path;
    }
    return paths;
}

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = qMin(best, took.count());
    }
    return best;
}

void runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
}

int countFromArguments(int argc, char **argv, int fallback)
{
    if (argc > 1) {
        const int n = std::atoi(argv[1]);
        if (n > 0) {
            return n;
        }
    }
    return fallback;
}

} // namespace zov::bench
