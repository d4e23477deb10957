#pragma once

#include "support/ciskip.h"

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace zov::test {

// A D-Bus session bus of the test's own: a dbus-daemon with a minimal configuration (no
// service activation), listening in a temporary directory, ended when the object goes. Programs
// started with environment() and the connection() of the test meet there, never on the user's
// session bus.
class PrivateBus {
public:
    // Connect::No starts only the daemon: for main(), before Qt may connect to anything.
    enum class Connect { Yes, No };
    explicit PrivateBus(Connect connect = Connect::Yes);
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    bool isUp() const { return !m_address.isEmpty(); }
    // Why the bus is not up.
    const QString &error() const { return m_error; }
    const QString &address() const { return m_address; }
    // The test's own connection to the bus.
    QDBusConnection connection() const;
    // The test's environment with DBUS_SESSION_BUS_ADDRESS pointing here.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QString m_connectionName;
};

// Skips the test when no bus could be started; in CI (CI set), where the packages are
// installed, that fails the test instead.
#define ZOV_REQUIRE_PRIVATE_BUS(bus)                                                               \
    do {                                                                                           \
        if (!(bus).isUp()) {                                                                       \
            ZOV_SKIP_OR_FAIL_IN_CI("no private D-Bus: " << (bus).error().toStdString());           \
        }                                                                                          \
    } while (false)

} // namespace zov::test
