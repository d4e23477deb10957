#pragma once

// The fake MPRIS player as a configured player program: a script that starts the fake service
// on the test program's own session bus and notes its process id, so that a player that ZOV
// started (detached) is ended with the test too. Its state is read over D-Bus directly.
#include <QCoreApplication>
#include "app/zovini.h"
#include "support/fixtures.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace zov::test {

inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Answers of the player to calls that did not wait come as events.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

// What a player on the test program's bus shows, read over D-Bus directly.
class PlayerProbe {
public:
    explicit PlayerProbe(QString service) : m_service(std::move(service)) {}

    const QString &service() const { return m_service; }
    bool answers() const { return bus().interface()->isServiceRegistered(m_service).value(); }
    QVariant property(const QString &interface, const QString &name) const
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QString status() const
    {
        return property(kPlayer, QStringLiteral("PlaybackStatus")).toString();
    }
    qint64 positionMs() const
    {
        return property(kPlayer, QStringLiteral("Position")).toLongLong() / 1000;
    }
    QString currentFile() const
    {
        const auto metadata = qdbus_cast<QVariantMap>(
            property(kPlayer, QStringLiteral("Metadata")).value<QDBusArgument>());
        return QUrl(metadata.value(QStringLiteral("xesam:url")).toString()).toLocalFile();
    }
    // Calls the player as another program would.
    QDBusMessage call(const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            m_service, QStringLiteral("/org/mpris/MediaPlayer2"), interface, method);
        message.setArguments(arguments);
        return bus().call(message);
    }

    static inline const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
    static inline const QString kTrackList = QStringLiteral("org.mpris.MediaPlayer2.TrackList");

protected:
    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }

private:
    QString m_service;
};

class FakePlayerProgram : public PlayerProbe {
public:
    // `body`: what the script runs; by default the fake service under the name "fakeplayer".
    explicit FakePlayerProgram(const QString &directory, const QString &body = {})
        : PlayerProbe(QStringLiteral("org.mpris.MediaPlayer2.fakeplayer")),
          m_program(directory + QStringLiteral("/fakeplayer")),
          m_pidFile(directory + QStringLiteral("/fakeplayer.pid"))
    {
        QDir().mkpath(directory);
        const QString run =
            body.isEmpty()
                ? QStringLiteral("exec '%1' --name fakeplayer").arg(QStringLiteral(FAKE_MPRIS_PATH))
                : body;
        writeFile(m_program,
                  QStringLiteral("#!/bin/sh\necho $$ > '%1'\n%2\n").arg(m_pidFile, run).toUtf8());
        QFile::setPermissions(m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~FakePlayerProgram() { end(); }
    FakePlayerProgram(const FakePlayerProgram &) = delete;
    FakePlayerProgram &operator=(const FakePlayerProgram &) = delete;

    const QString &program() const { return m_program; }
    // Line 12 of ZOV.INI names it.
    bool configure(const QString &configDir) const
    {
        ZovIni ini(configDir);
        return (ini.exists() || ini.create(Language::English, QSize(1024, 768))) &&
               ini.replaceLines({{12, QStringLiteral("WinAmp=") + m_program}});
    }
    // Started by the test, as if the user had.
    bool start() const
    {
        QProcess process;
        process.setProgram(m_program);
        process.setStandardOutputFile(QProcess::nullDevice());
        return process.startDetached() && waitUntil([this] { return answers(); });
    }
    qint64 pid() const
    {
        QFile f(m_pidFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    bool processAlive() const { return pid() > 0 && ::kill(pid_t(pid()), 0) == 0; }
    void end() const
    {
        if (pid() > 0) {
            ::kill(pid_t(pid()), SIGCONT); // a stopped process would hold the signal back
            ::kill(pid_t(pid()), SIGTERM);
        }
    }

    // The method calls the fake got since the last time, one line each.
    QStringList takeCalls() const
    {
        return call(QStringLiteral("org.zov.FakePlayer"), QStringLiteral("TakeCalls"))
            .arguments()
            .value(0)
            .toStringList();
    }
    // The object path of each track of the playlist, in order.
    QStringList trackIds() const
    {
        QStringList out;
        for (const QDBusObjectPath &id : qdbus_cast<QList<QDBusObjectPath>>(
                 property(kTrackList, QStringLiteral("Tracks")).value<QDBusArgument>())) {
            out << id.path();
        }
        return out;
    }
    // The files of the playlist, in order.
    QStringList playlist() const
    {
        const auto ids = qdbus_cast<QList<QDBusObjectPath>>(
            property(kTrackList, QStringLiteral("Tracks")).value<QDBusArgument>());
        const QDBusMessage reply =
            call(kTrackList, QStringLiteral("GetTracksMetadata"), {QVariant::fromValue(ids)});
        QStringList files;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        for (const QVariantMap &m : qdbus_cast<QList<QVariantMap>>(list)) {
            files << QUrl(m.value(QStringLiteral("xesam:url")).toString()).toLocalFile();
        }
        return files;
    }
    void addDirectly(const QString &file) const
    {
        call(kTrackList, QStringLiteral("AddTrack"),
             {QUrl::fromLocalFile(file).toString(),
              QVariant::fromValue(
                  QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))),
              false});
    }

private:
    QString m_program;
    QString m_pidFile;
};

} // namespace zov::test
