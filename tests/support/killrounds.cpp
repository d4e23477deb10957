#include "support/killrounds.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace zov::test {
namespace {

// The number in `variable`, `fallback` when it is unset, nothing when it holds no number.
std::optional<quint32> numberFromEnvironment(const char *variable, quint32 fallback)
{
    if (!qEnvironmentVariableIsSet(variable)) {
        return fallback;
    }
    bool ok = false;
    const quint32 value = qEnvironmentVariable(variable).trimmed().toUInt(&ok);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

} // namespace

std::optional<KillRounds> killRoundsFromEnvironment(const char *name, int defaultRounds)
{
    const std::optional<quint32> seed =
        numberFromEnvironment("ZOV_KILL_SEED", QRandomGenerator::global()->generate());
    const std::optional<quint32> rounds =
        numberFromEnvironment("ZOV_KILL_ROUNDS", quint32(defaultRounds));
    if (!seed || !rounds) {
        return std::nullopt;
    }
    const KillRounds plan{*seed, int(std::clamp<quint32>(*rounds, 2, 100000))};
    std::cout << name << ": ZOV_KILL_SEED=" << plan.seed << " ZOV_KILL_ROUNDS=" << plan.rounds
              << std::endl;
    return plan;
}

qint64 fileSizeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_size : -1;
}

void startToKill(QProcess &p, const QString &program, const QStringList &arguments,
                 bool forwardErrors)
{
    p.setStandardOutputFile(QProcess::nullDevice());
    if (forwardErrors) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else {
        p.setStandardErrorFile(QProcess::nullDevice());
    }
    p.start(program, arguments);
}

void killNow(QProcess &p)
{
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    p.waitForFinished();
}

void killWhen(QProcess &p, bool byTime, qint64 at, const QString &journal)
{
    if (byTime) {
        QThread::msleep(static_cast<unsigned long>(at));
    } else {
        const QDeadlineTimer deadline(120000);
        while (fileSizeOf(journal) < at && !deadline.hasExpired() && !p.waitForFinished(0)) {
        }
    }
    killNow(p);
}

KillMoment killMomentOf(int round, QRandomGenerator &random, qint64 fullRunMs,
                        qint64 journalBytes)
{
    KillMoment m;
    m.byTime = round % 2 == 0 || journalBytes <= 0;
    m.at = m.byTime ? random.bounded(int(fullRunMs))
                    : 1 + random.bounded(int(std::max<qint64>(journalBytes / 2, 1)));
    return m;
}

} // namespace zov::test
