// The rename preview of N generated tagged files (20,000 unless the first argument says
// otherwise) set against reading their tags; both are whole runs of zov-cli over the same
// directory, warm cache, the best of interleaved rounds:
//   zov-cli --json tag show DIR   (listing, tag reads, a JSON object per file)
//   zov-cli --json rename DIR     (the preview: listing, tag reads, each new name, a row per
//                                  file; nothing is renamed)
// On 2 cores (both under taskset -c 0,1), goal: the preview at most 2x the tag scan's time;
// on all cores for information.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace zov::bench;

namespace {
constexpr int kRounds = 5;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = countFromArguments(argc, argv, 20000);
    QTemporaryDir root;
    const QString dir = root.filePath(QStringLiteral("files"));
    if (!root.isValid() || !QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make the files' directory\n");
        return 1;
    }
    std::printf("generating %d files...\n", n);
    std::fflush(stdout);
    generateTaggedFiles(dir, n);
    const QString cli = QStringLiteral(ZOV_CLI_PATH);
    const QStringList common{QStringLiteral("--config-dir"), root.filePath(QStringLiteral("config")),
                             QStringLiteral("--work-dir"), root.filePath(QStringLiteral("work")),
                             QStringLiteral("--json")};
    const QStringList show = common + QStringList{QStringLiteral("tag"), QStringLiteral("show"), dir};
    const QStringList preview = common + QStringList{QStringLiteral("rename"), dir};
    std::vector<Contender> list{{cli, show, {}, "tag show"}, {cli, preview, {}, "rename preview"}};
    const bool pinned = canPinCores();
    if (pinned) {
        const QString twoCores = QStringLiteral("0,1");
        list.push_back({cli, show, twoCores, "tag show on 2 cores"});
        list.push_back({cli, preview, twoCores, "rename preview on 2 cores"});
    }
    std::printf("\nWarm cache, %d files, best of %d rounds:\n", n, kRounds);
    const std::vector<ChildRun> best = bestOfRounds(list, kRounds);
    const QString files = grouped(n) + QStringLiteral(" files");
    printCaseHeader();
    if (pinned) {
        printTimeCase(QStringLiteral("rename preview, %1, 2 cores").arg(files), best[3].seconds,
                      QStringLiteral("--json tag show, 2 cores"), best[2].seconds, 2.0);
    }
    printInfoCase(QStringLiteral("rename preview, %1, all cores").arg(files), best[1].seconds,
                  QStringLiteral("--json tag show"), best[0].seconds);
    return 0;
}
