// The extraction of N generated files' names, printed as the grid's rows, set against reading
// their tags; both are whole runs of zov-cli:
//   zov-cli --json tag show DIR   (listing, tag reads, a JSON object per file)
//   zov-cli --json fromname DIR   (listing, tag reads and dates, the delimiter candidates over
//                                  all names, each name's delimiter and pieces, the reorder,
//                                  a JSON object per row; nothing is written)
// Wall time and peak resident set of each, warm cache, the best of five interleaved runs.
// Target: the extraction at most 3x the tag scan.
//
// The count is the first argument, else ZOV_BENCH_FILES, else 10000. The names mix what a
// download folder holds: "01 - Artist - Title.mp3", "Artist_-_Title.mp3", dotted names
// ("A.B.C. - Song.mp3", "Mr. X - Song.mp3", "Song (feat. Y.Z.) ..."), names without any
// delimiter; about a third of the files have a tag.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

using namespace zov::bench;

namespace {

constexpr int kRounds = 5;
constexpr double kTargetRatio = 3.0;

struct Mix {
    std::array<int, 6> kinds{};
    int tagged = 0;
};

// The name of file `i` (unique by its number) and its kind.
QString nameOf(int i, QRandomGenerator &random, int *kind)
{
    const QString artist = QStringLiteral("Artist %1").arg(random.bounded(400));
    const QString title = QStringLiteral("Title %1").arg(i);
    *kind = random.bounded(6);
    switch (*kind) {
    case 0:
        return QStringLiteral("%1 - %2 - %3.mp3")
            .arg(i % 20 + 1, 2, 10, QLatin1Char('0'))
            .arg(artist, title);
    case 1:
        return QString(artist + QStringLiteral("_-_") + title + QStringLiteral(".mp3"))
            .replace(QLatin1Char(' '), QLatin1Char('_'));
    case 2:
        return QStringLiteral("A.B.C. - Song %1.mp3").arg(i);
    case 3:
        return QStringLiteral("Mr. X - Song %1 (feat. Y.Z.).mp3").arg(i);
    case 4:
        return QStringLiteral("%1 - %2 - Live at the Hall.mp3").arg(artist, title);
    default:
        return QStringLiteral("Nothing Between The Words %1.mp3").arg(i);
    }
}

void writeCollection(const QString &dir, int n, QRandomGenerator &random, Mix &mix)
{
    QByteArray audio(2048, '\0');
    audio[0] = '\xFF';
    audio[1] = '\xFB';
    for (int i = 0; i < n; ++i) {
        int kind = 0;
        const QString name = nameOf(i, random, &kind);
        mix.kinds[std::size_t(kind)] += 1;
        QByteArray bytes = audio;
        if (random.bounded(3) == 0) {
            mix.tagged += 1;
            bytes += id3v1Tag("Title " + QByteArray::number(i), "Tagged Artist", "Tagged Album",
                              "ripped", i % 20 + 1);
        }
        writeFileOrExit(dir + QLatin1Char('/') + name, bytes);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int fallback = qEnvironmentVariableIsSet("ZOV_BENCH_FILES")
                             ? qEnvironmentVariableIntValue("ZOV_BENCH_FILES")
                             : 10000;
    const int n = countFromArguments(argc, argv, fallback > 0 ? fallback : 10000);
    QTemporaryDir root;
    const QString music = root.filePath(QStringLiteral("music"));
    if (!root.isValid() || !QDir().mkpath(music)) {
        std::fprintf(stderr, "cannot make the collection's directory\n");
        return 1;
    }
    QRandomGenerator random(20261224);
    Mix mix;
    std::printf("generating %d files...\n", n);
    writeCollection(music, n, random, mix);
    const QStringList common{QStringLiteral("--config-dir"),
                             root.filePath(QStringLiteral("config")), QStringLiteral("--work-dir"),
                             root.filePath(QStringLiteral("work")), QStringLiteral("--json")};
    const QStringList scanArgs =
        common + QStringList{QStringLiteral("tag"), QStringLiteral("show"), music};
    const QStringList extractArgs = common + QStringList{QStringLiteral("fromname"), music};
    const QString cli = QStringLiteral(ZOV_CLI_PATH);

    const auto [scan, extract] =
        bestOfInterleaved(cli, {scanArgs, "tag show"}, {extractArgs, "fromname"}, kRounds);

    std::printf("files:                     %d (%d tagged; numbered %d, underscored %d, "
                "initials %d, Mr. %d, three pieces %d, no delimiter %d)\n",
                n, mix.tagged, mix.kinds[0], mix.kinds[1], mix.kinds[2], mix.kinds[3], mix.kinds[4],
                mix.kinds[5]);
    printRun("zov-cli tag show:", scan, 26);
    printRun("zov-cli fromname:", extract, 26);
    std::printf("fromname / tag scan:       %8.2fx the time  (target <= %.1fx)\n",
                extract.seconds / scan.seconds, kTargetRatio);
    std::printf("peak memory, fromname / tag scan: %.1f / %.1f MB\n",
                double(extract.peakKb) / 1024.0, double(scan.peakKb) / 1024.0);
    return 0;
}
