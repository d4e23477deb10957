// The main window's player commands against the fake MPRIS player on the test's own bus: the
// buttons, the file menu's items, Alt with a click in the file list, and a player that ZOV
// has to start.
#include "app/playercommands.h"
#include "ui/browserpanel.h"
#include "support/playerhang.h"
#include "ui/playerfixture.h"
#include "ui/windowfixture.h"

#include <QAction>
#include <QDBusConnection>
#include <QFileInfo>
#include <QListView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Readable QStrings in the failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zov {
namespace {

using test::FakePlayerProgram;
using test::waitUntil;

// Runs `act` on the file menu once it is open; `act` closes it or chooses an item.
void whenFileMenuOpens(const std::function<void(QMenu *)> &act)
{
    QTimer::singleShot(10, [act] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            whenFileMenuOpens(act);
            return;
        }
        act(menu);
    });
}

QAction *item(QMenu *menu, const QString &name)
{
    for (QAction *a : menu->actions()) {
        if (a->objectName() == name || a->text() == name) {
            return a;
        }
    }
    ADD_FAILURE() << "no item " << name.toStdString();
    return nullptr;
}

class PlayerWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QDir().mkpath(dir.filePath("bin"));
        for (const char *title : {"Eins", "Zwei", "Drei"}) {
            const QString name = QString::fromLatin1(title).toLower() + ".mp3";
            songs << test::writeFile(music() + "/" + name, song(title));
        }
        std::sort(songs.begin(), songs.end()); // the list's order: drei, eins, zwei
    }
    // The window on music(), with a configured player (started when `running`).
    void open(bool running = true)
    {
        ASSERT_TRUE(player.configure(locations().configDir));
        if (running) {
            ASSERT_TRUE(player.start());
        }
        zov = std::make_unique<Zov>(locations(), music());
        zov->window.show();
        browser = find<BrowserPanel>(zov->window, "browserPanel");
        list = find<QListView>(zov->window, "fileList");
    }
    QToolButton *button(const char *name) { return find<QToolButton>(zov->window, name); }
    // The player's commands answer from the event loop: waits until every command given has
    // run.
    void settle()
    {
        ASSERT_TRUE(waitUntil([this] { return !zov->window.playerCommands().busy(); }));
    }
    void click(const char *name)
    {
        QToolButton *b = button(name);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    // Chooses an item of the file list's menu.
    void choose(const QString &name)
    {
        whenFileMenuOpens([name](QMenu *menu) {
            QAction *a = item(menu, name);
            // "Next song" and "Stop playing" are enabled once the player has answered, while
            // the menu is open; a menu left open would hold the test up for good.
            const bool enabled = a && waitUntil([a] { return a->isEnabled(); });
            if (!enabled) {
                menu->close();
            }
            ASSERT_TRUE(enabled) << name.toStdString();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        });
        emit list->customContextMenuRequested(QPoint(5, 5));
        settle();
    }
    QPoint row(int r) const { return list->visualRect(list->model()->index(r, 0)).center(); }
    QString playlistCopy() const { return dir.filePath("work/wpl.zov"); }
    QStringList copyLines() const
    {
        return QString::fromUtf8(test::readFile(playlistCopy())).split('\n', Qt::SkipEmptyParts);
    }

    FakePlayerProgram player{dir.filePath("bin")};
    std::unique_ptr<Zov> zov;
    BrowserPanel *browser = nullptr;
    QListView *list = nullptr;
    QStringList songs;
};

TEST_F(PlayerWindowTest, PlayClearsThePlaylistAddsTheSelectionInOrderAndStartsTheFirst)
{
    open();
    player.addDirectly(dir.filePath("old.mp3")); // what the player had before
    EXPECT_FALSE(button("pauseButton")->isEnabled());
    browser->selectAll();
    click("playButton");
    EXPECT_EQ(player.playlist(), songs);
    EXPECT_EQ(player.status(), "Playing");
    EXPECT_EQ(player.currentFile(), songs[0]);
    EXPECT_EQ(copyLines(), (QStringList{" " + songs[0], " " + songs[1], " " + songs[2]}));
    EXPECT_TRUE(zov->window.playerCommands().playingMark());
    for (const char *name : {"pauseButton", "stopButton"}) {
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    }
    // While the mark is set, a selection that goes leaves pause and stop alone.
    browser->deselectAll();
    EXPECT_FALSE(button("playButton")->isEnabled());
    EXPECT_TRUE(button("pauseButton")->isEnabled());
    EXPECT_TRUE(button("stopButton")->isEnabled());
}

TEST_F(PlayerWindowTest, AddAppendsWithoutPlayingAndMakesThePlaylistCopy)
{
    open();
    ASSERT_FALSE(QFile::exists(playlistCopy()));
    browser->selectRows({1});
    choose("addToPlaylistAction");
    EXPECT_EQ(player.playlist(), QStringList{songs[1]});
    EXPECT_EQ(copyLines(), QStringList{" " + songs[1]});
    browser->deselectAll();
    browser->selectRows({0, 2});
    choose("addToPlaylistAction");
    EXPECT_EQ(player.playlist(), (QStringList{songs[1], songs[0], songs[2]}));
    EXPECT_EQ(copyLines(), (QStringList{" " + songs[1], " " + songs[0], " " + songs[2]}));
    EXPECT_EQ(player.status(), "Stopped");
}

TEST_F(PlayerWindowTest, PauseResumeNextAndStopReachThePlayer)
{
    open();
    // Alt with a left click plays what it selects.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::AltModifier, row(0));
    settle();
    ASSERT_EQ(player.currentFile(), songs[0]);
    browser->selectAll();
    click("playButton");
    ASSERT_EQ(player.status(), "Playing");

    click("pauseButton");
    EXPECT_EQ(player.status(), "Paused");
    EXPECT_TRUE(button("pauseButton")->isHidden());
    click("resumeButton");
    EXPECT_EQ(player.status(), "Playing");
    EXPECT_TRUE(button("resumeButton")->isHidden());

    choose("nextSongAction");
    EXPECT_EQ(player.currentFile(), songs[1]);

    // Alt with a right click stops, and no menu opens.
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::AltModifier, row(1));
    settle();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(player.status(), "Stopped");
    EXPECT_FALSE(QFile::exists(playlistCopy()));
    EXPECT_FALSE(zov->window.playerCommands().playingMark());
    for (const char *name : {"pauseButton", "stopButton"}) {
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
}

TEST_F(PlayerWindowTest, TheFourItemsFollowTheConfiguredPlayer)
{
    struct Case {
        const char *what;
        bool configured;
        bool running;
        QList<bool> enabled; // play, add, next, stop
    };
    const QList<Case> cases = {
        {"no player configured", false, false, {false, false, false, false}},
        {"configured, not running", true, false, {true, true, false, false}},
        {"configured and running", true, true, {true, true, true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZovIni ini(locations().configDir);
        if (c.configured) {
            ASSERT_TRUE(player.configure(locations().configDir));
            if (c.running) {
                ASSERT_TRUE(player.start());
            }
        } else {
            ASSERT_TRUE(ini.exists() || ini.create(Language::English, QSize(1024, 768)));
            ASSERT_TRUE(ini.replaceLines({{12, "WinAmp=."}}));
        }
        Zov z(locations(), music());
        z.window.show();
        for (const char *name : {"playButton", "stopButton"}) {
            EXPECT_EQ(find<QToolButton>(z.window, name)->isVisible(), c.configured) << name;
        }
        find<BrowserPanel>(z.window, "browserPanel")->selectAll();
        QList<bool> enabled;
        whenFileMenuOpens([&enabled, &z](QMenu *menu) {
            // The items follow the player's answer: once a question asked after the menu's
            // own is answered, so is the menu's (the player answers in order).
            bool answered = false;
            z.session.player().request({}, PlayerQuery::Running, menu,
                                       [&answered](const PlayerAnswer &) { answered = true; });
            EXPECT_TRUE(waitUntil([&answered] { return answered; }));
            for (const char *name :
                 {"playAction", "addToPlaylistAction", "nextSongAction", "stopPlayingAction"}) {
                QAction *a = item(menu, QLatin1String(name));
                enabled << (a && a->isEnabled());
            }
            menu->close();
        });
        emit find<QListView>(z.window, "fileList")->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(PlayerWindowTest, RenamingThePlayingFileResumesItOneSecondAfterItsPosition)
{
    open();
    browser->selectAll();
    click("playButton");
    choose("nextSongAction"); // the second file: eins.mp3
    ASSERT_EQ(player.currentFile(), songs[1]);
    player.call(test::PlayerProbe::kPlayer, "Seek", {qlonglong(7'000'000)});
    ASSERT_EQ(player.positionMs(), 7000);

    browser->deselectAll();
    browser->selectRows({1});
    choose("ID3Tag -> filename");
    const QString renamed = music() + "/Nordlicht - Gold - Eins.mp3";
    ASSERT_TRUE(QFile::exists(renamed)) << files().join(", ").toStdString();
    EXPECT_EQ(player.playlist(), (QStringList{songs[0], renamed, songs[2]}));
    EXPECT_EQ(player.currentFile(), renamed);
    EXPECT_EQ(player.status(), "Playing");
    EXPECT_EQ(player.positionMs(), 8000);
    EXPECT_EQ(copyLines(), (QStringList{" " + songs[0], " " + renamed, " " + songs[2]}));
}

TEST_F(PlayerWindowTest, PlayWithNoPlayerRunningStartsTheProgramAndPlays)
{
    open(false);
    ASSERT_FALSE(player.answers());
    browser->selectAll();
    click("playButton");
    ASSERT_TRUE(player.answers());
    EXPECT_EQ(player.playlist(), songs);
    EXPECT_EQ(player.status(), "Playing");
    EXPECT_EQ(player.currentFile(), songs[0]);
}

TEST_F(PlayerWindowTest, AProgramWhoseServiceNeverAnswersIsToldOnce)
{
    FakePlayerProgram silent(dir.filePath("bin"), "exec sleep 60");
    open(false);
    zov->window.playerCommands().setStartTimeout(300);
    browser->selectAll();
    QStringList shown;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&shown] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                shown << box->text();
                box->accept();
            }
        }
    });
    boxes.start(5);
    click("playButton");
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].startsWith("The player does not answer.")) << shown[0].toStdString();
    EXPECT_FALSE(QFile::exists(playlistCopy()));
    EXPECT_FALSE(zov->window.playerCommands().playingMark());
    EXPECT_FALSE(button("pauseButton")->isEnabled());
}

TEST_F(PlayerWindowTest, WinAmpPathSavesTheChosenProgramAndShowsTheButtons)
{
    ZovIni ini(locations().configDir);
    ASSERT_TRUE(ini.create(Language::English, QSize(1024, 768)));
    zov = std::make_unique<Zov>(locations(), music());
    zov->window.show();
    auto *pathAction = find<QAction>(zov->window, "playerPathAction");
    EXPECT_FALSE(pathAction->isChecked());
    EXPECT_TRUE(button("playButton")->isHidden());
    bool saved = false;
    whenShown("pathDialog", [this, &saved](QWidget *dialog) {
        auto *directories = dialog->findChild<QListWidget *>("pathDirectories");
        // From the root (no player yet) down to the player's directory.
        for (const QString &level : dir.filePath("bin").split('/', Qt::SkipEmptyParts)) {
            const QList<QListWidgetItem *> found = directories->findItems(level, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << level.toStdString();
            emit directories->itemActivated(found.first());
        }
        // The player is the program the user picks there.
        auto *files = dialog->findChild<QListWidget *>("pathFiles");
        const QList<QListWidgetItem *> program =
            files->findItems(QFileInfo(player.program()).fileName(), Qt::MatchExactly);
        ASSERT_EQ(program.size(), 1);
        files->setCurrentItem(program.first());
        auto *save = dialog->findChild<QPushButton *>("pathSave");
        saved = save->isEnabled();
        QTest::mouseClick(save, Qt::LeftButton);
        if (dialog->isVisible()) {
            dialog->close();
        }
    });
    pathAction->trigger();
    ASSERT_TRUE(saved);
    EXPECT_EQ(ini.readLines().value(11), "WinAmp=" + player.program());
    EXPECT_TRUE(pathAction->isChecked());
    EXPECT_TRUE(zov->session.playerConfigured());
    EXPECT_FALSE(button("playButton")->isHidden());
    EXPECT_FALSE(button("stopButton")->isHidden());
    // The player it names is the one the commands reach.
    browser = find<BrowserPanel>(zov->window, "browserPanel");
    browser->selectAll();
    click("playButton");
    EXPECT_EQ(player.currentFile(), songs[0]);
}

// The tag editor plays through the window's player, with no player running yet, and shares
// the marks: paused in the editor, the window shows resume; playing when the editor closes,
// the window's pause and stop work on it.
TEST_F(PlayerWindowTest, TheTagEditorPlaysThroughTheWindowsPlayerAndSharesItsMarks)
{
    open(false);
    browser->selectRows({1});
    bool resumeShownInWindow = false;
    whenShown("tagEditorDialog", [&](QWidget *editor) {
        // The editor's commands answer from the event loop: each is waited for.
        QTest::mouseClick(find<QToolButton>(*editor, "editorPlayButton"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return player.status() == "Playing"; }));
        QTest::mouseClick(find<QToolButton>(*editor, "editorPauseButton"), Qt::LeftButton);
        resumeShownInWindow = waitUntil([this] {
            return button("pauseButton")->isHidden() && !button("resumeButton")->isHidden();
        });
        QTest::mouseClick(find<QToolButton>(*editor, "editorResumeButton"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return button("resumeButton")->isHidden(); }));
        QTest::mouseClick(find<QPushButton>(*editor, "exitButton"), Qt::LeftButton);
    });
    emit browser->editTagsRequested(); // not a click: the editor's clicks would run inside it
    settle();
    ASSERT_TRUE(player.answers());
    EXPECT_TRUE(resumeShownInWindow);
    EXPECT_EQ(player.playlist(), QStringList{songs[1]});
    EXPECT_EQ(player.currentFile(), songs[1]);
    EXPECT_EQ(player.status(), "Playing");
    EXPECT_TRUE(zov->window.playerCommands().playingMark());
    click("pauseButton");
    EXPECT_EQ(player.status(), "Paused");
    click("stopButton");
    EXPECT_EQ(player.status(), "Stopped");
}

// The window does not wait on a player that hangs: a zero timer posted right after the click
// on play runs while the command still waits for the player's answer. Once the player answers,
// the command goes on and plays.
TEST_F(PlayerWindowTest, TheWindowRunsOnWhileThePlayerHangs)
{
    open();
    browser->selectAll();
    test::PlayerHang hang(QDBusConnection::sessionBus(), player.service());
    ASSERT_TRUE(hang.hangs());
    EXPECT_EQ(hang.pid(), player.pid());
    QTest::mouseClick(button("playButton"), Qt::LeftButton);
    bool ran = false;
    bool busy = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        busy = zov->window.playerCommands().busy();
        hang.resume(); // well within the call's timeout
    });
    ASSERT_TRUE(waitUntil([&] { return ran; }));
    EXPECT_TRUE(busy) << "the command did not wait for the player";
    settle();
    EXPECT_EQ(player.playlist(), songs);
    EXPECT_EQ(player.status(), "Playing");
    EXPECT_EQ(player.currentFile(), songs[0]);
}

// A command to a player that hangs ends, once its call has timed out, as with a player that is
// not running, and the window handles its events meanwhile: the pause button stays as it was.
TEST_F(PlayerWindowTest, ACommandToAPlayerThatHangsEndsAsWithNoPlayerRunning)
{
    open();
    browser->selectAll();
    click("playButton");
    ASSERT_EQ(player.status(), "Playing");
    std::unique_ptr<test::PlayerHang> hang;
    const struct Case {
        const char *name;
        std::function<void()> makeItSo;
    } cases[] = {
        {"hangs",
         [&] {
             hang = std::make_unique<test::PlayerHang>(QDBusConnection::sessionBus(),
                                                       player.service());
             ASSERT_TRUE(hang->hangs());
         }},
        {"not running",
         [&] {
             hang.reset();
             player.end();
             ASSERT_TRUE(waitUntil([&] { return !player.answers(); }));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.makeItSo();
        ASSERT_TRUE(button("pauseButton")->isEnabled());
        QTest::mouseClick(button("pauseButton"), Qt::LeftButton);
        int ticksWhileBusy = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            ticksWhileBusy += zov->window.playerCommands().busy() ? 1 : 0;
        });
        ticker.start(0);
        settle();
        ticker.stop();
        EXPECT_FALSE(button("pauseButton")->isHidden());
        EXPECT_TRUE(button("resumeButton")->isHidden());
        EXPECT_TRUE(zov->window.playerCommands().pauseShown());
        if (hang) {
            EXPECT_GT(ticksWhileBusy, 0) << "the window waited for the player";
            EXPECT_TRUE(hang->hangs()) << "the command ended before the player answered";
        }
    }
}

// The tag editor closed while the player has not answered its stop: the answer, once the
// player wakes up, changes nothing, also when the window has gone meanwhile (then the stop,
// which waited for its turn, is not sent at all). The rename that was to follow the stop is
// not done for a dialog that has closed.
TEST_F(PlayerWindowTest, ClosingTheTagEditorWhileThePlayerHangsLeavesNothingBehind)
{
    for (const bool windowGoes : {false, true}) {
        SCOPED_TRACE(windowGoes ? "the window goes" : "the window stays");
        open(!player.answers()); // the player of the case before plays on
        browser->selectRows({1});
        std::unique_ptr<test::PlayerHang> hang;
        whenShown("tagEditorDialog", [&](QWidget *editor) {
            QTest::mouseClick(find<QToolButton>(*editor, "editorPlayButton"), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([this] { return player.status() == "Playing"; }));
            hang = std::make_unique<test::PlayerHang>(QDBusConnection::sessionBus(),
                                                      player.service());
            ASSERT_TRUE(hang->hangs());
            find<QLineEdit>(*editor, "nameField")->setText("Umbenannt");
            QTest::mouseClick(find<QToolButton>(*editor, "saveNameButton"), Qt::LeftButton);
            QTest::mouseClick(find<QPushButton>(*editor, "exitButton"), Qt::LeftButton);
        });
        emit browser->editTagsRequested();
        ASSERT_TRUE(hang && hang->hangs()) << "the stop was answered before the dialog closed";
        if (windowGoes) {
            zov.reset();
        }
        hang->resume();
        if (windowGoes) {
            // The stop waited behind the timer's question, and went with the window's player
            // object unsent. The fake answers in order: the late answer to that question has
            // reached the test's connection by the time this one is answered.
            EXPECT_EQ(player.status(), "Playing");
        } else {
            ASSERT_TRUE(waitUntil([this] { return player.status() == "Stopped"; }));
            // The player answers in order: once a request made now is answered, so is the stop.
            bool answered = false;
            QObject context;
            zov->session.player().request({}, PlayerQuery::Running, &context,
                                          [&answered](const PlayerAnswer &) { answered = true; });
            EXPECT_TRUE(waitUntil([&answered] { return answered; }));
        }
        QCoreApplication::processEvents(); // where a late answer, were it looked at, would run
        EXPECT_TRUE(QFile::exists(songs[1]));
        EXPECT_FALSE(QFile::exists(music() + "/Umbenannt.mp3"));
        zov.reset();
    }
}

// Stop in the window, then the tag editor opened and play pressed in it, all given without
// waiting for the player: the player gets them in that order, the editor's play whole (its
// playlist cleared, with the file stopped first, the file added, the first entry played).
TEST_F(PlayerWindowTest, StopThenTheEditorsPlayReachThePlayerInOrder)
{
    open();
    browser->selectRows({1});
    click("playButton");
    ASSERT_EQ(player.status(), "Playing");
    const QStringList before = player.trackIds();
    ASSERT_EQ(before.size(), 1);
    player.takeCalls();

    QTest::mouseClick(button("stopButton"), Qt::LeftButton); // not waited for
    whenShown("tagEditorDialog", [&](QWidget *editor) {
        QTest::mouseClick(find<QToolButton>(*editor, "editorPlayButton"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return player.status() == "Playing"; }));
        QTest::mouseClick(find<QPushButton>(*editor, "exitButton"), Qt::LeftButton);
    });
    emit browser->editTagsRequested();
    settle();
    const QStringList after = player.trackIds();
    ASSERT_EQ(after.size(), 1);
    const QString url = QUrl::fromLocalFile(songs[1]).toString(QUrl::FullyEncoded);
    EXPECT_EQ(player.takeCalls(),
              (QStringList{"Player.Stop", // the window's stop
                           "Player.Stop", "TrackList.RemoveTrack " + before[0], // the clear
                           "TrackList.AddTrack " + url +
                               " /org/mpris/MediaPlayer2/TrackList/NoTrack false",
                           "TrackList.GoTo " + after[0], "Player.Play"}));
    EXPECT_EQ(player.currentFile(), songs[1]);
}

} // namespace
} // namespace zov
