// The tag editor's player controls without widgets: what each command sends the player and
// what the controls show afterwards.
#include "editor/editorplayer.h"
#include "support/fakeplayer.h"

#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

// Readable QStrings in the failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zov {
namespace {

using test::FakePlayer;

const QString kFile = QStringLiteral("/music/Nordlicht - Gold.mp3");

class EditorPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.setFile(kFile);
        editor.setUserDriven(true);
        editor.opened();
    }
    // A player that plays a 200-second track at `positionMs`, its length already read.
    void playing(qint64 positionMs = 5000)
    {
        fake.setPlaylist({kFile});
        fake.setCurrentFile(kFile);
        fake.setPlayState(1);
        fake.setLengthSeconds(200);
        fake.setPositionMs(positionMs);
        editor.tick();
        fake.clearCalls();
    }

    FakePlayer fake;
    int starts = 0;
    bool startWorks = true;
    QList<bool> pauseShown, playingMarks; // as the main window was told
    EditorPlayer editor{EditorPlayerHooks{[this] { return &fake; },
                                          [this](const std::function<void(bool)> &done) {
                                              ++starts;
                                              fake.setRunning(startWorks);
                                              done(startWorks);
                                          },
                                          [this](bool shown) { pauseShown += shown; },
                                          [this](bool on) { playingMarks += on; }}};
};

TEST_F(EditorPlayerTest, TickReadsTheTrackAndSetsTheBarAndTheInterval)
{
    const struct Case {
        const char *name;
        bool running;
        int lengthSeconds;
        qint64 positionMs;
        int bar;
        QString time;
        bool timerOn;
        int intervalMs;
    } cases[] = {
        {"playing", true, 200, 65999, 16, "1:05/3:20", true, 1000},
        {"a length of 0 counts as 1 second", true, 0, 1500, 50, "0:01/0:01", true, 1000},
        {"at the start: at once again", true, 200, 0, 0, "", true, 1},
        {"the last second", true, 3599, 3598000, 49, "59:58/59:59", true, 1000},
        {"no player: the timer stops", false, 200, 65000, 0, "", false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePlayer player;
        player.setRunning(c.running);
        player.setPlayState(1);
        player.setLengthSeconds(c.lengthSeconds);
        player.setPositionMs(c.positionMs);
        EditorPlayer e(EditorPlayerHooks{[&player] { return &player; }, {}, {}, {}});
        e.opened();
        e.activated();
        e.tick();
        EXPECT_EQ(player.commands(), QStringList());
        EXPECT_EQ(e.view().bar, c.bar);
        EXPECT_EQ(e.view().time, c.time);
        EXPECT_EQ(e.view().timerOn, c.timerOn);
        EXPECT_EQ(e.view().timerIntervalMs, c.intervalMs);
    }
}

TEST_F(EditorPlayerTest, TheBarSeeksAtTheNextTickAndShowsTheTarget)
{
    playing(5000);
    editor.barMoved(25);
    // Half a second to the seek; meanwhile the label shows the last reported position.
    EXPECT_EQ(editor.pendingSeekMs(), 100000);
    EXPECT_EQ(editor.view().timerIntervalMs, 500);
    EXPECT_TRUE(editor.view().timerOn);
    EXPECT_EQ(editor.view().time, "0:05/3:20");
    EXPECT_EQ(fake.commands(), QStringList());

    editor.tick();
    EXPECT_EQ(fake.commands(), QStringList{"jump 100000"});
    EXPECT_EQ(editor.view().time, "1:40/3:20");
    EXPECT_EQ(editor.view().timerIntervalMs, 1000);
    EXPECT_EQ(editor.pendingSeekMs(), 0);

    // The next tick reads the player again: no second seek.
    fake.clearCalls();
    fake.setPositionMs(101000);
    editor.tick();
    EXPECT_EQ(fake.commands(), QStringList());
    EXPECT_EQ(editor.view().bar, 25);
    EXPECT_EQ(editor.view().time, "1:41/3:20");
}

TEST_F(EditorPlayerTest, TheBarAtZeroSeeksToTheFirstMillisecond)
{
    playing(50000);
    editor.barMoved(0);
    editor.tick();
    EXPECT_EQ(fake.commands(), QStringList{"jump 1"});
    EXPECT_EQ(editor.view().time, "0:00/3:20");
}

TEST_F(EditorPlayerTest, BarChangesCountOnlyWhileTheUserDrives)
{
    playing(5000);
    editor.setUserDriven(false); // "Help" was pressed
    editor.barMoved(25);
    EXPECT_EQ(editor.pendingSeekMs(), 0);
    editor.tick();
    EXPECT_EQ(fake.commands(), QStringList());

    // A pending seek is dropped when the flag goes before the tick.
    editor.setUserDriven(true);
    editor.barMoved(25);
    editor.setUserDriven(false);
    editor.tick();
    EXPECT_EQ(fake.commands(), QStringList());
    EXPECT_EQ(editor.pendingSeekMs(), 0);
}

TEST_F(EditorPlayerTest, TheBarMovedWhileStoppedPlaysTheFileAndSeeksInIt)
{
    fake.setLengthSeconds(200);
    editor.barMoved(10);
    EXPECT_EQ(fake.commands(), (QStringList{"clear", "add " + kFile, "playFromStart"}));
    EXPECT_EQ(playingMarks, QList<bool>{true});
    // The length was not known at the move; the seek takes the one the player reports now.
    fake.clearCalls();
    editor.tick();
    EXPECT_EQ(fake.commands(), QStringList{"jump 40000"});
    EXPECT_EQ(editor.view().time, "0:40/3:20");
}

TEST_F(EditorPlayerTest, AltWithTheCursorKeys)
{
    using Key = EditorPlayer::Key;
    const struct Case {
        const char *name;
        int state; // of the player before the key
        int bar;   // moved there before the key
        Key key;
        QStringList commands;
        int barAfter;
        qint64 pendingSeekMs;
        bool pauseShown;
    } cases[] = {
        {"Right at the end stays at the end", 1, 50, Key::Right, {}, 50, 200000, true},
        {"Right one step on", 1, 24, Key::Right, {}, 25, 100000, true},
        {"Left one step back", 1, 25, Key::Left, {}, 24, 96000, true},
        {"Left at the start stays at the start", 1, 0, Key::Left, {}, 0, 1, true},
        {"Up stops", 1, 30, Key::Up, {"stop"}, 0, 0, true},
        {"Down pauses", 1, 30, Key::Down, {"pauseResume"}, 30, 120000, false},
        {"Down on a stopped player plays the file",
         0,
         -1,
         Key::Down,
         {"pauseResume", "clear", "add " + kFile, "playFromStart"},
         0,
         0,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePlayer player;
        player.setLengthSeconds(200);
        player.setPlayState(c.state);
        if (c.state != 0) {
            player.setPlaylist({kFile});
            player.setCurrentFile(kFile);
        }
        EditorPlayer e(EditorPlayerHooks{[&player] { return &player; }, {}, {}, {}});
        e.setFile(kFile);
        e.setUserDriven(true);
        e.opened();
        e.tick(); // the length
        if (c.bar >= 0) {
            e.barMoved(c.bar);
        }
        player.clearCalls();
        e.key(c.key);
        EXPECT_EQ(player.commands(), c.commands);
        EXPECT_EQ(e.view().bar, c.barAfter);
        EXPECT_EQ(e.pendingSeekMs(), c.pendingSeekMs);
        EXPECT_EQ(e.view().pauseShown, c.pauseShown);
    }
}

TEST_F(EditorPlayerTest, PlayStartsAPlayerThatIsNotRunningAndPlaysFromAClearedPlaylist)
{
    fake.setRunning(false);
    fake.setPlaylist({"/music/restored from last time.mp3"});
    editor.play();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fake.calls(), (QStringList{"isRunning", "clear", "add " + kFile, "playFromStart"}));
    EXPECT_EQ(fake.playlist(), QStringList{kFile});
    EXPECT_EQ(fake.playState(), 1);
    EXPECT_EQ(playingMarks, QList<bool>{true});
    EXPECT_TRUE(editor.view().timerOn);
    EXPECT_TRUE(editor.view().timeEnabled);
    EXPECT_FALSE(editor.view().timeGrey);
    EXPECT_TRUE(editor.view().pauseShown);

    // A running player is not started again.
    fake.clearCalls();
    editor.play();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fake.commands(), (QStringList{"clear", "add " + kFile, "playFromStart"}));
}

TEST_F(EditorPlayerTest, TheDialogLivesOnWhileThePlayerStarts)
{
    fake.setRunning(false);
    int starting = 0;
    EditorPlayer e(EditorPlayerHooks{[this] { return &fake; },
                                     [&](const std::function<void(bool)> &done) {
                                         ++starting;
                                         // The timer ticks and play is pressed again meanwhile.
                                         e.tick();
                                         e.play();
                                         fake.setRunning(true);
                                         done(true);
                                     },
                                     {},
                                     {}});
    e.setFile(kFile);
    e.opened();
    e.play();
    EXPECT_EQ(starting, 1);
    EXPECT_EQ(fake.commands(), (QStringList{"clear", "add " + kFile, "playFromStart"}));
    EXPECT_TRUE(e.view().timerOn);
}

TEST_F(EditorPlayerTest, PlayWithAPlayerThatNeverAnswersSendsNothing)
{
    fake.setRunning(false);
    startWorks = false;
    editor.play();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(fake.commands(), QStringList());
    EXPECT_EQ(playingMarks, (QList<bool>{true, false}));
    EXPECT_FALSE(editor.view().timerOn);
    EXPECT_TRUE(editor.view().timeGrey);
}

TEST_F(EditorPlayerTest, PauseAndResumeSwapTheButtonsHereAndInTheMainWindow)
{
    playing();
    editor.pauseResume();
    EXPECT_EQ(fake.commands(), QStringList{"pauseResume"});
    EXPECT_FALSE(editor.view().pauseShown);
    EXPECT_TRUE(editor.view().timeGrey);
    editor.pauseResume();
    EXPECT_TRUE(editor.view().pauseShown);
    EXPECT_FALSE(editor.view().timeGrey);
    EXPECT_EQ(pauseShown, (QList<bool>{false, true}));

    // A player that reports stopped afterwards swaps nothing.
    fake.stop();
    fake.setPlaylist({});
    editor.pauseResume();
    EXPECT_TRUE(editor.view().pauseShown);
    EXPECT_EQ(pauseShown.size(), 2);
}

TEST_F(EditorPlayerTest, StopShowsZeroOverTheLengthInGrey)
{
    fake.setLengthSeconds(200);
    editor.play();
    editor.tick();
    editor.barMoved(30);
    editor.stop();
    EXPECT_EQ(fake.commands().constLast(), "stop");
    EXPECT_EQ(editor.view().time, "0:00/3:20");
    EXPECT_TRUE(editor.view().timeGrey);
    EXPECT_EQ(editor.view().bar, 0);
    EXPECT_FALSE(editor.view().timerOn);
    EXPECT_EQ(editor.pendingSeekMs(), 0);
    EXPECT_EQ(playingMarks, (QList<bool>{true, false}));

    // With the time label disabled (the dialog was left), stop empties it.
    editor.deactivated();
    editor.stop();
    EXPECT_EQ(editor.view().time, "");
}

TEST_F(EditorPlayerTest, ActivationAndDeactivationFollowThePlayersState)
{
    const struct Case {
        int state;
        bool timerOnActivation;
        bool timerOnDeactivation;
        bool pauseShown;
    } cases[] = {
        {1, true, true, true},
        {3, false, true, false}, // paused: the timer stays as it was
        {0, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        FakePlayer player;
        player.setPlayState(c.state);
        player.setLengthSeconds(200);
        player.setPositionMs(70000);
        EditorPlayer e(EditorPlayerHooks{[&player] { return &player; }, {}, {}, {}});
        e.opened();
        e.tick();
        ASSERT_EQ(e.view().bar, 17);
        e.closed();
        e.activated();
        EXPECT_EQ(e.view().bar, 0);
        EXPECT_EQ(e.view().time, "");
        EXPECT_EQ(e.view().timerOn, c.timerOnActivation);
        EXPECT_EQ(e.view().timerIntervalMs, 1);
        e.play();
        e.deactivated();
        EXPECT_FALSE(e.view().timeEnabled);
        EXPECT_EQ(e.view().bar, 0);
        player.setPlayState(c.state);
        e.deactivated();
        EXPECT_EQ(e.view().timerOn, c.timerOnDeactivation);
        EXPECT_EQ(e.view().pauseShown, c.pauseShown);
    }
}

TEST_F(EditorPlayerTest, WithoutAConfiguredPlayerNothingIsSentOrStarted)
{
    NoPlayer none;
    const struct Case {
        const char *name;
        std::function<Player *()> player;
    } cases[] = {
        {"no hooks", {}},
        {"no player object", [] { return nullptr; }},
        {"no player program", [&none] { return &none; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int started = 0;
        EditorPlayer e(EditorPlayerHooks{c.player, [&started](const std::function<void(bool)> &done) { done(++started > 0); }, {}, {}});
        e.setUserDriven(true);
        e.opened();
        e.activated();
        e.play();
        e.pauseResume();
        e.barMoved(20);
        e.key(EditorPlayer::Key::Down);
        e.key(EditorPlayer::Key::Right);
        e.stop();
        e.tick();
        e.deactivated();
        EXPECT_FALSE(e.configured());
        EXPECT_FALSE(e.view().controlsEnabled);
        EXPECT_FALSE(e.view().timerOn);
        EXPECT_EQ(e.view().bar, 0);
        EXPECT_EQ(started, 0);
    }
    EXPECT_TRUE(editor.configured());
    EXPECT_TRUE(editor.view().controlsEnabled);
}

TEST(EditorPlayerClock, MinutesAndSecondsWithALeadingZero)
{
    const std::pair<qint64, const char *> cases[] = {{0, "0:00"},  {9, "0:09"},    {10, "0:10"},
                                                     {65, "1:05"}, {600, "10:00"}, {3661, "61:01"}};
    for (const auto &[seconds, text] : cases) {
        EXPECT_EQ(EditorPlayer::clock(seconds), text) << seconds;
    }
}

// A player that hangs, in memory: it keeps the requests it is given and answers them (from
// the FakePlayer behind it) only when told.
class HangingPlayer final : public Player {
public:
    explicit HangingPlayer(FakePlayer &fake) : m_fake(fake) {}

    qsizetype held() const { return qsizetype(m_held.size()); }
    // Answers the requests held, and those made meanwhile, in order.
    void wakeUp()
    {
        while (!m_held.empty()) {
            Held r = std::move(m_held.front());
            m_held.pop_front();
            if (r.context) {
                Player::request(r.commands, r.queries, r.context.data(), r.done);
            }
        }
    }

    void request(const QList<PlayerCommand> &commands, PlayerQueries queries, QObject *context,
                 std::function<void(const PlayerAnswer &)> done) override
    {
        m_held.push_back({commands, queries, context, std::move(done)});
    }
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
    void stop() override { m_fake.stop(); }
    void next() override { m_fake.next(); }
    QString currentFile() override { return m_fake.currentFile(); }

private:
    struct Held {
        QList<PlayerCommand> commands;
        PlayerQueries queries;
        QPointer<QObject> context;
        std::function<void(const PlayerAnswer &)> done;
    };
    FakePlayer &m_fake;
    std::deque<Held> m_held;
};

// While the player does not answer, the timer, the activations and the bar moves do not pile
// questions up behind each other: each asks once, and the answer goes to the newest purpose.
TEST_F(EditorPlayerTest, APlayerThatHangsIsAskedOneQuestionAtATime)
{
    HangingPlayer hanging(fake);
    int changes = 0;
    EditorPlayer e(EditorPlayerHooks{[&hanging] { return &hanging; }, {}, {}, {}});
    e.setChanged([&changes] { ++changes; });
    e.setFile(kFile);
    e.setUserDriven(true);
    e.opened();
    fake.setPlaylist({kFile});
    fake.setLengthSeconds(200); // stopped

    for (int i = 0; i < 5; ++i) {
        e.tick();
    }
    EXPECT_EQ(hanging.held(), 1) << "the timer asks once";
    for (int i = 0; i < 3; ++i) {
        e.activated();
        e.deactivated();
    }
    EXPECT_EQ(hanging.held(), 2) << "the activations ask once";
    for (int step = 1; step <= 5; ++step) {
        e.barMoved(step);
    }
    EXPECT_EQ(hanging.held(), 3) << "the bar moves ask once";
    EXPECT_TRUE(e.waiting());
    EXPECT_EQ(fake.commands(), QStringList());

    // The answers: the deactivation's purpose stands (nothing plays: the timer stops), and the
    // bar moves start one play, which the player then answers too.
    hanging.wakeUp();
    EXPECT_FALSE(e.waiting());
    EXPECT_GT(changes, 0);
    EXPECT_EQ(fake.commands(), (QStringList{"clear", "add " + kFile, "playFromStart"}));
    EXPECT_NE(e.pendingSeekMs(), 0) << "the bar's seek waits for the next tick";

    // Answered, the timer asks again.
    e.tick();
    EXPECT_EQ(hanging.held(), 1);
    hanging.wakeUp();
    EXPECT_EQ(hanging.held(), 0);
}

} // namespace
} // namespace zov
