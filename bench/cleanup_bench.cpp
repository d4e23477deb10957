// Cleans N generated file names two ways and prints the times:
//   zov-cli cleanup --apply --script S DIR   (the whole run: listing, five rules per name,
//                                              the journal, the renames)
//   a bare loop of rename(2) over the same number of files
// Target: zov-cli at most 2x the bare loop, journal included. The number of files the run
// renamed is printed too. The names end in ".mpeg": the sample drops four characters and the
// new name gets the extension from the last ".", so every file is renamed whatever the rules
// make of the rest (hence --all-files).
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace zov::bench;

namespace {

// Five rules: "_" to " ", "-" to " - ", "feat" to "ft.", "(live)" deleted, "  " to " ".
const QString kScript = QStringLiteral("_\"\" \":-\"\" - \":feat\"\"ft.\":(live)\"\"\":  \"\" \":");

QStringList generateNames(const QString &dir, int count)
{
    QStringList paths;
    const QByteArray bytes(2048, 'x');
    for (int i = 0; i < count; ++i) {
        const QString path =
            dir + QStringLiteral("/%1_artist_name-song_title_feat_someone_(live).mpeg")
                      .arg(i, 6, 10, QLatin1Char('0'));
        writeFileOrExit(path, bytes);
        paths << path;
    }
    return paths;
}

int renamedCount(const QStringList &paths)
{
    return static_cast<int>(std::count_if(paths.cbegin(), paths.cend(),
                                          [](const QString &p) { return !QFile::exists(p); }));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = countFromArguments(argc, argv, 20000);
    QTemporaryDir root;
    double tZov = 1e300;
    double tRaw = 1e300;
    int renamed = 0;
    for (int round = 0; round < 3; ++round) {
        const QString zovDir = root.filePath(QStringLiteral("zov%1").arg(round));
        const QString rawDir = root.filePath(QStringLiteral("raw%1").arg(round));
        QDir().mkpath(zovDir);
        QDir().mkpath(rawDir);
        std::printf("round %d: generating 2 x %d files...\n", round + 1, n);
        const QStringList zovPaths = generateNames(zovDir, n);
        std::vector<std::pair<QByteArray, QByteArray>> renames;
        for (const QString &p : generateNames(rawDir, n)) {
            renames.emplace_back(QFile::encodeName(p), QFile::encodeName(p.left(p.size() - 5) +
                                                                         QStringLiteral("x.mpeg")));
        }
        ::sync();
        tRaw = std::min(tRaw, bestOf(1, [&] {
                            for (const auto &[from, to] : renames) {
                                if (std::rename(from.constData(), to.constData()) != 0) {
                                    std::perror("rename");
                                }
                            }
                        }));
        ::sync();
        tZov = std::min(
            tZov, bestOf(1, [&] {
                runQuietly(QStringLiteral(ZOV_CLI_PATH),
                           {QStringLiteral("--work-dir"), root.filePath(QStringLiteral("work")),
                            QStringLiteral("--config-dir"), root.filePath(QStringLiteral("config")),
                            QStringLiteral("cleanup"), QStringLiteral("--apply"),
                            QStringLiteral("--all-files"), QStringLiteral("--script"), kScript,
                            zovDir});
            }));
        renamed = renamedCount(zovPaths);
        QDir(zovDir).removeRecursively();
        QDir(rawDir).removeRecursively();
    }
    std::printf("files:                     %d (%d renamed by the cleanup)\n", n, renamed);
    std::printf("zov-cli cleanup --apply:   %10.0f files/s  (%.3f s)\n", n / tZov, tZov);
    std::printf("rename(2) loop:            %10.0f files/s  (%.3f s)\n", n / tRaw, tRaw);
    std::printf("zov / bare loop:           %10.2fx the time  (target <= 2x)\n", tZov / tRaw);
    return 0;
}
