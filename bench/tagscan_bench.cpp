// Reads the tags of N generated files (20,000 unless the first argument says otherwise) and
// sets the whole program against the floor of the same work, process against process: every
// side is a program of its own, started and timed the same way (through peakrun), with the
// same thread budget.
//   zov-cli tag show DIR and zov-cli --json tag show DIR (start, listing, reads, output)
//   rawscan DIR: the listing of DIR and what tag show reads of each file (open, fstat, pread
//     of the last 144 bytes, the Lyrics3 block when it lies before them, close), on threads;
//     the same on io_uring; the same files read by TagLib (see rawscan.cpp)
// Modes (all three when none is named):
//   --warm  every file in the page cache; the best of interleaved rounds. On all cores the
//           loop runs on as many threads as zov-cli was seen to run at most; on 2 cores
//           (taskset -c 0,1) both run there, the loop on 2 threads.
//           Goals: tag show at least 0.8x the loop's speed on all cores; --json tag show at
//           least 0.8x the loop's speed on 2 cores.
//   --cold  the page cache dropped before every run (/proc/sys/vm/drop_caches; skipped where
//           it cannot be written). Each program is started once after the drop, so that only
//           the files and their directory come from the disk. Goal: at least 0.8x the speed of
//           the loop on 64 threads.
//   --peak  the peak resident set of tag show, text and JSON, over N files and over 100,000
//           (--peak=COUNT for another count): it stays flat.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace zov::bench;

namespace {

constexpr int kWarmRounds = 7;
constexpr int kColdRounds = 3;

const QString kCli = QStringLiteral(ZOV_CLI_PATH);
const QString kRawScan = QStringLiteral(RAWSCAN_PATH);

struct Scan {
    QString dir;
    QString config;
    int count = 0;
};

QStringList showArguments(const Scan &scan, bool json)
{
    QStringList arguments{QStringLiteral("--config-dir"), scan.config};
    if (json) {
        arguments << QStringLiteral("--json");
    }
    return arguments << QStringLiteral("tag") << QStringLiteral("show") << scan.dir;
}

QStringList loopArguments(const Scan &scan, int threads)
{
    return {QStringLiteral("--threads"), QString::number(threads), scan.dir};
}

// The most threads zov-cli runs at once over the scan: the thread count of the loop it is
// set against on all cores.
long threadsOfZov(const Scan &scan)
{
    long most = 1;
    for (int i = 0; i < 3; ++i) {
        const ChildRun run = mustSucceed(
            runMeasured(kCli, showArguments(scan, false), RunOptions{{}, true}), "zov-cli tag show");
        most = std::max(most, run.threads);
    }
    return most;
}

bool hasUring(const Scan &scan)
{
    return runMeasured(kRawScan, {QStringLiteral("--uring"), QStringLiteral("1"), scan.config})
               .exitCode != 3;
}

void warm(const Scan &scan)
{
    const long threads = threadsOfZov(scan);
    const QString loopName = QStringLiteral("raw loop, %1 threads").arg(threads);
    std::vector<Contender> list{
        {kCli, showArguments(scan, false), {}, "zov-cli tag show"},
        {kCli, showArguments(scan, true), {}, "zov-cli --json tag show"},
        {kRawScan, loopArguments(scan, int(threads)), {}, "rawscan"},
        {kRawScan,
         {QStringLiteral("--taglib"), QStringLiteral("--threads"), QString::number(threads),
          scan.dir},
         {},
         "rawscan --taglib"},
    };
    const bool uring = hasUring(scan);
    if (uring) {
        list.push_back(
            {kRawScan, {QStringLiteral("--uring"), QStringLiteral("64"), scan.dir}, {}, "uring"});
    }
    const bool pinned = canPinCores();
    const QString twoCores = QStringLiteral("0,1");
    const std::size_t firstPinned = list.size();
    if (pinned) {
        list.push_back({kCli, showArguments(scan, true), twoCores, "zov-cli --json tag show"});
        list.push_back({kRawScan, loopArguments(scan, 2), twoCores, "rawscan on 2 cores"});
    }
    std::printf("\nWarm cache, %d files, best of %d rounds; zov-cli ran %ld threads at most, the "
                "raw loop on all cores gets as many:\n",
                scan.count, kWarmRounds, threads);
    const std::vector<ChildRun> best = bestOfRounds(list, kWarmRounds);
    const QString files = grouped(scan.count) + QStringLiteral(" files");
    printCaseHeader();
    printSpeedCase(QStringLiteral("tag show, %1, all cores").arg(files), best[0].seconds, loopName,
                   best[2].seconds, 0.8);
    printSpeedCase(QStringLiteral("--json tag show, %1, all cores").arg(files), best[1].seconds,
                   loopName, best[2].seconds, 0.8);
    printInfoCase(QStringLiteral("tag show, %1, all cores").arg(files), best[0].seconds,
                  QStringLiteral("TagLib, %1 threads").arg(threads), best[3].seconds);
    if (uring) {
        printInfoCase(QStringLiteral("tag show, %1, all cores").arg(files), best[0].seconds,
                      QStringLiteral("io_uring, 64 in flight"), best[4].seconds);
    }
    if (pinned) {
        printSpeedCase(QStringLiteral("--json tag show, %1, 2 cores").arg(files),
                       best[firstPinned].seconds, QStringLiteral("raw loop, 2 threads, 2 cores"),
                       best[firstPinned + 1].seconds, 0.8);
    }
}

void cold(const Scan &scan)
{
    if (!canDropCaches()) {
        std::printf("\nCold cache: skipped, /proc/sys/vm/drop_caches cannot be written here "
                    "(it needs root on a machine that lets it drop the page cache).\n");
        return;
    }
    // Each program and its libraries back in the cache after the drop, the files not.
    const QStringList warmCli{QStringLiteral("--version")};
    const QStringList warmLoop{QStringLiteral("--threads"), QStringLiteral("1"), scan.config};
    const QStringList arguments[2] = {showArguments(scan, false), loopArguments(scan, 64)};
    double best[2] = {1e300, 1e300};
    for (int round = 0; round < kColdRounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            if (!dropCaches()) {
                std::fprintf(stderr, "dropping the page cache failed\n");
                std::exit(1);
            }
            const QString &program = side == 0 ? kCli : kRawScan;
            runMeasured(program, side == 0 ? warmCli : warmLoop);
            best[side] = std::min(
                best[side], mustSucceed(runMeasured(program, arguments[side]), "cold run").seconds);
        }
    }
    std::printf("\nCold cache, %d files, best of %d rounds:\n", scan.count, kColdRounds);
    printCaseHeader();
    printSpeedCase(QStringLiteral("tag show, %1 files, cold cache").arg(grouped(scan.count)),
                   best[0], QStringLiteral("raw loop, 64 threads"), best[1], 0.8);
}

Scan generate(const QString &dir, int n)
{
    std::printf("generating %d files...\n", n);
    std::fflush(stdout);
    generateTaggedFiles(dir, n);
    const QString config = dir + QStringLiteral("/config");
    QDir().mkpath(config);
    return {dir, config, n};
}

void peak(const Scan &scan, int large)
{
    QTemporaryDir dir;
    const Scan big = generate(dir.path(), large);
    std::printf("\nPeak resident set of tag show (the highest of 3 runs):\n");
    for (const Scan *s : {&scan, &big}) {
        for (const bool json : {false, true}) {
            ChildRun best{1e300, 0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                keepBest(best, mustSucceed(runMeasured(kCli, showArguments(*s, json)), "tag show"));
            }
            std::printf("  %-8s %7d files  %8.3f s  peak %7.1f MB\n", json ? "--json" : "text",
                        s->count, best.seconds, double(best.peakKb) / 1024.0);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int n = 20000;
    int large = 100000;
    bool modes[3] = {false, false, false}; // warm, cold, peak
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--warm" || a == "--cold" || a == "--peak") {
            modes[a == "--warm" ? 0 : a == "--cold" ? 1 : 2] = true;
        } else if (a.rfind("--peak=", 0) == 0) {
            modes[2] = true;
            large = std::max(1, std::atoi(a.c_str() + 7));
        } else if (std::atoi(a.c_str()) > 0) {
            n = std::atoi(a.c_str());
        } else {
            std::fprintf(stderr, "usage: tagscan_bench [FILES] [--warm] [--cold] [--peak[=N]]\n");
            return 2;
        }
    }
    if (!modes[0] && !modes[1] && !modes[2]) {
        modes[0] = modes[1] = modes[2] = true;
    }
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("files"));
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(dir));
        return 1;
    }
    const Scan scan = generate(dir, n);
    if (modes[0]) {
        warm(scan);
    }
    if (modes[1]) {
        cold(scan);
    }
    if (modes[2]) {
        peak(scan, large);
    }
    return 0;
}
