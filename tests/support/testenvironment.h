#pragma once

#include "support/privatebus.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace zov::test {

// The surroundings of every test program, the same whatever the desktop it is started from:
// the offscreen platform without the desktop's theme, style or input method; a session bus of
// its own (so that no test meets the user's players, and libdbus never tries to start a bus
// for an X display); and a home, XDG directories and a runtime directory of its own, so that
// no test reads or writes the user's settings or collides with a ZOV the user has open.
// Programs that the tests start inherit all of it.
//
// Made in main() before the Q(Core)Application, and kept until after it has gone.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    // False when the surroundings could not be made; error() tells why.
    bool isReady() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

private:
    QTemporaryDir m_root{QDir::tempPath() + QStringLiteral("/zov-tests-XXXXXX")};
    std::unique_ptr<PrivateBus> m_bus;
    QString m_error;
};

// A home of the test's own while the object lives: HOME is `home` and XDG_CONFIG_HOME its
// ".config" (made here), so that what the desktop's user directories name is the test's to set.
// The variables are back as they were when the object goes.
class ScopedHome {
public:
    explicit ScopedHome(const QString &home);
    ~ScopedHome();
    ScopedHome(const ScopedHome &) = delete;
    ScopedHome &operator=(const ScopedHome &) = delete;

private:
    QByteArray m_home;
    QByteArray m_config;
};

} // namespace zov::test
