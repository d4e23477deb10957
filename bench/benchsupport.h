#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

#include <chrono>
#include <functional>

namespace zov::bench {

// Writes `count` MP3 files of about 2 KB into `dir`: most with an ID3v1.1 tag, every fifth
// also with a Lyrics3 block, every tenth without any tag. Returns their paths.
QStringList generateTaggedFiles(const QString &dir, int count);

// An ID3v1.1 tag of 128 bytes: the texts cut or padded with NUL bytes, the year 1999, the
// given track and genre.
QByteArray id3v1Tag(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
                    const QByteArray &comment, int track, int genre = 17);

// The best of `runs` timings of `work`, in seconds.
double bestOf(int runs, const std::function<void()> &work);

// Runs a program with its output sent to /dev/null; fails loudly when it does not exit 0.
void runQuietly(const QString &program, const QStringList &arguments);

int countFromArguments(int argc, char **argv, int fallback);

// What one run of a child program took: its wall time, its peak resident set (of that child
// alone, measured by peakrun) and its exit status (-1 when it did not exit normally).
struct ChildRun {
    double seconds = 0;
    long peakKb = 0;
    int exitCode = -1;
    long threads = 0; // the most threads it ran at once, when they were counted
};
// Runs a program with its output sent to /dev/null and measures it.
ChildRun runMeasured(const QString &program, const QStringList &arguments);

// How a child is run: on the cores `cpus` names alone (a list for taskset -c, such as "0,1";
// empty: on every core), and whether its threads are counted (that run's time is not one to
// compare: counting them looks at the child every 200 microseconds).
struct RunOptions {
    QString cpus;
    bool countThreads = false;
};
ChildRun runMeasured(const QString &program, const QStringList &arguments,
                     const RunOptions &options);
// Whether taskset is there to run a child on some cores; false with a message saying that the
// cases on a few cores are skipped.
bool canPinCores();

// One program to measure among others: what it runs, on which cores, and its name for the
// messages.
struct Contender {
    QString program;
    QStringList arguments;
    QString cpus;
    const char *what;
};
// Each contender run once to warm the cache, then `rounds` rounds of all in turn, so that the
// machine's noise hits every one alike: the best of each (keepBest), in the order given.
std::vector<ChildRun> bestOfRounds(const std::vector<Contender> &contenders, int rounds);
// The run, or the end of the benchmark when it failed (`what` names it).
ChildRun mustSucceed(const ChildRun &run, const char *what);
// The shortest time and the highest peak of the runs so far.
void keepBest(ChildRun &best, const ChildRun &run);
// Two commands, each run once to warm the cache, then `rounds` times in turn so that the
// machine's noise hits both alike: the best of each (keepBest).
struct MeasuredCommand {
    QStringList arguments;
    const char *what;
};
std::pair<ChildRun, ChildRun> bestOfInterleaved(const QString &program, const MeasuredCommand &a,
                                                const MeasuredCommand &b, int rounds);
// "label   1.234 s  peak   12.3 MB", the label in `width` columns.
void printRun(const char *label, const ChildRun &run, int width);

// The lines of the cases measured against a goal, each as
//   case | ZOV seconds | reference and its seconds | ratio | goal | holds or misses
// A goal missed is reported, never an error: the benchmarks do not fail a build.
void printCaseHeader();
// ZOV's speed against the reference's: reference time / ZOV time, the goal a least ratio.
void printSpeedCase(const QString &name, double zovSeconds, const QString &reference,
                    double referenceSeconds, double leastRatio);
// ZOV's time against the reference's: ZOV time / reference time, the goal a greatest ratio.
void printTimeCase(const QString &name, double zovSeconds, const QString &reference,
                   double referenceSeconds, double mostRatio);
// ZOV's peak resident set against a greatest size in MB; the reference's beside it.
void printMemoryCase(const QString &name, long zovPeakKb, const QString &reference,
                     long referencePeakKb, double mostMb);
// A case without a goal, for information: the ratio of the times as ZOV time / reference time.
void printInfoCase(const QString &name, double zovSeconds, const QString &reference,
                   double referenceSeconds);

// "20,000": a count as the case lines show it.
QString grouped(qint64 n);

// Whether the page cache can be dropped (writing /proc/sys/vm/drop_caches), and dropping it:
// sync, then the page cache, dentries and inodes. False when the machine does not allow it.
bool canDropCaches();
bool dropCaches();

// Writes `bytes` as the file `path`; a benchmark that cannot make its files ends there.
void writeFileOrExit(const QString &path, const QByteArray &bytes);

// A file of `size` bytes that holds `head` at its start and `tail` at its end, with a hole in
// between (a sparse file), so that a large collection takes little of the disk.
void writeSparseFile(const QString &path, qint64 size, const QByteArray &head,
                     const QByteArray &tail);

} // namespace zov::bench
