#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QProcess;
class QRandomGenerator;

#include <optional>

namespace zov::test {

// The rounds of a kill test: ZOV_KILL_SEED (random when unset) replays a run,
// ZOV_KILL_ROUNDS (`defaultRounds` when unset, at least 2) lengthens it. Nothing when either
// holds no number. Both are printed under `name`, so that a failure can be replayed.
struct KillRounds {
    quint32 seed = 0;
    int rounds = 0;
};
std::optional<KillRounds> killRoundsFromEnvironment(const char *name, int defaultRounds);

// The size of the file at `path`, -1 when there is none.
qint64 fileSizeOf(const QString &path);

// Starts `program` as a run to be killed: what it writes on its output goes nowhere, and its
// errors go to the test's own error channel (`forwardErrors`) or nowhere.
void startToKill(QProcess &p, const QString &program, const QStringList &arguments,
                 bool forwardErrors = true);

// SIGKILL for the running `p`, and the wait for its end.
void killNow(QProcess &p);

// A kill test's strike at the running `p`: `at` ms into its run (`byTime`), or once the journal
// at `journal` has grown to `at` bytes (or the run has ended, or two minutes have passed);
// then SIGKILL, and the wait for its end.
void killWhen(QProcess &p, bool byTime, qint64 at, const QString &journal);

// When round `round` strikes: every other round at a random moment of a whole run's
// `fullRunMs`, the others once the journal holds a random part (up to half) of the
// `journalBytes` a whole run writes (by time alone when it writes none).
struct KillMoment {
    bool byTime = true;
    qint64 at = 0;
};
KillMoment killMomentOf(int round, QRandomGenerator &random, qint64 fullRunMs,
                        qint64 journalBytes);

} // namespace zov::test
