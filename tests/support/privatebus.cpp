#include "support/privatebus.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

#include <csignal>

#include <sys/prctl.h>

namespace zov::test {
namespace {

constexpr int kStartTimeoutMs = 10000;

QByteArray configuration(const QString &socketDir)
{
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)" +
           socketDir.toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

PrivateBus::PrivateBus(Connect connect)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    const QString configPath = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(configuration(m_dir.path())) < 0) {
        m_error = QStringLiteral("cannot write ") + configPath;
        return;
    }
    config.close();

    // Its complaints go to a file: a pipe that nobody reads could fill up and stall it.
    const QString logPath = m_dir.filePath(QStringLiteral("bus.log"));
    m_daemon.setStandardErrorFile(logPath);
    // It ends with the test program, also when that is killed (a test that runs out of time).
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.start(program, {QStringLiteral("--config-file=") + configPath,
                             QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                             QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
    QDeadlineTimer deadline(kStartTimeoutMs);
    QByteArray out;
    while (!out.contains('\n') && !deadline.hasExpired() &&
           m_daemon.state() != QProcess::NotRunning) {
        m_daemon.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        out += m_daemon.readAllStandardOutput();
    }
    if (!out.contains('\n')) {
        QFile log(logPath);
        const QString why = log.open(QIODevice::ReadOnly)
                                ? QString::fromLocal8Bit(log.readAll()).trimmed()
                                : QString();
        m_error = QStringLiteral("dbus-daemon did not start: ") +
                  (why.isEmpty() ? m_daemon.errorString() : why);
        return;
    }
    m_address = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
    if (connect == Connect::No) {
        return;
    }

    static QAtomicInt counter;
    m_connectionName = QStringLiteral("zov-private-bus-%1").arg(counter.fetchAndAddRelaxed(1));
    if (!QDBusConnection::connectToBus(m_address, m_connectionName).isConnected()) {
        m_error = QStringLiteral("cannot connect to ") + m_address;
        m_address.clear();
    }
}

PrivateBus::~PrivateBus()
{
    if (!m_connectionName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_connectionName);
    }
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

QDBusConnection PrivateBus::connection() const
{
    return QDBusConnection(m_connectionName);
}

QProcessEnvironment PrivateBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}

} // namespace zov::test
