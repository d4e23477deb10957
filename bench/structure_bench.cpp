// Plans the directory structure of N generated songs in one directory, CD-R packing on, and
// sets it against reading their tags; both are whole runs of zov-cli:
//   zov-cli --json tag show DIR          (listing, tag reads, a JSON object per file)
//   zov-cli --json structure create DIR  (listing, tag reads, the counting passes, the CD-R
//                                         packing, a JSON object per move; nothing moves)
// Wall time and peak resident set of each, warm cache, the best of five interleaved runs.
// Targets: the plan at most 1.5x the tag scan, at most 300 MB.
// Then, for information, one structure create --apply and its undo --yes on the same tree.
//
// The count is the first argument, else ZOV_BENCH_FILES, else 100000. The songs are sparse
// files of 2 to 9 MB with a real frame header and tag: albums of one artist (some in two
// halves whose comments end in CD1 and CD2), samplers of many artists, and strays.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include <unistd.h>

using namespace zov::bench;

namespace {

constexpr qint64 kMegabyte = 1048576;
constexpr int kRounds = 5;
constexpr double kTargetRatio = 1.5;
constexpr long kTargetPeakMb = 300;

struct Song {
    QByteArray artist, album, comment;
    int track = 0;
};

struct Mix {
    int albums = 0, splitAlbums = 0, samplers = 0, strayGroups = 0;
};

QByteArray number(int n)
{
    return QByteArray::number(n);
}

// One group of songs after another until there are `n`: albums by one artist (about half the
// groups, every eighth of them split into CD1 and CD2), samplers of as many artists as songs,
// and strays (one to three songs of an artist from a pool small enough that some artists
// gather four songs or more).
std::vector<Song> makeMix(int n, QRandomGenerator &random, Mix &mix)
{
    std::vector<Song> songs;
    const int strayArtists = std::max(1, n / 40);
    for (int group = 0; int(songs.size()) < n; ++group) {
        const int kind = random.bounded(100);
        const int size = 8 + random.bounded(13);
        if (kind < 55) {
            const bool split = kind < 7;
            mix.albums += 1;
            mix.splitAlbums += split ? 1 : 0;
            for (int i = 0; i < size; ++i) {
                const QByteArray cd = !split ? QByteArray() : i < size / 2 ? "CD1" : "CD2";
                songs.push_back({"Band " + number(group), "Album " + number(group),
                                 split ? "Live " + cd : QByteArray("ripped"), i + 1});
            }
        } else if (kind < 70) {
            mix.samplers += 1;
            for (int i = 0; i < size; ++i) {
                songs.push_back({"Guest " + number(group) + "-" + number(i),
                                 "Hits " + number(group), "sampler", i + 1});
            }
        } else {
            mix.strayGroups += 1;
            const QByteArray artist = "Solo " + number(random.bounded(strayArtists));
            const int count = 1 + random.bounded(3);
            for (int i = 0; i < count; ++i) {
                songs.push_back({artist, "Single " + number(group) + "-" + number(i), {}, 1});
            }
        }
    }
    songs.resize(n);
    return songs;
}

// The songs under shuffled names, so the listing mixes the groups as a download folder does.
qint64 writeCollection(const QString &dir, const std::vector<Song> &songs, QRandomGenerator &random)
{
    std::vector<int> order(songs.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), *QRandomGenerator::global());
    const QByteArray frameHeader("\xFF\xFB\x90\x64", 4);
    qint64 total = 0;
    for (size_t i = 0; i < songs.size(); ++i) {
        const Song &s = songs[size_t(order[i])];
        const qint64 size = 2 * kMegabyte + random.bounded(int(7 * kMegabyte));
        const QByteArray title = "Song " + number(int(i));
        writeSparseFile(QStringLiteral("%1/%2 %3 - %4.mp3")
                            .arg(dir)
                            .arg(i, 6, 10, QLatin1Char('0'))
                            .arg(QString::fromLatin1(s.artist), QString::fromLatin1(title)),
                        size, frameHeader, id3v1Tag(title, s.artist, s.album, s.comment, s.track));
        total += size;
    }
    return total;
}

// Lets zov-cli write its default ZOV.INI, then turns the CD-R packing on: "useful4" is the
// ninth line after the section header.
void writeConfigWithPacking(const QString &configDir)
{
    runQuietly(QStringLiteral(ZOV_CLI_PATH),
               {QStringLiteral("--config-dir"), configDir, QStringLiteral("genres")});
    QFile ini(configDir + QStringLiteral("/ZOV.INI"));
    if (!ini.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no ZOV.INI was written\n");
        std::exit(1);
    }
    QList<QByteArray> lines = ini.readAll().split('\n');
    ini.close();
    const qsizetype header = lines.indexOf("[directory structure]");
    if (header < 0 || header + 9 >= lines.size() || !lines[header + 9].startsWith("useful4=")) {
        std::fprintf(stderr, "ZOV.INI has no useful4 line where it belongs\n");
        std::exit(1);
    }
    lines[header + 9] = "useful4=true";
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(lines.join('\n')) < 0 ||
        !ini.flush()) {
        std::fprintf(stderr, "cannot write ZOV.INI\n");
        std::exit(1);
    }
}

// For information: one whole run that moves every song, and its Undo.
void applyAndUndo(const QString &cli, const QStringList &common, const QString &music, int n)
{
    // From a quiet disk: the run's syncs do not write out what the generation left.
    ::sync();
    const ChildRun apply = runMeasured(
        cli, common + QStringList{QStringLiteral("--yes"), QStringLiteral("structure"),
                                  QStringLiteral("create"), QStringLiteral("--apply"), music});
    const QStringList cdrs = QDir(music).entryList({QStringLiteral("CD*")}, QDir::Dirs);
    const ChildRun undo =
        runMeasured(cli, common + QStringList{QStringLiteral("--yes"), QStringLiteral("undo")});
    const qsizetype files = QDir(music).entryList(QDir::Files).size();
    const qsizetype dirs = QDir(music).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    printRun("structure create --apply:", apply, 34);
    std::printf("  it made %lld CD-R directories, such as \"%s\"\n",
                static_cast<long long>(cdrs.size()), qPrintable(cdrs.value(0)));
    printRun("undo --yes:", undo, 34);
    std::printf("apply exit %d, undo exit %d; after the undo %lld of %d songs are back in the "
                "directory, %lld directories are left in it\n",
                apply.exitCode, undo.exitCode, static_cast<long long>(files), n,
                static_cast<long long>(dirs));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int fallback = qEnvironmentVariableIsSet("ZOV_BENCH_FILES")
                             ? qEnvironmentVariableIntValue("ZOV_BENCH_FILES")
                             : 100000;
    const int n = countFromArguments(argc, argv, fallback > 0 ? fallback : 100000);
    QTemporaryDir root;
    const QString music = root.filePath(QStringLiteral("music"));
    const QString config = root.filePath(QStringLiteral("config"));
    const QString work = root.filePath(QStringLiteral("work"));
    if (!root.isValid() || !QDir().mkpath(music)) {
        std::fprintf(stderr, "cannot make the collection's directory\n");
        return 1;
    }
    QRandomGenerator random(20261224);
    Mix mix;
    std::printf("generating %d songs...\n", n);
    const qint64 bytes = writeCollection(music, makeMix(n, random, mix), random);
    writeConfigWithPacking(config);
    const QStringList common{QStringLiteral("--config-dir"), config, QStringLiteral("--work-dir"),
                             work, QStringLiteral("--json")};
    const QStringList scanArgs =
        common + QStringList{QStringLiteral("tag"), QStringLiteral("show"), music};
    const QStringList planArgs =
        common + QStringList{QStringLiteral("structure"), QStringLiteral("create"), music};
    const QString cli = QStringLiteral(ZOV_CLI_PATH);

    const auto [scan, plan] =
        bestOfInterleaved(cli, {scanArgs, "tag show"}, {planArgs, "structure create"}, kRounds);

    std::printf("songs:                             %d (%.0f GB logical; %d albums, %d of them "
                "split, %d samplers, %d stray groups)\n",
                n, double(bytes) / (1024.0 * kMegabyte), mix.albums, mix.splitAlbums, mix.samplers,
                mix.strayGroups);
    printRun("zov-cli tag show:", scan, 34);
    printRun("zov-cli structure create (plan):", plan, 34);
    std::printf("plan / tag scan:                   %8.2fx the time  (target <= %.1fx)\n",
                plan.seconds / scan.seconds, kTargetRatio);
    std::printf("peak memory, plan / tag scan:      %8.1f / %.1f MB  (target <= %ld MB)\n",
                double(plan.peakKb) / 1024.0, double(scan.peakKb) / 1024.0, kTargetPeakMb);
    applyAndUndo(cli, common, music, n);
    return 0;
}
