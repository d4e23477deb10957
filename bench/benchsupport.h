#pragma once

#include <QString>
#include <QStringList>

#include <utility>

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
};
// Runs a program with its output sent to /dev/null and measures it.
ChildRun runMeasured(const QString &program, const QStringList &arguments);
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

// Writes `bytes` as the file `path`; a benchmark that cannot make its files ends there.
void writeFileOrExit(const QString &path, const QByteArray &bytes);

// A file of `size` bytes that holds `head` at its start and `tail` at its end, with a hole in
// between (a sparse file), so that a large collection takes little of the disk.
void writeSparseFile(const QString &path, qint64 size, const QByteArray &head,
                     const QByteArray &tail);

} // namespace zov::bench
