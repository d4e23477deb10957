// The test mains give every test the same surroundings, whatever the desktop the tests are
// started from: a test that reaches the user's session bus, display or settings would pass or
// fail by the machine it runs on.
#include "platform/locations.h"
#include "platform/registry.h"
#include "support/ciskip.h"
#include "support/fixtures.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace zov {
namespace {

// The directory the test main made for the test program's home and runtime files.
QString testRoot()
{
    return QFileInfo(QDir::homePath()).absolutePath();
}

bool isInside(const QString &path, const QString &root)
{
    return QFileInfo(path).absoluteFilePath().startsWith(root + QLatin1Char('/'));
}

// Every file below `root` with its size and time of change.
QStringList listing(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        out << info.filePath() + QLatin1Char(' ') + QString::number(info.size()) +
                   QLatin1Char(' ') + info.lastModified().toString(Qt::ISODateWithMs);
    }
    out.sort();
    return out;
}

// Also run as a child of the next test, from the surroundings of a desktop session.
TEST(TestEnvironment, IsTheTestsOwn)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QWidget window;
    window.show();
    EXPECT_TRUE(window.isVisible());

    // A home, XDG directories and ZOV locations of the test's own.
    EXPECT_TRUE(testRoot().startsWith(QDir::tempPath() + QStringLiteral("/zov-tests-")))
        << testRoot().toStdString();
    const Locations locations = Locations::fromEnvironment();
    for (const QString &path :
         {QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
          QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
          QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), locations.configDir,
          locations.workDir}) {
        EXPECT_TRUE(isInside(path, testRoot())) << path.toStdString();
    }
    // What ZOV writes goes there.
    EXPECT_TRUE(Registry(locations.configDir).setValue(QStringLiteral("Language"), "1"));

    // The session bus is one of the test's own: connected, and no desktop services on it.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ZOV_SKIP_OR_FAIL_IN_CI(
            "no private session bus: " << bus.lastError().message().toStdString());
    }
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString &name : names) {
        EXPECT_TRUE(name.startsWith(QLatin1Char(':')) ||
                    name == QLatin1String("org.freedesktop.DBus"))
            << name.toStdString();
    }
}

// Started from a desktop (a display, no session bus, a platform, theme and style of the
// user's, an existing ~/.config/zov, ZOV's locations set): the tests pass, and nothing of the
// user's is touched.
TEST(TestEnvironment, ADesktopSessionDoesNotReachTheTests)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        ZOV_SKIP_OR_FAIL_IN_CI("no private session bus");
    }
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    const QString home = user.filePath("home");
    for (const char *sub :
         {"home/.config/zov", "home/.local/share/zov", "zov-dirs/config", "runtime"}) {
        ASSERT_TRUE(QDir().mkpath(user.filePath(sub)));
    }
    test::writeFile(home + "/.config/zov/ZOV.INI", "not what the tests expect\n");
    test::writeFile(home + "/.config/zov/registry.ini", "[SOFTWARE]\n");
    test::writeFile(home + "/.local/share/zov/undo2.zov", "/music/a.mp3\n");
    test::writeFile(user.filePath("zov-dirs/config/ZOV.INI"), "mine\n");
    const QStringList before = listing(user.path());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DBUS_SESSION_BUS_ADDRESS"); // libdbus would look for a bus for the display
    env.insert("DISPLAY", ":97");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QT_QPA_PLATFORMTHEME", "gtk3");
    env.insert("QT_STYLE_OVERRIDE", "windows");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", user.filePath("runtime"));
    env.insert("ZOV_CONFIG_DIR", user.filePath("zov-dirs/config"));
    env.insert("ZOV_WORK_DIR", user.filePath("zov-dirs/work"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=TestEnvironment.IsTheTestsOwn"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_EQ(listing(user.path()), before);
}

} // namespace
} // namespace zov
