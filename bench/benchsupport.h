#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace zov::bench {

// Writes `count` MP3 files of about 2 KB into `dir`: most with an ID3v1.1 tag, every fifth
// also with a Lyrics3 block, every tenth without any tag. Returns their paths.
QStringList generateTaggedFiles(const QString &dir, int count);

// The best of `runs` timings of `work`, in seconds.
double bestOf(int runs, const std::function<void()> &work);

// Runs a program with its output sent to /dev/null; fails loudly when it does not exit 0.
void runQuietly(const QString &program, const QStringList &arguments);

int countFromArguments(int argc, char **argv, int fallback);

} // namespace zov::bench
