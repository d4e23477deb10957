// The main window's player commands with a real Audacious that the window starts itself, as
// it starts any configured player: the program alone, no arguments. Audacious then wants a
// display; it gets a virtual one (Xvfb).
#include "app/playercommands.h"
#include "support/audacious.h"
#include "support/oracles.h"
#include "ui/browserpanel.h"
#include "ui/playerfixture.h"
#include "ui/windowfixture.h"

#include <QDBusConnectionInterface>
#include <QListView>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <csignal>

namespace zov {
namespace {

using test::PlayerProbe;
using test::waitUntil;

const QString kAudaciousMpris = QStringLiteral("org.mpris.MediaPlayer2.audacious");

// A virtual X display for the programs the test starts.
class VirtualDisplay {
public:
    VirtualDisplay()
    {
        m_server.start(QStandardPaths::findExecutable("Xvfb"),
                       {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        QByteArray out;
        const QDeadlineTimer deadline(20000);
        while (!out.contains('\n') && !deadline.hasExpired() &&
               m_server.state() != QProcess::NotRunning) {
            m_server.waitForReadyRead(100);
            out += m_server.readAllStandardOutput();
        }
        if (out.contains('\n')) {
            m_display = ":" + QString::fromLatin1(out.trimmed());
        }
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    const QString &display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

QDBusMessage callAudacious(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        "org.atheme.audacious", "/org/atheme/audacious", "org.atheme.audacious", method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

int playlistLength()
{
    return callAudacious("Length").arguments().value(0).toInt();
}

// Ends the Audacious that the window started (it is no child of the test).
void quitAudacious()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const uint pid = bus.interface()->servicePid(kAudaciousMpris).value();
    callAudacious("Quit");
    if (pid > 0 && !waitUntil([pid] { return ::kill(pid_t(pid), 0) != 0; }, 10000)) {
        ::kill(pid_t(pid), SIGKILL);
    }
}

TEST_F(MainWindowTest, PlayStartsAudaciousWhichPlaysNextAndStops)
{
    ZOV_REQUIRE_TOOL("audacious");
    ZOV_REQUIRE_TOOL("Xvfb");
    VirtualDisplay display;
    if (display.display().isEmpty()) {
        ZOV_SKIP_OR_FAIL_IN_CI("Xvfb gave no display");
    }
    const QString home = qEnvironmentVariable("HOME");
    // Sound goes nowhere: SDL's dummy driver, and no sound server to find on the way.
    qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + home + "/no-pulse"));
    {
        // Its profile: the SDL output, which Audacious keeps for its next start.
        test::Audacious once(QDBusConnection::sessionBus(),
                             QProcessEnvironment::systemEnvironment(), home);
        QString error;
        ASSERT_TRUE(once.start(&error)) << error.toStdString();
        // And a playlist, which it brings back when it starts again.
        const QString old = test::writeFile(dir.filePath("old.mp3"), test::taggedSong("Alt", 1200));
        callAudacious("AddUrl", {QUrl::fromLocalFile(old).toString()});
        ASSERT_TRUE(waitUntil([] { return playlistLength() == 1; }));
    }
    PlayerProbe audacious(kAudaciousMpris);
    ASSERT_TRUE(waitUntil([&] { return !audacious.answers(); }));
    qputenv("DISPLAY", display.display().toLatin1());

    const QString a = test::writeFile(music() + "/a.mp3", test::taggedSong("Eins", 1200));
    const QString b = test::writeFile(music() + "/b.mp3", test::taggedSong("Zwei", 1200));
    ZovIni ini(locations().configDir);
    ASSERT_TRUE(ini.create(Language::English, QSize(1024, 768)));
    ASSERT_TRUE(ini.replaceLines({{12, "WinAmp=" + QStandardPaths::findExecutable("audacious")}}));
    Zov zov(locations(), music());
    zov.window.show();
    zov.window.playerCommands().setStartTimeout(20000); // a slow machine's first start
    find<BrowserPanel>(zov.window, "browserPanel")->selectAll();
    auto *play = find<QToolButton>(zov.window, "playButton");
    ASSERT_TRUE(play->isEnabled());
    QTest::mouseClick(play, Qt::LeftButton);
    const auto quit = qScopeGuard(quitAudacious);
    // The command answers from the event loop.
    ASSERT_TRUE(waitUntil([&] { return !zov.window.playerCommands().busy(); }, 30000));
    ASSERT_TRUE(audacious.answers());
    const auto shows = [&](const QString &status, const QString &file) {
        return waitUntil(
            [&] { return audacious.status() == status && audacious.currentFile() == file; });
    };
    // Its last playlist, which it brought back, is gone: the first file plays.
    EXPECT_EQ(playlistLength(), 2);
    EXPECT_TRUE(shows("Playing", a))
        << (audacious.status() + " " + audacious.currentFile()).toStdString();

    QTimer::singleShot(10, [&zov] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // The item is enabled on the player's answer: once a question asked after the
            // menu's own is answered, so is the menu's.
            bool answered = false;
            zov.session.player().request({}, PlayerQuery::Running, menu,
                                         [&answered](const PlayerAnswer &) { answered = true; });
            EXPECT_TRUE(waitUntil([&answered] { return answered; }));
            for (QAction *item : menu->actions()) {
                if (item->objectName() == "nextSongAction" && item->isEnabled()) {
                    item->trigger();
                }
            }
            menu->close();
        }
    });
    emit find<QListView>(zov.window, "fileList")->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(shows("Playing", b))
        << (audacious.status() + " " + audacious.currentFile()).toStdString();

    QTest::mouseClick(find<QToolButton>(zov.window, "stopButton"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return audacious.status() == "Stopped"; }))
        << audacious.status().toStdString();
}

} // namespace
} // namespace zov
