#include <QCoreApplication>
#include "support/audacious.h"

#include "support/fixtures.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QStandardPaths>
#include <QThread>

namespace zov::test {

bool eventually(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Answers of the player to calls that did not wait come as events.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

bool waitForService(QDBusConnection bus, const QString &name)
{
    return eventually([&] { return bus.interface()->isServiceRegistered(name).value(); },
                      kStartTimeoutMs);
}

Audacious::Audacious(const PrivateBus &bus, const QString &home)
    : Audacious(bus.connection(), bus.environment(), home)
{
}

Audacious::Audacious(const QDBusConnection &bus, const QProcessEnvironment &environment,
                     const QString &home)
    : m_bus(bus), m_home(home)
{
    QDir().mkpath(home);
    QProcessEnvironment env = environment;
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    // Sound goes nowhere: SDL's dummy driver, and no sound server to find on the way.
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("PULSE_SERVER", "unix:" + home + "/no-pulse");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(home + "/audacious.log");
}

Audacious::~Audacious()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    callAudacious("Quit", {});
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool Audacious::start(QString *error)
{
    m_process.start(QStandardPaths::findExecutable("audacious"), {"-H"});
    if (!m_process.waitForStarted(kStartTimeoutMs)) {
        *error = "audacious did not start: " + m_process.errorString();
        return false;
    }
    if (!waitForService(m_bus, "org.atheme.audacious")) {
        *error = "audacious did not come onto the bus: " + log();
        return false;
    }
    // Audacious takes its name on the bus a moment before it answers calls.
    for (const QString plugin : {"sdlout", "mpris2"}) {
        QDBusMessage reply;
        const bool enabled = eventually([&] {
            reply = callAudacious("PluginEnable", {plugin, true});
            return reply.type() == QDBusMessage::ReplyMessage &&
                   callAudacious("PluginIsEnabled", {plugin}).arguments().value(0).toBool();
        });
        if (!enabled) {
            *error = "cannot enable the plugin " + plugin + ": " + reply.errorMessage();
            return false;
        }
    }
    if (!waitForService(m_bus, "org.mpris.MediaPlayer2.audacious")) {
        *error = "Audacious' MPRIS 2 plugin did not come onto the bus: " + log();
        return false;
    }
    return true;
}

QString Audacious::log() const
{
    return QString::fromLocal8Bit(test::readFile(m_home + "/audacious.log"));
}

QDBusMessage Audacious::callAudacious(const QString &method, const QVariantList &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        "org.atheme.audacious", "/org/atheme/audacious", "org.atheme.audacious", method);
    message.setArguments(args);
    return m_bus.call(message, QDBus::Block, 10000);
}

} // namespace zov::test
