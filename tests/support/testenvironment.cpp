#include "support/testenvironment.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace zov::test {
namespace {

// What the user's desktop may set that changes how Qt, libdbus or ZOV behave.
constexpr const char *kDesktopVariables[] = {
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE",
    "QT_IM_MODULE",
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_FONT_DPI",
    "QT_ACCESSIBILITY",
    "ZOV_CONFIG_DIR",
    "ZOV_WORK_DIR",
};

bool makeDirectory(const QString &path, QFile::Permissions permissions)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, permissions);
}

} // namespace

TestEnvironment::TestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *variable : kDesktopVariables) {
        qunsetenv(variable);
    }
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary directory: ") + m_root.errorString();
        return;
    }
    const QString home = m_root.filePath(QStringLiteral("home"));
    const QString runtime = m_root.filePath(QStringLiteral("runtime"));
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!makeDirectory(home, ownerOnly) || !makeDirectory(runtime, ownerOnly)) {
        m_error = QStringLiteral("cannot create the test's home in ") + m_root.path();
        return;
    }
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home + QStringLiteral("/.local/state")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    m_bus = std::make_unique<PrivateBus>(PrivateBus::Connect::No);
    if (m_bus->isUp()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
    } else {
        // No bus to be had: an address that nobody listens on, so that the tests that do not
        // need one still never reach the user's bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(runtime + QStringLiteral("/no-bus")));
        std::fprintf(stderr, "test environment: no private session bus (%s)\n",
                     qPrintable(m_bus->error()));
        if (!qEnvironmentVariableIsEmpty("CI")) {
            m_error = QStringLiteral("no private session bus: ") + m_bus->error();
        }
    }
}

TestEnvironment::~TestEnvironment() = default;

ScopedHome::ScopedHome(const QString &home)
    : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
{
    QDir().mkpath(home + QStringLiteral("/.config"));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
}

ScopedHome::~ScopedHome()
{
    qputenv("HOME", m_home);
    qputenv("XDG_CONFIG_HOME", m_config);
}

} // namespace zov::test
