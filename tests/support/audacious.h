#pragma once

#include "support/privatebus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>

#include <functional>

namespace zov::test {

constexpr int kStartTimeoutMs = 20000;

// Polls until `condition` holds or the deadline passes; a player applies some commands a
// moment after it answered them.
bool eventually(const std::function<bool()> &condition, int timeoutMs = 20000);

bool waitForService(QDBusConnection bus, const QString &name);

// Audacious 4, headless, on a private bus, with its configuration in a temporary home.
class Audacious {
public:
    Audacious(const PrivateBus &bus, const QString &home);
    // On another bus: `bus` to reach it, `environment` (pointing to that bus) to start it in.
    Audacious(const QDBusConnection &bus, const QProcessEnvironment &environment,
              const QString &home);
    ~Audacious();
    Audacious(const Audacious &) = delete;
    Audacious &operator=(const Audacious &) = delete;

    // Starts Audacious and has it play through the SDL output with its MPRIS 2 plugin. Both
    // are plugins; Audacious keeps which are enabled in .config/audacious/plugin-registry, a
    // list of every installed plugin that it writes itself, so they are switched on at run
    // time, as `audtool plugin-enable` does.
    bool start(QString *error);
    QString log() const;

private:
    QDBusMessage callAudacious(const QString &method, const QVariantList &args);

    QDBusConnection m_bus;
    QString m_home;
    QProcess m_process;
};

} // namespace zov::test
