// Tag show and the rename preview over N generated tagged files (3,000 unless the first
// argument says otherwise) on a share: the files' directory shown through latencyfs, a FUSE
// file system where every operation waits a fixed time (1 ms; --latency-us=N for another),
// as on a network share, and where the kernel caches nothing between operations. The
// benchmark mounts it in a temporary directory and unmounts it at the end, also when it fails
// or is interrupted. Where FUSE is missing (no libfuse3 at build time, no /dev/fuse, no
// fusermount3, or the mount is refused) it says so and measures nothing.
// All whole processes, warm cache on the side of the share's own disk, the best of rounds:
//   zov-cli tag show SHARE    against rawscan --threads 64 SHARE (the listing and what tag
//                             show reads of each file, on 64 threads)
//                             goal: at least 0.8x the loop's speed
//   zov-cli rename SHARE      (the preview) against zov-cli tag show SHARE
//                             goal: at most 1.5x the tag scan's time
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zov::bench;

namespace {

constexpr int kRounds = 3;
constexpr long kFuseMagic = 0x65735546;

// What the unmount runs, made before the mount so that a signal handler can run it as it is.
std::string g_fusermount;
std::string g_mountPoint;
bool g_mounted = false;

// fork, exec and wait only: it runs from the signal handlers too.
void unmount()
{
    if (!g_mounted) {
        return;
    }
    g_mounted = false;
    for (const char *flags : {"-u", "-uz"}) { // lazily when it is still busy
        const pid_t pid = ::fork();
        if (pid == 0) {
            const char *argv[] = {g_fusermount.c_str(), flags, g_mountPoint.c_str(), nullptr};
            ::execv(argv[0], const_cast<char *const *>(argv));
            _exit(127);
        }
        int status = 0;
        if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
            WEXITSTATUS(status) == 0) {
            return;
        }
    }
}

[[maybe_unused]] void unmountAndDie(int signal)
{
    unmount();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

int skip(const char *why)
{
    std::printf("The share's cases are skipped: %s\n", why);
    return 0;
}

[[maybe_unused]] bool isFuse(const QString &path)
{
    struct statfs st {};
    return ::statfs(QFile::encodeName(path).constData(), &st) == 0 && st.f_type == kFuseMagic;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int n = 3000;
    unsigned latencyUs = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--latency-us=", 0) == 0) {
            latencyUs = unsigned(std::atoi(a.c_str() + 13));
        } else if (std::atoi(a.c_str()) > 0) {
            n = std::atoi(a.c_str());
        } else {
            std::fprintf(stderr, "usage: share_bench [FILES] [--latency-us=N]\n");
            return 2;
        }
    }
#ifndef LATENCYFS_PATH
    (void)n;
    (void)latencyUs;
    return skip("the benchmarks were built without libfuse3 (install libfuse3-dev and fuse3, "
                "see scripts/run-benchmarks.sh).");
#else
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        return skip("/dev/fuse is missing or cannot be opened here.");
    }
    const QString fusermount = QStandardPaths::findExecutable(QStringLiteral("fusermount3"));
    if (fusermount.isEmpty()) {
        return skip("fusermount3 is not installed (the fuse3 package).");
    }
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("source"));
    const QString share = root.filePath(QStringLiteral("share"));
    if (!root.isValid() || !QDir().mkpath(source) || !QDir().mkpath(share)) {
        std::fprintf(stderr, "cannot make the share's directories\n");
        return 1;
    }
    std::printf("generating %d files...\n", n);
    std::fflush(stdout);
    generateTaggedFiles(source, n);

    g_fusermount = QFile::encodeName(fusermount).toStdString();
    g_mountPoint = QFile::encodeName(share).toStdString();
    std::atexit(unmount);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(s, unmountAndDie);
    }
    // Without -f latencyfs returns once the mount is in place, and serves it from the
    // background until it is unmounted.
    QProcess mount;
    mount.setProcessChannelMode(QProcess::MergedChannels);
    mount.start(QStringLiteral(LATENCYFS_PATH),
                {source, share, QStringLiteral("--latency-us=%1").arg(latencyUs),
                 QStringLiteral("-o"), QStringLiteral("ro,max_threads=256,fsname=latencyfs")});
    const bool started = mount.waitForFinished(60000);
    g_mounted = true; // unmounting what is not mounted does no harm
    if (!started || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0 ||
        !isFuse(share)) {
        unmount();
        std::printf("latencyfs: %s\n", mount.readAll().trimmed().constData());
        return skip("the FUSE mount failed (see above).");
    }

    const QString cli = QStringLiteral(ZOV_CLI_PATH);
    const QStringList common{QStringLiteral("--config-dir"), root.filePath(QStringLiteral("config")),
                             QStringLiteral("--work-dir"), root.filePath(QStringLiteral("work"))};
    const std::vector<ChildRun> best = bestOfRounds(
        {
            {cli, common + QStringList{QStringLiteral("tag"), QStringLiteral("show"), share}, {},
             "tag show"},
            {QStringLiteral(RAWSCAN_PATH), {QStringLiteral("--threads"), QStringLiteral("64"), share},
             {}, "rawscan"},
            {cli, common + QStringList{QStringLiteral("rename"), share}, {}, "rename preview"},
        },
        kRounds);
    unmount();

    std::printf("\nShare with %.1f ms per file operation, %d files, best of %d rounds:\n",
                latencyUs / 1000.0, n, kRounds);
    const QString where =
        QStringLiteral("%1 files, share of %2 ms").arg(grouped(n)).arg(latencyUs / 1000.0);
    printCaseHeader();
    printSpeedCase(QStringLiteral("tag show, %1").arg(where), best[0].seconds,
                   QStringLiteral("raw loop, 64 threads"), best[1].seconds, 0.8);
    printTimeCase(QStringLiteral("rename preview, %1").arg(where), best[2].seconds,
                  QStringLiteral("tag show"), best[0].seconds, 1.5);
    return 0;
#endif
}
