// A million songs in one directory (the first argument for another count): the rename preview
// and the structure plan (CD-R packing on) set against reading their tags, all whole runs of
// zov-cli, warm cache, the best of rounds, time and peak resident set:
//   zov-cli --json tag show DIR          (listing, tag reads, a JSON object per file)
//   zov-cli --json rename DIR            (the preview: each new name, a row per file)
//   zov-cli --json structure create DIR  (the plan: counting passes, the packing, the moves)
// Goals: the preview at most 2.5x the tag scan's time and at most 600 MB; the plan at most
// 2x the tag scan's time and at most 500 MB.
//
// The songs are sparse files of 2 to 9 MB that hold only their tag at the end (see
// collection.h), so each takes one block of the disk: about 4.5 GB of the temporary
// directory's disk for a million, checked before they are made. Making them and removing them
// takes minutes, which is why scripts/run-benchmarks.sh runs this only when asked.
#include "benchsupport.h"
#include "collection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/statvfs.h>
#include <thread>

using namespace zov::bench;

namespace {

constexpr int kRounds = 3;
// A block for the tail and the inode, with room to spare.
constexpr double kBytesPerSong = 4.5 * 1024;

double freeBytes(const QString &dir)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(dir).constData(), &st) != 0) {
        return 0;
    }
    return double(st.f_bavail) * double(st.f_frsize);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = countFromArguments(argc, argv, 1000000);
    QTemporaryDir root;
    const QString music = root.filePath(QStringLiteral("music"));
    const QString config = root.filePath(QStringLiteral("config"));
    const QString work = root.filePath(QStringLiteral("work"));
    if (!root.isValid() || !QDir().mkpath(music)) {
        std::fprintf(stderr, "cannot make the collection's directory\n");
        return 1;
    }
    const double needed = kBytesPerSong * n;
    const double available = freeBytes(root.path());
    if (available < needed * 1.2) {
        std::printf("The million-file cases are skipped: %d songs need about %.1f GB in %s, "
                    "%.1f GB are free.\n",
                    n, needed / 1e9, qPrintable(QDir::tempPath()), available / 1e9);
        return 0;
    }
    const int writers = int(std::clamp(std::thread::hardware_concurrency(), 1U, 8U));
    std::printf("generating %d songs on %d threads...\n", n, writers);
    std::fflush(stdout);
    QElapsedTimer made;
    made.start();
    Mix mix;
    const qint64 bytes = writeCollection(music, n, mix, false, writers);
    const QString cli = QStringLiteral(ZOV_CLI_PATH);
    writeConfigWithPacking(cli, config);
    std::printf("made in %.0f s: %.0f TB logical; %s\n", double(made.elapsed()) / 1000.0,
                double(bytes) / 1e12, qPrintable(describe(mix)));
    std::fflush(stdout);

    const QStringList common{QStringLiteral("--config-dir"), config, QStringLiteral("--work-dir"),
                             work, QStringLiteral("--json")};
    const std::vector<ChildRun> best = bestOfRounds(
        {
            {cli, common + QStringList{QStringLiteral("tag"), QStringLiteral("show"), music}, {},
             "tag show"},
            {cli, common + QStringList{QStringLiteral("rename"), music}, {}, "rename preview"},
            {cli, common + QStringList{QStringLiteral("structure"), QStringLiteral("create"), music},
             {}, "structure create"},
        },
        kRounds);
    std::printf("\nWarm cache, %d songs, best of %d rounds (peaks: the highest):\n", n, kRounds);
    const QString files = grouped(n) + QStringLiteral(" files");
    const QString reference = QStringLiteral("--json tag show");
    printCaseHeader();
    printTimeCase(QStringLiteral("rename preview, %1").arg(files), best[1].seconds, reference,
                  best[0].seconds, 2.5);
    printMemoryCase(QStringLiteral("rename preview, %1, peak").arg(files), best[1].peakKb,
                    reference, best[0].peakKb, 600);
    printTimeCase(QStringLiteral("structure plan, %1, packing on").arg(files), best[2].seconds,
                  reference, best[0].seconds, 2.0);
    printMemoryCase(QStringLiteral("structure plan, %1, packing on, peak").arg(files),
                    best[2].peakKb, reference, best[0].peakKb, 500);
    std::printf("removing the songs...\n");
    std::fflush(stdout);
    return 0;
}
