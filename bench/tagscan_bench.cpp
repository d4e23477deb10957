// Reads the tags of N generated files (20,000 unless the first argument says otherwise) and
// sets the whole program against the floor of the same work:
//   zov-cli tag show DIR and zov-cli --json tag show DIR (start, listing, reads, output)
//   a bare loop of open + fstat + pread(last 144 bytes) + close: on one thread, on 4 and on 64
//   the same loop on io_uring with 64 files in flight (when built with liburing)
//   TagLib's ID3v1 reader, on one thread
// Modes (all three when none is named):
//   --warm  every file in the page cache; the best of interleaved rounds.
//           Targets: tag show at least 0.8x the loop on 4 threads, at least 3x TagLib.
//   --cold  the page cache dropped before every run (/proc/sys/vm/drop_caches; skipped where
//           it cannot be written). zov-cli is started once after the drop, so that only the
//           files and their directory come from the disk. Target: at least 0.8x the loop on
//           64 threads.
//   --peak  the peak resident set of tag show, text and JSON, over N files and over 100,000
//           (--peak=COUNT for another count): it stays flat.
#include "bareloops.h"
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using namespace zov::bench;

namespace {

constexpr int kWarmRounds = 7;
constexpr int kColdRounds = 3;
constexpr unsigned kUringDepth = 64;

struct Contender {
    const char *name;
    std::function<double()> run; // seconds
    double best = 1e300;
};

struct Scan {
    QString dir;
    QString config;
    std::vector<QByteArray> paths;
};

ChildRun runZov(const Scan &scan, bool json)
{
    QStringList arguments{QStringLiteral("--config-dir"), scan.config};
    if (json) {
        arguments << QStringLiteral("--json");
    }
    arguments << QStringLiteral("tag") << QStringLiteral("show") << scan.dir;
    return mustSucceed(runMeasured(QStringLiteral(ZOV_CLI_PATH), arguments), "zov-cli tag show");
}

double timed(const std::function<void()> &work)
{
    return bestOf(1, work);
}

// The whole program over `scan`, and the parts of its work that the bare loops leave out:
// the start of zov-cli (one file shown) and the listing of the directory.
std::vector<Contender> contenders(const Scan &scan, const Scan &oneFile, bool cold)
{
    // Cold: zov-cli and its libraries back in the cache before the run, the files not.
    const auto zov = [cold](const Scan &s, bool json) {
        return [&s, cold, json] {
            if (cold) {
                runQuietly(QStringLiteral(ZOV_CLI_PATH), {QStringLiteral("--version")});
            }
            return runZov(s, json).seconds;
        };
    };
    const auto loop = [&scan](int threads) {
        return [&scan, threads] { return timed([&] { bareLoopOnThreads(scan.paths, threads); }); };
    };
    const QByteArray dir = QFile::encodeName(scan.dir);
    std::vector<Contender> list{
        {"zov-cli tag show", zov(scan, false)},
        {"zov-cli --json tag show", zov(scan, true)},
        {"zov-cli tag show of one file", zov(oneFile, false)},
        {"listing alone (readdir, sort)", [dir] { return timed([&] { bareListing(dir); }); }},
        {"bare loop, 1 thread", loop(1)},
        {"bare loop, 4 threads", loop(4)},
        {"bare loop, 64 threads", loop(64)},
    };
    if (bareLoopOnUring({}, 1) >= 0) {
        list.push_back({"bare loop, io_uring 64 in flight", [&scan] {
                            return timed([&] { bareLoopOnUring(scan.paths, kUringDepth); });
                        }});
    }
    return list;
}

// The first file of the scan alone.
Scan oneFileOf(const Scan &scan)
{
    return {QFile::decodeName(scan.paths.front()), scan.config, {scan.paths.front()}};
}

void report(const char *mode, int n, const std::vector<Contender> &list)
{
    std::printf("\n%s cache, %d files (best of the rounds):\n", mode, n);
    for (const Contender &c : list) {
        if (std::strstr(c.name, "one file") || std::strstr(c.name, "listing")) {
            std::printf("  %-34s %18s  (%.3f s)\n", c.name, "", c.best);
        } else {
            std::printf("  %-34s %10.0f files/s  (%.3f s)\n", c.name, n / c.best, c.best);
        }
    }
}

double bestTime(const std::vector<Contender> &list, const char *name)
{
    for (const Contender &c : list) {
        if (std::strcmp(c.name, name) == 0) {
            return c.best;
        }
    }
    return 0;
}

void warm(const Scan &scan)
{
    const Scan one = oneFileOf(scan);
    std::vector<Contender> list = contenders(scan, one, false);
    for (Contender &c : list) {
        c.run(); // the cache filled, the program's pages in
    }
    // Interleaved rounds: the machine's noise hits every side alike.
    for (int round = 0; round < kWarmRounds; ++round) {
        for (Contender &c : list) {
            c.best = std::min(c.best, c.run());
        }
    }
    const double tagLib = bestOf(3, [&] {
        long chars = 0;
        for (const QByteArray &p : scan.paths) {
            TagLib::MPEG::File f(p.constData(), false);
            if (TagLib::ID3v1::Tag *t = f.ID3v1Tag()) {
                chars += t->title().size() + t->artist().size() + t->album().size();
            }
        }
        if (chars == 0) {
            std::fprintf(stderr, "TagLib read no tags\n");
        }
    });
    list.push_back({"TagLib ID3v1, 1 thread", {}, tagLib});
    const int n = int(scan.paths.size());
    report("Warm", n, list);
    const double zov = bestTime(list, "zov-cli tag show");
    const double loop4 = bestTime(list, "bare loop, 4 threads");
    std::printf("  tag show / bare loop on 4 threads:   %5.2fx  (target >= 0.8x)\n", loop4 / zov);
    // What the loops do not do: the program's start and the listing of the directory.
    const double reads = zov - bestTime(list, "zov-cli tag show of one file") -
                         bestTime(list, "listing alone (readdir, sort)");
    std::printf("  tag show less start and listing:     %5.2fx  the loop on 4 threads\n",
                loop4 / reads);
    std::printf("  tag show / TagLib:                   %5.2fx  (target >= 3x)\n", tagLib / zov);
}

void cold(const Scan &scan)
{
    if (!canDropCaches()) {
        std::printf("\nCold cache: skipped, /proc/sys/vm/drop_caches cannot be written here "
                    "(it needs root on a machine that lets it drop the page cache).\n");
        return;
    }
    const Scan one = oneFileOf(scan);
    std::vector<Contender> list = contenders(scan, one, true);
    for (int round = 0; round < kColdRounds; ++round) {
        for (Contender &c : list) {
            if (!dropCaches()) {
                std::fprintf(stderr, "dropping the page cache failed\n");
                std::exit(1);
            }
            c.best = std::min(c.best, c.run());
        }
    }
    report("Cold", int(scan.paths.size()), list);
    const double zov = bestTime(list, "zov-cli tag show");
    std::printf("  tag show / bare loop on 64 threads:  %5.2fx  (target >= 0.8x)\n",
                bestTime(list, "bare loop, 64 threads") / zov);
}

Scan generate(const QString &dir, int n)
{
    std::printf("generating %d files...\n", n);
    std::fflush(stdout);
    Scan scan{dir, dir + QStringLiteral("/config"), {}};
    for (const QString &p : generateTaggedFiles(dir, n)) {
        scan.paths.push_back(QFile::encodeName(p));
    }
    return scan;
}

void peak(const Scan &scan, int large)
{
    QTemporaryDir dir;
    const Scan big = generate(dir.path(), large);
    std::printf("\nPeak resident set of tag show (the highest of 3 runs):\n");
    for (const Scan *s : {&scan, &big}) {
        for (const bool json : {false, true}) {
            ChildRun best{1e300, 0, 0};
            for (int i = 0; i < 3; ++i) {
                keepBest(best, runZov(*s, json));
            }
            std::printf("  %-8s %7d files  %8.3f s  peak %7.1f MB\n", json ? "--json" : "text",
                        int(s->paths.size()), best.seconds, double(best.peakKb) / 1024.0);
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
