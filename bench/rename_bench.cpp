// Renames N generated tagged files two ways and prints the times:
//   zov-cli rename --apply DIR   (the whole run: walk, tag reads, names, journal, renames)
//   a bare loop of rename(2) over the same number of files
// Target: zov-cli at most 2x the bare loop, journal included.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace zov::bench;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = countFromArguments(argc, argv, 20000);
    QTemporaryDir root;
    double tZov = 1e300;
    double tRaw = 1e300;
    for (int round = 0; round < 3; ++round) {
        const QString zovDir = root.filePath(QStringLiteral("zov%1").arg(round));
        const QString rawDir = root.filePath(QStringLiteral("raw%1").arg(round));
        QDir().mkpath(zovDir);
        QDir().mkpath(rawDir);
        std::printf("round %d: generating 2 x %d files...\n", round + 1, n);
        generateTaggedFiles(zovDir, n);
        std::vector<std::pair<QByteArray, QByteArray>> renames;
        for (const QString &p : generateTaggedFiles(rawDir, n)) {
            renames.emplace_back(QFile::encodeName(p),
                                 QFile::encodeName(p + QStringLiteral(".new.mp3")));
        }
        // Both start from a quiet disk: what the generation wrote is on it.
        ::sync();
        tRaw = std::min(tRaw, bestOf(1, [&] {
                            for (const auto &[from, to] : renames) {
                                if (std::rename(from.constData(), to.constData()) != 0) {
                                    std::perror("rename");
                                }
                            }
                        }));
        const QString work = root.filePath(QStringLiteral("work"));
        ::sync();
        tZov = std::min(tZov, bestOf(1, [&] {
                            runQuietly(
                                QStringLiteral(ZOV_CLI_PATH),
                                {QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                                 root.filePath(QStringLiteral("config")), QStringLiteral("rename"),
                                 QStringLiteral("--apply"), zovDir});
                        }));
        QDir(zovDir).removeRecursively();
        QDir(rawDir).removeRecursively();
    }
    std::printf("files:                     %d\n", n);
    std::printf("zov-cli rename --apply:    %10.0f files/s  (%.3f s)\n", n / tZov, tZov);
    std::printf("rename(2) loop:            %10.0f files/s  (%.3f s)\n", n / tRaw, tRaw);
    std::printf("zov / bare loop:           %10.2fx the time  (target <= 2x)\n", tZov / tRaw);
    return 0;
}
