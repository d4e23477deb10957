#pragma once

// A player that hangs: the process that owns the player's name on the bus is stopped
// (SIGSTOP), so it takes calls but answers none until it is resumed. The guard resumes it
// when it goes, also when a test fails on the way, so that no process is left stopped.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <csignal>

namespace zov::test {

// The id of the process that owns `service` on `bus`, as the bus daemon knows it; 0 when no
// one owns it.
inline qint64 servicePid(const QDBusConnection &bus, const QString &service)
{
    const QDBusReply<uint> pid = bus.interface()->servicePid(service);
    return pid.isValid() ? qint64(pid.value()) : 0;
}

// Whether the kernel shows the process as stopped ("T" in /proc/<pid>/stat).
inline bool processStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')'); // the name in brackets may hold anything
    return end > 0 && line.mid(end + 2, 1) == "T";
}

class PlayerHang {
public:
    // Stops the owner of `service` and waits until it has stopped.
    PlayerHang(const QDBusConnection &bus, const QString &service) : m_pid(servicePid(bus, service))
    {
        if (m_pid <= 0 || ::kill(pid_t(m_pid), SIGSTOP) != 0) {
            return;
        }
        m_stopped = true;
        const QDeadlineTimer deadline(10000);
        while (!processStopped(m_pid) && !deadline.hasExpired()) {
            QThread::msleep(1);
        }
    }
    ~PlayerHang() { resume(); }
    PlayerHang(const PlayerHang &) = delete;
    PlayerHang &operator=(const PlayerHang &) = delete;

    // The player's process was found and is stopped.
    bool hangs() const { return m_stopped && processStopped(m_pid); }
    qint64 pid() const { return m_pid; }
    void resume()
    {
        if (m_stopped) {
            ::kill(pid_t(m_pid), SIGCONT);
            m_stopped = false;
        }
    }

private:
    qint64 m_pid = 0;
    bool m_stopped = false;
};

} // namespace zov::test
