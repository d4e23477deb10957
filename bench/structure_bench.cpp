// Plans the directory structure of N generated songs in one directory, CD-R packing on, and
// sets it against reading their tags; both are whole runs of zov-cli:
//   zov-cli --json tag show DIR          (listing, tag reads, a JSON object per file)
//   zov-cli --json structure create DIR  (listing, tag reads, the counting passes, the CD-R
//                                         packing, a JSON object per move; nothing moves)
// Wall time and peak resident set of each, warm cache, the best of five interleaved runs, on
// an otherwise idle machine. Goals: the plan at most 1.5x the tag scan's time, at most 300 MB.
// Then, for information, one structure create --apply and its undo --yes on the same tree.
//
// The count is the first argument, else ZOV_BENCH_FILES, else 100000. The songs are sparse
// files of 2 to 9 MB with a real frame header and tag: albums of one artist (some in two
// halves whose comments end in CD1 and CD2), samplers of many artists, and strays (see
// collection.h). The million-file case of the plan is million_bench.
#include "benchsupport.h"
#include "collection.h"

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

constexpr int kRounds = 5;
constexpr double kTargetRatio = 1.5;
constexpr double kTargetPeakMb = 300;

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
    Mix mix;
    std::printf("generating %d songs...\n", n);
    std::fflush(stdout);
    const QString cli = QStringLiteral(ZOV_CLI_PATH);
    const qint64 bytes = writeCollection(music, n, mix, true, 4);
    writeConfigWithPacking(cli, config);
    const QStringList common{QStringLiteral("--config-dir"), config, QStringLiteral("--work-dir"),
                             work, QStringLiteral("--json")};
    const QStringList scanArgs =
        common + QStringList{QStringLiteral("tag"), QStringLiteral("show"), music};
    const QStringList planArgs =
        common + QStringList{QStringLiteral("structure"), QStringLiteral("create"), music};

    const std::vector<ChildRun> best = bestOfRounds(
        {{cli, scanArgs, {}, "tag show"}, {cli, planArgs, {}, "structure create"}}, kRounds);
    const ChildRun &scan = best[0];
    const ChildRun &plan = best[1];

    std::printf("songs: %d (%.0f GB logical; %s), warm cache, best of %d rounds\n", n,
                double(bytes) / (1024.0 * 1048576.0), qPrintable(describe(mix)), kRounds);
    const QString name = QStringLiteral("structure plan, %1 files").arg(grouped(n));
    printCaseHeader();
    printTimeCase(name, plan.seconds, QStringLiteral("--json tag show"), scan.seconds,
                  kTargetRatio);
    printMemoryCase(name + QStringLiteral(", peak"), plan.peakKb,
                    QStringLiteral("--json tag show"), scan.peakKb, kTargetPeakMb);
    applyAndUndo(cli, common, music, n);
    return 0;
}
