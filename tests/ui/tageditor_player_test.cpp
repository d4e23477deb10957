// The tag editor's player controls on the offscreen platform, driving an in-memory player.
#include "platform/mprisplayer.h"
#include "support/audacious.h"
#include "support/fakeplayer.h"
#include "support/oracles.h"
#include "support/privatebus.h"
#include "ui/tageditorfixture.h"

#include <QStandardPaths>

#include <QSlider>
#include <QToolButton>

namespace zov {
namespace {

using test::FakePlayer;

// A player that forwards to a FakePlayer and tells when it is stopped.
class StopWatch final : public Player {
public:
    explicit StopWatch(FakePlayer &fake) : m_fake(fake) {}
    std::function<void()> onStop;

    bool isRunning() override { return m_fake.isRunning(); }
    void addFile(const QString &path) override { m_fake.addFile(path); }
    void clearPlaylist() override { m_fake.clearPlaylist(); }
    void playFromStart() override { m_fake.playFromStart(); }
    int playState() override { return m_fake.playState(); }
    qint64 positionMs() override { return m_fake.positionMs(); }
    int lengthSeconds() override { return m_fake.lengthSeconds(); }
    void jumpTo(qint64 ms) override { m_fake.jumpTo(ms); }
    void play() override { m_fake.play(); }
    void pauseResume() override { m_fake.pauseResume(); }
    void stop() override
    {
        if (onStop) {
            onStop();
        }
        m_fake.stop();
    }
    void next() override { m_fake.next(); }
    QString currentFile() override { return m_fake.currentFile(); }

private:
    FakePlayer &m_fake;
};

class TagEditorPlayerTest : public TagEditorTest {
protected:
    void SetUp() override
    {
        TagEditorTest::SetUp();
        song = file("Nordlicht - Gold.mp3", songWith(tag("Gold")));
        dialog.setPlayerHooks(hooks());
    }
    EditorPlayerHooks hooks()
    {
        return {[this] { return &watch; },
                [this](const std::function<void(bool)> &done) {
                    ++starts;
                    fake.setRunning(true);
                    done(true);
                },
                [this](bool pauseButton) { pauseShown += pauseButton; },
                [this](bool on) { playingMarks += on; }};
    }
    // The player plays the song, 200 seconds long, at five seconds.
    void playing()
    {
        fake.setPlaylist({song});
        fake.setCurrentFile(song);
        fake.setPlayState(1);
        fake.setLengthSeconds(200);
        fake.setPositionMs(5000);
    }
    QToolButton *button(const char *name) { return widget<QToolButton>(name); }
    QSlider *bar() { return widget<QSlider>("positionBar"); }
    QLabel *timeLabel() { return widget<QLabel>("timeLabel"); }
    bool timeGrey() { return timeLabel()->palette().color(QPalette::WindowText) == Qt::gray; }
    // The dialog is active: its activation, which resets the bar and the label, is behind us.
    void active()
    {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    bool waitForCall(const QString &call)
    {
        return QTest::qWaitFor([&] { return fake.calls().contains(call); });
    }

    FakePlayer fake;
    StopWatch watch{fake};
    QString song;
    int starts = 0;
    QList<bool> pauseShown, playingMarks;
};

TEST_F(TagEditorPlayerTest, TheBarSeeksHalfASecondLaterAndShowsTheTarget)
{
    playing();
    steps.push_back([this](TagEditorDialog &) {
        active();
        EXPECT_TRUE(bar()->isEnabled());
        EXPECT_EQ(bar()->focusPolicy(), Qt::NoFocus); // no tab stop
        EXPECT_EQ(bar()->maximum(), 50);
        auto *timer = widget<QTimer>("playerTimer");
        fake.clearCalls();
        bar()->setValue(25);
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 500);
        EXPECT_FALSE(fake.commands().contains("jump 100000")); // not before the tick
        EXPECT_TRUE(waitForCall("jump 100000")) << fake.calls().join(", ").toStdString();
        EXPECT_EQ(timeLabel()->text(), "1:40/3:20");
        EXPECT_EQ(fake.commands().filter("jump").size(), 1);
        click("exitButton");
    });
    dialog.walk({song});
    EXPECT_FALSE(widget<QTimer>("playerTimer")->isActive()); // the dialog is closed
}

TEST_F(TagEditorPlayerTest, HelpEndsTheUsersTurnUntilTheNextKeyPress)
{
    playing();
    steps.push_back([this](TagEditorDialog &) {
        active();
        auto *timer = widget<QTimer>("playerTimer");
        // Pressed, then released beside the button: the turn ends, no help window opens.
        QAbstractButton *help = widget<QAbstractButton>("helpButton");
        QTest::mousePress(help, Qt::LeftButton);
        QTest::mouseRelease(help, Qt::LeftButton, {}, QPoint(-20, -20));
        bar()->setValue(25);
        EXPECT_FALSE(timer->isActive() && timer->interval() == 500) << "a seek was planned";
        QTest::keyClick(field("titleField"), Qt::Key_End);
        bar()->setValue(30);
        EXPECT_EQ(timer->interval(), 500);
        EXPECT_TRUE(waitForCall("jump 120000"));
        EXPECT_EQ(fake.commands().filter("jump").size(), 1);
        click("exitButton");
    });
    dialog.walk({song});
}

TEST_F(TagEditorPlayerTest, AltWithTheCursorKeysWorksOnEveryControl)
{
    playing();
    steps.push_back([this](TagEditorDialog &) {
        active();
        bar()->setValue(50);
        const char *const controls[] = {"titleField", "genreList", "trackField", "saveButton",
                                        "editorPlayButton"};
        int expected = 50;
        for (const char *name : controls) {
            SCOPED_TRACE(name);
            QTest::keyClick(widget<QWidget>(name), Qt::Key_Left, Qt::AltModifier);
            EXPECT_EQ(bar()->value(), --expected);
        }
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(widget<QWidget>("albumField"), Qt::Key_Right, Qt::AltModifier);
        }
        EXPECT_EQ(bar()->value(), 50); // at the end it stays there
        EXPECT_TRUE(waitForCall("jump 200000"));

        // Alt+Down in the genre list pauses instead of opening the list.
        QTest::keyClick(widget<QWidget>("genreList"), Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(fake.commands().filter("pauseResume").size(), 1);
        EXPECT_TRUE(button("editorPauseButton")->isHidden());
        EXPECT_FALSE(button("editorResumeButton")->isHidden());
        // Alt+Up stops.
        QTest::keyClick(widget<QWidget>("commentField"), Qt::Key_Up, Qt::AltModifier);
        EXPECT_EQ(fake.commands().constLast(), "stop");
        EXPECT_EQ(bar()->value(), 0);
        EXPECT_TRUE(text("titleField") == "Gold" && text("albumField") == "Gold");
        click("exitButton");
    });
    dialog.walk({song});
}

TEST_F(TagEditorPlayerTest, PlayStartsAPlayerThatIsNotRunningAndPlaysFromAClearedPlaylist)
{
    fake.setRunning(false);
    fake.setPlaylist({dir.filePath("restored from last time.mp3")});
    steps.push_back([this](TagEditorDialog &) {
        fake.clearCalls();
        click("editorPlayButton");
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(fake.commands().mid(0, 3),
                  (QStringList{"clear", "add " + song, "playFromStart"}));
        EXPECT_EQ(fake.playlist(), QStringList{song});
        EXPECT_EQ(fake.playState(), 1);
        EXPECT_EQ(playingMarks, QList<bool>{true});
        EXPECT_FALSE(button("editorPauseButton")->isHidden());
        EXPECT_TRUE(timeLabel()->isEnabled());
        EXPECT_FALSE(timeGrey());
        click("exitButton");
    });
    dialog.walk({song});
}

TEST_F(TagEditorPlayerTest, PauseSwapsTheButtonsAndStopShowsZeroOverTheLengthInGrey)
{
    playing();
    steps.push_back([this](TagEditorDialog &) {
        click("editorPlayButton");
        EXPECT_TRUE(waitForCall("lengthSeconds")); // a tick has read the track
        click("editorPauseButton");
        EXPECT_TRUE(button("editorPauseButton")->isHidden());
        EXPECT_FALSE(button("editorResumeButton")->isHidden());
        EXPECT_TRUE(timeGrey());
        click("editorResumeButton");
        EXPECT_FALSE(button("editorPauseButton")->isHidden());
        EXPECT_TRUE(button("editorResumeButton")->isHidden());
        EXPECT_FALSE(timeGrey());
        EXPECT_EQ(pauseShown, (QList<bool>{false, true})); // the main window's buttons too
        EXPECT_EQ(fake.commands().filter("pauseResume").size(), 2);

        click("editorStopButton");
        EXPECT_EQ(fake.commands().constLast(), "stop");
        EXPECT_EQ(timeLabel()->text(), "0:00/3:20");
        EXPECT_TRUE(timeGrey());
        EXPECT_EQ(bar()->value(), 0);
        EXPECT_FALSE(widget<QTimer>("playerTimer")->isActive());
        EXPECT_EQ(playingMarks, (QList<bool>{true, false}));
        click("exitButton");
    });
    dialog.walk({song});
}

TEST_F(TagEditorPlayerTest, TheSaveNameButtonStopsThePlayerBeforeTheRename)
{
    playing();
    bool heldAtStop = false;
    watch.onStop = [&] { heldAtStop = QFile::exists(song); };
    const QString renamed = dir.filePath("Gold.mp3");
    steps.push_back([&](TagEditorDialog &) {
        field("nameField")->setText("Gold");
        click("saveNameButton");
        EXPECT_TRUE(heldAtStop) << "stopped after the rename";
        EXPECT_FALSE(QFile::exists(song));
        EXPECT_TRUE(QFile::exists(renamed));
        // Play plays the file under its new name.
        fake.clearCalls();
        click("editorPlayButton");
        EXPECT_TRUE(fake.commands().contains("add " + renamed));
        click("exitButton");
    });
    dialog.walk({song});
    EXPECT_EQ(dialog.currentPath(), renamed);
}

TEST_F(TagEditorPlayerTest, WithoutAPlayerTheControlsAreDisabledAndKeysSendNothing)
{
    NoPlayer none;
    const struct Case {
        const char *name;
        EditorPlayerHooks hooks;
    } cases[] = {
        {"no hooks", {}},
        {"no player program", {[&none] { return &none; }, [this](const std::function<void(bool)> &done) { done(++starts > 0); }, {}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialog.setPlayerHooks(c.hooks);
        steps.push_back([this](TagEditorDialog &) {
            for (const char *name : {"editorPlayButton", "editorStopButton", "editorPauseButton",
                                     "editorResumeButton"}) {
                EXPECT_FALSE(button(name)->isEnabled()) << name;
            }
            EXPECT_FALSE(bar()->isEnabled());
            QTest::keyClick(widget<QWidget>("titleField"), Qt::Key_Right, Qt::AltModifier);
            QTest::keyClick(widget<QWidget>("titleField"), Qt::Key_Down, Qt::AltModifier);
            EXPECT_EQ(bar()->value(), 0);
            EXPECT_FALSE(widget<QTimer>("playerTimer")->isActive());
            click("exitButton");
        });
        dialog.walk({song});
    }
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(fake.calls().isEmpty());

    // Hooks handed over later enable the controls at once.
    dialog.setPlayerHooks(hooks());
    EXPECT_TRUE(button("editorPlayButton")->isEnabled());
}

TEST_F(TagEditorPlayerTest, LeavingTheDialogShowsThePlayersStateAndReturningRefreshes)
{
    playing();
    steps.push_back([this](TagEditorDialog &) {
        active();
        click("editorPlayButton");
        fake.setPositionMs(5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return timeLabel()->text() == "0:05/3:20"; }));
        fake.setPlayState(3); // paused in the player's own window
        // Another window takes the focus (as the window system tells a dialog).
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&dialog, &deactivate);
        EXPECT_FALSE(timeLabel()->isEnabled());
        EXPECT_EQ(bar()->value(), 0);
        EXPECT_FALSE(button("editorResumeButton")->isHidden());
        fake.setPlayState(1);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&dialog, &activate);
        EXPECT_TRUE(widget<QTimer>("playerTimer")->isActive());
        EXPECT_TRUE(timeLabel()->text().isEmpty()); // until the first tick
        click("exitButton");
    });
    dialog.walk({song});
}

TEST_F(TagEditorPlayerTest, PlaysAndSeeksInAudacious)
{
    ZOV_REQUIRE_TOOL("audacious");
    test::PrivateBus bus;
    ZOV_REQUIRE_PRIVATE_BUS(bus);
    // 1200 frames of 1152 samples at 44.1 kHz: 31 seconds.
    const QString longSong = file("long.mp3", test::audioFrames(1200) + test::rawTag(tag("Long")));
    test::Audacious audacious(bus, dir.filePath("home"));
    MprisPlayer player(QStandardPaths::findExecutable("audacious"), bus.connection());
    QString error;
    dialog.setPlayerHooks(
        {[&player] { return &player; }, [&](const std::function<void(bool)> &done) { done(audacious.start(&error)); }, {}, {}});
    constexpr int kWaitMs = 20000;
    steps.push_back([&](TagEditorDialog &) {
        active();
        click("editorPlayButton"); // no player runs yet: it is started
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return player.playState() == 1 && player.currentFile() == longSong; }, kWaitMs))
            << audacious.log().toStdString();
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return timeLabel()->text().endsWith("/0:31"); }, kWaitMs));
        bar()->setValue(40); // 24.8 seconds
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.positionMs() >= 24800; }, kWaitMs))
            << "at " << player.positionMs() << " ms";
        click("editorStopButton");
        EXPECT_TRUE(QTest::qWaitFor([&] { return player.playState() == 0; }, kWaitMs));
        click("exitButton");
    });
    dialog.walk({longSong});
}

TEST_F(TagEditorPlayerTest, ToolTipsAndAccessibleNamesInGerman)
{
    setLanguage(Language::German);
    steps.push_back([this](TagEditorDialog &) {
        const std::pair<const char *, const char *> tips[] = {{"editorPlayButton", "Abspielen"},
                                                              {"editorStopButton", "Stopp"},
                                                              {"editorPauseButton", "Pause"},
                                                              {"editorResumeButton", "Fortsetzen"}};
        for (const auto &[name, tip] : tips) {
            EXPECT_EQ(button(name)->toolTip(), tip) << name;
            EXPECT_EQ(button(name)->accessibleName(), tip) << name;
        }
        EXPECT_EQ(bar()->accessibleName(), "Position");
        EXPECT_EQ(timeLabel()->accessibleName(), "Spielzeit");
        click("exitButton");
    });
    dialog.walk({song});
}

} // namespace
} // namespace zov
