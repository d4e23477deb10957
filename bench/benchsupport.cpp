#include "benchsupport.h"

#include <algorithm>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace zov::bench {
namespace {

QByteArray padded(const QByteArray &text, int width)
{
    return text.left(width) + QByteArray(width - qMin(width, int(text.size())), '\0');
}

QByteArray field(const char *id, const QByteArray &data)
{
    return QByteArray(id) + QByteArray::number(data.size()).rightJustified(5, '0') + data;
}

} // namespace

QStringList generateTaggedFiles(const QString &dir, int count)
{
    QByteArray audio(2048, '\0');
    audio[0] = '\xFF';
    audio[1] = '\xFB';
    QStringList paths;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray bytes = audio;
        if (i % 10 != 9) {
            if (i % 5 == 0) {
                QByteArray block = "LYRICSBEGIN" + field("IND", "110") +
                                   field("ETT", "A rather long title number " + n + " of the set");
                bytes +=
                    block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
            }
            bytes += "TAG" + padded("Title " + n, 30) +
                     padded("Artist " + QByteArray::number(i / 100), 30) +
                     padded("Album " + QByteArray::number(i / 12), 30) + "1999" +
                     padded("Comment", 28) + '\0' + static_cast<char>(i % 12 + 1) + '\x11';
        }
        const QString path =
            QStringLiteral("%1/%2 - Track.mp3").arg(dir).arg(i, 6, 10, QLatin1Char('0'));
        writeFileOrExit(path, bytes);
        paths << path;
    }
    return paths;
}

QByteArray id3v1Tag(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
                    const QByteArray &comment, int track, int genre)
{
    return "TAG" + padded(title, 30) + padded(artist, 30) + padded(album, 30) + "1999" +
           padded(comment, 28) + '\0' + static_cast<char>(track) + static_cast<char>(genre);
}

double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = qMin(best, took.count());
    }
    return best;
}

void runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
}

int countFromArguments(int argc, char **argv, int fallback)
{
    if (argc > 1) {
        const int n = std::atoi(argv[1]);
        if (n > 0) {
            return n;
        }
    }
    return fallback;
}

namespace {

QString tasksetPath()
{
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("taskset"));
    return path;
}

} // namespace

bool canPinCores()
{
    if (tasksetPath().isEmpty()) {
        std::printf("taskset is not installed (util-linux): the cases on 2 cores are skipped.\n");
        return false;
    }
    return true;
}

ChildRun runMeasured(const QString &program, const QStringList &arguments)
{
    return runMeasured(program, arguments, RunOptions{});
}

ChildRun runMeasured(const QString &program, const QStringList &arguments,
                     const RunOptions &options)
{
    // Through peakrun: a child started from this process would carry the benchmark's own peak
    // resident set (its lists of files) across the exec, and report it as its own. On some
    // cores through taskset, which becomes the program (the same process, exec'd): peakrun
    // itself stays off those cores.
    std::vector<QByteArray> encoded{QByteArrayLiteral(PEAKRUN_PATH)};
    if (options.countThreads) {
        encoded.push_back("--threads");
    }
    if (!options.cpus.isEmpty()) {
        encoded.push_back(QFile::encodeName(tasksetPath()));
        encoded.push_back("-c");
        encoded.push_back(options.cpus.toLatin1());
    }
    encoded.push_back(QFile::encodeName(program));
    for (const QString &a : arguments) {
        encoded.push_back(a.toLocal8Bit());
    }
    std::vector<char *> argv;
    for (QByteArray &a : encoded) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        std::exit(1);
    }
    QByteArray report;
    char buffer[256];
    for (ssize_t n = 0; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno != EINTR) {
            std::perror("read");
            std::exit(1);
        }
        report.append(buffer, n < 0 ? 0 : n);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            std::perror("waitpid");
            std::exit(1);
        }
    }
    ChildRun run;
    const QList<QByteArray> fields = report.simplified().split(' ');
    if (fields.size() != (options.countThreads ? 3 : 2)) {
        std::fprintf(stderr, "peakrun did not report %s\n", qPrintable(program));
        std::exit(1);
    }
    run.peakKb = fields[0].toLong();
    run.seconds = fields[1].toDouble();
    run.threads = options.countThreads ? fields[2].toLong() : 0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeFileOrExit(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

void writeSparseFile(const QString &path, qint64 size, const QByteArray &head,
                     const QByteArray &tail)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool ok = fd >= 0 && ::ftruncate(fd, size) == 0 &&
                    ::pwrite(fd, head.constData(), head.size(), 0) == head.size() &&
                    ::pwrite(fd, tail.constData(), tail.size(), size - tail.size()) == tail.size();
    if (!ok || ::close(fd) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", name.constData(), std::strerror(errno));
        std::exit(1);
    }
}

ChildRun mustSucceed(const ChildRun &run, const char *what)
{
    if (run.exitCode != 0) {
        std::fprintf(stderr, "%s ended with exit status %d\n", what, run.exitCode);
        std::exit(1);
    }
    return run;
}

void keepBest(ChildRun &best, const ChildRun &run)
{
    best.seconds = std::min(best.seconds, run.seconds);
    best.peakKb = std::max(best.peakKb, run.peakKb);
}

void printRun(const char *label, const ChildRun &run, int width)
{
    std::printf("%-*s %8.3f s  peak %7.1f MB\n", width, label, run.seconds,
                double(run.peakKb) / 1024.0);
}

std::pair<ChildRun, ChildRun> bestOfInterleaved(const QString &program, const MeasuredCommand &a,
                                                const MeasuredCommand &b, int rounds)
{
    mustSucceed(runMeasured(program, a.arguments), a.what);
    mustSucceed(runMeasured(program, b.arguments), b.what);
    ChildRun bestA{1e300, 0, 0};
    ChildRun bestB{1e300, 0, 0};
    for (int round = 0; round < rounds; ++round) {
        keepBest(bestA, mustSucceed(runMeasured(program, a.arguments), a.what));
        keepBest(bestB, mustSucceed(runMeasured(program, b.arguments), b.what));
    }
    return {bestA, bestB};
}

std::vector<ChildRun> bestOfRounds(const std::vector<Contender> &contenders, int rounds)
{
    std::vector<ChildRun> best(contenders.size(), ChildRun{1e300, 0, 0, 0});
    for (int round = -1; round < rounds; ++round) {
        for (std::size_t i = 0; i < contenders.size(); ++i) {
            const Contender &c = contenders[i];
            const ChildRun run = mustSucceed(
                runMeasured(c.program, c.arguments, RunOptions{c.cpus, false}), c.what);
            if (round >= 0) { // the first round only warms the cache
                keepBest(best[i], run);
            }
        }
    }
    return best;
}

namespace {

constexpr int kCaseWidth = 52;
constexpr int kReferenceWidth = 40;

void printCaseLine(const QString &name, const QString &zov, const QString &reference,
                   const QString &ratio, const QString &goal, const char *verdict)
{
    std::printf("%-*s | %10s | %-*s | %-14s | %-12s | %s\n", kCaseWidth, qPrintable(name),
                qPrintable(zov), kReferenceWidth, qPrintable(reference), qPrintable(ratio),
                qPrintable(goal), verdict);
    std::fflush(stdout);
}

QString seconds(double s)
{
    return QString::asprintf("%.3f s", s);
}

QString megabytes(long kb)
{
    return QString::asprintf("%.1f MB", double(kb) / 1024.0);
}

} // namespace

void printCaseHeader()
{
    printCaseLine(QStringLiteral("case"), QStringLiteral("ZOV"), QStringLiteral("reference"),
                  QStringLiteral("ratio"), QStringLiteral("goal"), "");
}

void printSpeedCase(const QString &name, double zovSeconds, const QString &reference,
                    double referenceSeconds, double leastRatio)
{
    const double ratio = referenceSeconds / zovSeconds;
    printCaseLine(name, seconds(zovSeconds), reference + QLatin1Char(' ') + seconds(referenceSeconds),
                  QString::asprintf("%.2fx speed", ratio), QString::asprintf(">= %.1fx", leastRatio),
                  ratio >= leastRatio ? "holds" : "misses");
}

void printTimeCase(const QString &name, double zovSeconds, const QString &reference,
                   double referenceSeconds, double mostRatio)
{
    const double ratio = zovSeconds / referenceSeconds;
    printCaseLine(name, seconds(zovSeconds), reference + QLatin1Char(' ') + seconds(referenceSeconds),
                  QString::asprintf("%.2fx time", ratio), QString::asprintf("<= %.1fx", mostRatio),
                  ratio <= mostRatio ? "holds" : "misses");
}

void printMemoryCase(const QString &name, long zovPeakKb, const QString &reference,
                     long referencePeakKb, double mostMb)
{
    const double mb = double(zovPeakKb) / 1024.0;
    printCaseLine(name, megabytes(zovPeakKb), reference + QLatin1Char(' ') + megabytes(referencePeakKb),
                  QString::asprintf("%.2fx memory", double(zovPeakKb) / double(referencePeakKb)),
                  QString::asprintf("<= %.0f MB", mostMb), mb <= mostMb ? "holds" : "misses");
}

void printInfoCase(const QString &name, double zovSeconds, const QString &reference,
                   double referenceSeconds)
{
    printCaseLine(name, seconds(zovSeconds), reference + QLatin1Char(' ') + seconds(referenceSeconds),
                  QString::asprintf("%.2fx time", zovSeconds / referenceSeconds),
                  QStringLiteral("(none)"), "");
}

QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char(','));
    }
    return digits;
}

namespace {
const char *const kDropCaches = "/proc/sys/vm/drop_caches";
}

bool canDropCaches()
{
    return ::access(kDropCaches, W_OK) == 0 && dropCaches();
}

bool dropCaches()
{
    ::sync();
    FILE *f = std::fopen(kDropCaches, "w");
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fputs("3\n", f) >= 0;
    return std::fclose(f) == 0 && written;
}

} // namespace zov::bench
