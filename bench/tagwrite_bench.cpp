// Writes a title into N generated tagged files two ways and prints the times:
//   zov-cli tag write --title T DIR   (the whole run: listing, tag reads, the journal of the
//                                      old and new tails with its sync, the writes, the sync of
//                                      the changed files, the journal's removal)
//   a bare loop of open + pread of the last 128 bytes + pwrite of 128 bytes + close
// Every other file gets a title longer than 30 characters, so that its tail grows by a Lyrics3
// block. Target: zov-cli at most 2.5x the bare loop, crash safety included.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace zov::bench;

namespace {

void bareLoop(const std::vector<QByteArray> &paths)
{
    char tag[128];
    for (const QByteArray &p : paths) {
        const int fd = ::open(p.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            std::perror("open");
            std::exit(1);
        }
        const off_t end = ::lseek(fd, 0, SEEK_END);
        if (::pread(fd, tag, sizeof tag, end - 128) != 128) {
            std::perror("pread");
        }
        tag[3] = 'X';
        if (::pwrite(fd, tag, sizeof tag, end - 128) != 128) {
            std::perror("pwrite");
        }
        ::close(fd);
    }
}

} // namespace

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
        // Half of the files in each of two directories: one gets a title longer than 30
        // characters (its tails grow), the other a short one.
        const QString longDir = zovDir + QStringLiteral("/long");
        const QString shortDir = zovDir + QStringLiteral("/short");
        QDir().mkpath(longDir);
        QDir().mkpath(shortDir);
        QDir().mkpath(rawDir);
        std::printf("round %d: generating 2 x %d files...\n", round + 1, n);
        generateTaggedFiles(longDir, n / 2);
        generateTaggedFiles(shortDir, n - n / 2);
        std::vector<QByteArray> raw;
        for (const QString &p : generateTaggedFiles(rawDir, n)) {
            raw.push_back(QFile::encodeName(p));
        }
        ::sync();
        tRaw = std::min(tRaw, bestOf(1, [&] { bareLoop(raw); }));
        const QStringList common{
            QStringLiteral("--work-dir"),   root.filePath(QStringLiteral("work")),
            QStringLiteral("--config-dir"), root.filePath(QStringLiteral("config")),
            QStringLiteral("tag"),          QStringLiteral("write"),
            QStringLiteral("--title")};
        ::sync();
        tZov = std::min(tZov, bestOf(1, [&] {
                            runQuietly(QStringLiteral(ZOV_CLI_PATH),
                                       common + QStringList{QStringLiteral("A title longer than "
                                                                           "thirty characters"),
                                                            longDir});
                            runQuietly(QStringLiteral(ZOV_CLI_PATH),
                                       common + QStringList{QStringLiteral("Short"), shortDir});
                        }));
        QDir(zovDir).removeRecursively();
        QDir(rawDir).removeRecursively();
    }
    std::printf("files:                     %d\n", n);
    std::printf("zov-cli tag write:         %10.0f files/s  (%.3f s)\n", n / tZov, tZov);
    std::printf("open/pread/pwrite loop:    %10.0f files/s  (%.3f s)\n", n / tRaw, tRaw);
    std::printf("zov / bare loop:           %10.2fx the time  (target <= 2.5x)\n", tZov / tRaw);
    return 0;
}
