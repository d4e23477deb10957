// MprisPlayer against players on a private session bus: the fake MPRIS service, which records
// what it was sent, and a real Audacious.
#include "platform/mprisplayer.h"
#include "support/audacious.h"
#include "support/fakeplayer.h"
#include "support/fixtures.h"
#include "support/oracles.h"
#include "support/playerhang.h"
#include "support/privatebus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/prctl.h>

// Readable QStrings in the failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zov {
namespace {

using test::Audacious;
using test::eventually;
using test::PrivateBus;
using test::waitForService;

constexpr int kStartTimeoutMs = 20000;
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
const QString kTrack1 = QStringLiteral("/org/zov/FakePlayer/Track1");
const QString kTrack2 = QStringLiteral("/org/zov/FakePlayer/Track2");

// A fake_mpris_service process on the private bus.
class FakeService {
public:
    FakeService(const PrivateBus &bus, const QStringList &arguments, const QString &name)
        : m_bus(bus.connection()), m_service(QStringLiteral("org.mpris.MediaPlayer2.") + name)
    {
        m_process.setProcessEnvironment(bus.environment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // It ends with the test program, also when that is killed or stopped by a sanitizer:
        // left running, it would hold the test's standard error open, and ctest would wait.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start(QStringLiteral(FAKE_MPRIS_PATH), arguments);
        QDeadlineTimer deadline(kStartTimeoutMs);
        while (!m_ready && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            m_ready = m_process.readAllStandardOutput().contains("ready");
        }
    }
    ~FakeService() { end(); }

    bool isReady() const { return m_ready; }
    qint64 pid() const { return m_process.processId(); }
    void end()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGCONT);
            m_process.terminate();
            m_process.waitForFinished(10000);
        }
    }
    // The method calls the fake got since the last time.
    QStringList takeCalls()
    {
        const QDBusMessage reply = m_bus.call(QDBusMessage::createMethodCall(
            m_service, "/org/mpris/MediaPlayer2", "org.zov.FakePlayer", "TakeCalls"));
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).toStringList();
    }
    // Calls a method of the fake directly, as another program would.
    void callDirectly(const QString &interface, const QString &method, const QVariantList &args)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(m_service, "/org/mpris/MediaPlayer2", interface, method);
        message.setArguments(args);
        const QDBusMessage reply = m_bus.call(message);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

private:
    QDBusConnection m_bus;
    QString m_service;
    QProcess m_process;
    bool m_ready = false;
};

// The state letter of a process as the kernel shows it (R, S, T …), for the failure messages.
std::string processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return "gone";
    }
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')'); // the name in brackets may hold anything
    return end < 0 ? "unknown" : "state " + line.mid(end + 2, 1).toStdString();
}

// What a player shows, for the failure messages.
std::string shown(Player &player)
{
    return QString("state %1 at %2 ms, file \"%3\"")
        .arg(player.playState())
        .arg(player.positionMs())
        .arg(player.currentFile())
        .toStdString();
}

// What ZOV's commands do with a player, with the answers every player must give; run against
// the fakes and real players alike. A real player's state follows a command a moment later.
void playThroughPlaylist(Player &player, const QString &a, const QString &b)
{
    const auto showsEventually = [&player](int state, const QString &file) {
        return eventually(
            [&] { return player.playState() == state && player.currentFile() == file; });
    };
    EXPECT_TRUE(player.isRunning());
    player.clearPlaylist();
    EXPECT_TRUE(showsEventually(0, "")) << shown(player);

    player.addFile(a);
    player.addFile(b);
    player.playFromStart();
    EXPECT_TRUE(showsEventually(1, a)) << shown(player);

    player.jumpTo(5000);
    EXPECT_TRUE(eventually([&] { return player.positionMs() >= 5000; })) << shown(player);

    player.pauseResume();
    EXPECT_TRUE(showsEventually(3, a)) << shown(player);
    player.pauseResume();
    EXPECT_TRUE(showsEventually(1, a)) << shown(player);

    player.next();
    EXPECT_TRUE(showsEventually(1, b)) << shown(player);

    player.stop();
    EXPECT_TRUE(showsEventually(0, "")) << shown(player);

    player.playFromStart();
    EXPECT_TRUE(showsEventually(1, a)) << shown(player);

    player.clearPlaylist();
    EXPECT_TRUE(showsEventually(0, "")) << shown(player);
}

// The players the fake MPRIS service can play, and a program path that finds each.
struct Kind {
    const char *what;
    QStringList arguments;
    QString name; // of org.mpris.MediaPlayer2.<name>
    QString program;
};
const Kind kTrackList{"track list", {}, "fakeplayer", "/usr/bin/fakeplayer"};
const Kind kAudacious{"Audacious", {"--audacious"}, "audacious", "/usr/bin/audacious"};
const Kind kNoTrackList{"no track list", {"--no-tracklist"}, "fakeplayer", "/usr/bin/fakeplayer"};

class MprisPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZOV_REQUIRE_PRIVATE_BUS(bus);
        ASSERT_TRUE(dir.isValid());
        // A name that needs percent-encoding in a URL, and a plain one.
        a = test::writeFile(dir.filePath(QString::fromUtf8("Grüße a#b.mp3")),
                            test::audioFrames(1200));
        b = test::writeFile(dir.filePath("zwei.mp3"), test::audioFrames(1200));
        urlA = "file://" + dir.path() + "/Gr%C3%BC%C3%9Fe%20a%23b.mp3";
        urlB = "file://" + dir.path() + "/zwei.mp3";
    }

    std::unique_ptr<FakeService> startFake(const Kind &kind = kTrackList)
    {
        return std::make_unique<FakeService>(bus, kind.arguments, kind.name);
    }
    MprisPlayer player(const QString &program = "/usr/bin/fakeplayer")
    {
        return MprisPlayer(program, bus.connection());
    }

    PrivateBus bus;
    QTemporaryDir dir;
    QString a, b, urlA, urlB;
};

TEST_F(MprisPlayerTest, FindsThePlayerByTheProgramsFileName)
{
    struct Case {
        QString program;
        QString serviceName;
        bool running;
    };
    const Case cases[] = {
        {"/usr/bin/fakeplayer", "org.mpris.MediaPlayer2.fakeplayer", true},
        {"/opt/Fake Player/fakeplayer", "org.mpris.MediaPlayer2.fakeplayer", true},
        {"fakeplayer", "org.mpris.MediaPlayer2.fakeplayer", true},
        {"/usr/bin/fakeplayer2", "org.mpris.MediaPlayer2.fakeplayer2", false},
        {"/usr/bin/fake", "org.mpris.MediaPlayer2.fake", false},
        {"/usr/bin/audacious", "org.mpris.MediaPlayer2.audacious", false},
    };
    const auto fake = startFake();
    ASSERT_TRUE(fake->isReady());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        MprisPlayer p = player(c.program);
        EXPECT_EQ(p.serviceName(), c.serviceName);
        EXPECT_EQ(p.isRunning(), c.running);
    }
}

// Audacious answers on the MPRIS name a moment before its own playlist interface does ("No
// such plugin"): it takes commands only when both answer. Other players when they answer.
TEST_F(MprisPlayerTest, TakesCommandsOnceItsPlaylistInterfaceAnswers)
{
    struct Case {
        const char *what;
        QStringList arguments;
        QString name;
        QString program;
        bool takesCommands;
    };
    const Case cases[] = {
        {"Audacious, both interfaces", {"--audacious"}, "audacious", "/usr/bin/audacious", true},
        {"Audacious, its own interface not yet",
         {"--no-tracklist", "--name", "audacious"},
         "audacious",
         "/usr/bin/audacious",
         false},
        {"a track list player", {}, "fakeplayer", "/usr/bin/fakeplayer", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto fake = std::make_unique<FakeService>(bus, c.arguments, c.name);
        ASSERT_TRUE(fake->isReady());
        MprisPlayer p = player(c.program);
        EXPECT_TRUE(p.isRunning());
        EXPECT_EQ(p.takesCommands(), c.takesCommands);
    }
    EXPECT_FALSE(player("/usr/bin/audacious").takesCommands()) << "none running";
}

// Every operation as the D-Bus calls it makes; the reads only read properties.
TEST_F(MprisPlayerTest, SendsTheMprisCallsOfEachOperation)
{
    struct Step {
        const char *what;
        std::function<void(MprisPlayer &)> operation;
        QStringList calls;
    };
    const Step trackList[] = {
        {"add a",
         [&](MprisPlayer &p) { p.addFile(a); },
         {"TrackList.AddTrack " + urlA + " " + kNoTrack + " false"}},
        {"add b",
         [&](MprisPlayer &p) { p.addFile(b); },
         {"TrackList.AddTrack " + urlB + " " + kTrack1 + " false"}},
        {"play from start",
         [](MprisPlayer &p) { p.playFromStart(); },
         {"TrackList.GoTo " + kTrack1, "Player.Play"}},
        {"reads",
         [](MprisPlayer &p) {
             p.isRunning();
             p.playState();
             p.positionMs();
             p.lengthSeconds();
             p.currentFile();
         },
         {}},
        {"jump",
         [](MprisPlayer &p) { p.jumpTo(12345); },
         {"Player.SetPosition " + kTrack1 + " 12345000"}},
        {"pause", [](MprisPlayer &p) { p.pauseResume(); }, {"Player.PlayPause"}},
        {"play", [](MprisPlayer &p) { p.play(); }, {"Player.Play"}},
        {"next", [](MprisPlayer &p) { p.next(); }, {"Player.Next"}},
        {"stop", [](MprisPlayer &p) { p.stop(); }, {"Player.Stop"}},
        {"clear",
         [](MprisPlayer &p) { p.clearPlaylist(); },
         {"Player.Stop", "TrackList.RemoveTrack " + kTrack1, "TrackList.RemoveTrack " + kTrack2}},
        {"play from start, nothing to play", [](MprisPlayer &p) { p.playFromStart(); }, {}},
    };
    const Step audacious[] = {
        {"add a", [&](MprisPlayer &p) { p.addFile(a); }, {"atheme.AddUrl " + urlA}},
        {"play from start",
         [](MprisPlayer &p) { p.playFromStart(); },
         {"atheme.Jump 0", "atheme.Play"}},
        {"jump",
         [](MprisPlayer &p) { p.jumpTo(1000); },
         {"Player.SetPosition " + kTrack1 + " 1000000"}},
        {"clear", [](MprisPlayer &p) { p.clearPlaylist(); }, {"Player.Stop", "atheme.Clear"}},
    };
    // A player with neither a track list nor a known playlist interface only plays.
    const Step noTrackList[] = {
        {"add a", [&](MprisPlayer &p) { p.addFile(a); }, {}},
        {"play from start", [](MprisPlayer &p) { p.playFromStart(); }, {}},
        {"clear", [](MprisPlayer &p) { p.clearPlaylist(); }, {}},
        {"play", [](MprisPlayer &p) { p.play(); }, {"Player.Play"}},
    };
    struct Run {
        const Kind &kind;
        const Step *steps;
        std::size_t count;
    };
    const Run runs[] = {
        {kTrackList, trackList, std::size(trackList)},
        {kAudacious, audacious, std::size(audacious)},
        {kNoTrackList, noTrackList, std::size(noTrackList)},
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.kind.what);
        const auto fake = startFake(run.kind);
        ASSERT_TRUE(fake->isReady());
        MprisPlayer p = player(run.kind.program);
        for (std::size_t i = 0; i < run.count; ++i) {
            SCOPED_TRACE(run.steps[i].what);
            run.steps[i].operation(p);
            EXPECT_EQ(fake->takeCalls(), run.steps[i].calls);
        }
    }
}

TEST_F(MprisPlayerTest, ReadsThePlayersState)
{
    const auto fake = startFake();
    ASSERT_TRUE(fake->isReady());
    MprisPlayer p = player();
    EXPECT_TRUE(p.isRunning());
    EXPECT_EQ(p.playState(), 0);
    EXPECT_EQ(p.lengthSeconds(), 0);
    EXPECT_EQ(p.currentFile(), QString());

    p.addFile(a);
    p.playFromStart();
    EXPECT_EQ(p.playState(), 1);
    EXPECT_EQ(p.currentFile(), a);
    EXPECT_EQ(p.lengthSeconds(), 180); // the fake's tracks are three minutes long
    p.jumpTo(61500);
    EXPECT_EQ(p.positionMs(), 61500);
    p.pauseResume();
    EXPECT_EQ(p.playState(), 3);
    EXPECT_EQ(p.positionMs(), 61500);

    // A stream is no file.
    fake->callDirectly(
        "org.mpris.MediaPlayer2.TrackList", "AddTrack",
        {"http://example.org/stream.mp3", QVariant::fromValue(QDBusObjectPath(kTrack1)), true});
    EXPECT_EQ(p.playState(), 1);
    EXPECT_EQ(p.currentFile(), QString());
}

// The same course of commands and answers from each player: the fake for the logic's tests
// must behave like the real thing.
TEST_F(MprisPlayerTest, EveryPlayerPlaysThroughAPlaylistAlike)
{
    {
        SCOPED_TRACE("FakePlayer");
        test::FakePlayer fake;
        playThroughPlaylist(fake, a, b);
    }
    for (const Kind &kind : {kTrackList, kAudacious}) {
        SCOPED_TRACE(kind.what);
        const auto fake = startFake(kind);
        ASSERT_TRUE(fake->isReady());
        MprisPlayer p = player(kind.program);
        playThroughPlaylist(p, a, b);
    }
}

// Every call of a player that is not there has no effect and reads as 0 / empty; the calls
// reach no other player.
TEST_F(MprisPlayerTest, PlayerThatIsNotRunning)
{
    const auto other = startFake();
    ASSERT_TRUE(other->isReady());
    MprisPlayer p = player("/usr/bin/nosuchplayer");
    p.addFile(a);
    p.playFromStart();
    p.play();
    p.jumpTo(1000);
    p.pauseResume();
    p.next();
    p.stop();
    p.clearPlaylist();
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.playState(), 0);
    EXPECT_EQ(p.positionMs(), 0);
    EXPECT_EQ(p.lengthSeconds(), 0);
    EXPECT_EQ(p.currentFile(), QString());
    EXPECT_EQ(other->takeCalls(), QStringList());
}

// Each call looks the player up anew: one that quits reads as not running, one that starts
// again is found again.
TEST_F(MprisPlayerTest, PlayerThatGoesAwayAndComesBack)
{
    auto fake = startFake();
    ASSERT_TRUE(fake->isReady());
    MprisPlayer p = player();
    p.addFile(a);
    p.playFromStart();
    ASSERT_EQ(p.playState(), 1);

    fake->end();
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.playState(), 0);
    EXPECT_EQ(p.positionMs(), 0);
    EXPECT_EQ(p.lengthSeconds(), 0);
    EXPECT_EQ(p.currentFile(), QString());
    p.stop();
    p.clearPlaylist();

    fake = startFake();
    ASSERT_TRUE(fake->isReady());
    EXPECT_TRUE(p.isRunning());
    p.addFile(b);
    p.playFromStart();
    EXPECT_EQ(p.currentFile(), b);
}

// A player that is there but does not answer counts as not running.
TEST_F(MprisPlayerTest, PlayerThatDoesNotAnswer)
{
    const auto fake = startFake();
    ASSERT_TRUE(fake->isReady());
    MprisPlayer p = player();
    ASSERT_TRUE(p.isRunning());

    ASSERT_EQ(::kill(pid_t(fake->pid()), SIGSTOP), 0);
    EXPECT_FALSE(p.isRunning());
    EXPECT_EQ(p.currentFile(), QString());
    ASSERT_EQ(::kill(pid_t(fake->pid()), SIGCONT), 0);
    EXPECT_TRUE(eventually([&] { return p.isRunning(); }))
        << "fake player: " << processState(fake->pid()) << ", its name "
        << (bus.connection().interface()->isServiceRegistered(p.serviceName()) ? "owned"
                                                                               : "not owned");
}

// A request to a player that hangs does not wait for it: the event loop runs on, and once the
// call has timed out the request ends with the answers of a player that is not running. What
// was left of the request is not sent; the call that timed out reaches the player when it
// wakes up.
TEST_F(MprisPlayerTest, ARequestToAPlayerThatHangsEndsAsOneThatIsNotRunning)
{
    const auto fake = startFake();
    ASSERT_TRUE(fake->isReady());
    const PlayerQueries all = PlayerQuery::TakesCommands | PlayerQuery::PlayState |
                              PlayerQuery::Length | PlayerQuery::Position |
                              PlayerQuery::CurrentFile;
    const QList<PlayerCommand> commands{PlayerCommand::of(PlayerCommand::Kind::Play),
                                        PlayerCommand::of(PlayerCommand::Kind::Next)};
    struct Asked {
        bool answered = false;
        bool loopRanBefore = false; // a zero timer posted right after the request
        PlayerAnswer answer;
    };
    const auto ask = [&](MprisPlayer &p) {
        auto asked = std::make_shared<Asked>();
        QObject context;
        p.request(commands, all, &context, [asked](const PlayerAnswer &got) {
            asked->answered = true;
            asked->answer = got;
        });
        QTimer::singleShot(0, [asked] { asked->loopRanBefore = !asked->answered; });
        EXPECT_TRUE(eventually([&] { return asked->answered; }, kStartTimeoutMs));
        return *asked;
    };

    MprisPlayer missing = player("/usr/bin/nosuchplayer");
    const Asked notRunning = ask(missing);
    MprisPlayer p = player();
    p.addFile(a);
    p.playFromStart();
    ASSERT_EQ(p.playState(), 1);
    fake->takeCalls();

    test::PlayerHang hang(bus.connection(), p.serviceName());
    ASSERT_TRUE(hang.hangs()) << processState(hang.pid());
    EXPECT_EQ(hang.pid(), fake->pid());
    const Asked hanging = ask(p);
    EXPECT_TRUE(hanging.loopRanBefore) << "the request waited for the player";
    hang.resume();

    for (const Asked *asked : {&notRunning, &hanging}) {
        EXPECT_FALSE(asked->answer.running);
        EXPECT_FALSE(asked->answer.takesCommands);
        EXPECT_EQ(asked->answer.playState, 0);
        EXPECT_EQ(asked->answer.lengthSeconds, 0);
        EXPECT_EQ(asked->answer.positionMs, 0);
        EXPECT_EQ(asked->answer.currentFile, QString());
    }
    // The player woke up with the first call waiting; the rest never went out.
    EXPECT_EQ(fake->takeCalls(), QStringList{"Player.Play"});
    EXPECT_TRUE(eventually([&] { return p.isRunning(); }));
    EXPECT_EQ(p.currentFile(), a);
}

// A player object that goes with requests under way answers them as a player that is not
// running, and the answers of the player that come later reach nothing.
TEST_F(MprisPlayerTest, APlayerObjectThatGoesAnswersItsRequests)
{
    const auto fake = startFake();
    ASSERT_TRUE(fake->isReady());
    int answers = 0;
    bool running = true;
    QObject context;
    {
        MprisPlayer p = player();
        ASSERT_TRUE(p.isRunning());
        test::PlayerHang hang(bus.connection(), p.serviceName());
        ASSERT_TRUE(hang.hangs());
        for (int i = 0; i < 3; ++i) {
            p.request({PlayerCommand::of(PlayerCommand::Kind::Stop)}, PlayerQuery::Running,
                      &context, [&](const PlayerAnswer &got) {
                          ++answers;
                          running = running && got.running;
                      });
        }
    } // the player object goes, then the player wakes up and answers the call under way
    EXPECT_TRUE(eventually([&] { return answers == 3; }));
    EXPECT_FALSE(running);
    EXPECT_EQ(fake->takeCalls(), QStringList{"Player.Stop"});
    QCoreApplication::processEvents(); // a late answer, were it looked at, would come here
    EXPECT_EQ(answers, 3);
}

// A glance, for a menu's state, reads what the player plays in one call. At a player that does
// not answer it does not wait again: while the last glance is unanswered the player is not
// asked, and it counts as not running.
TEST_F(MprisPlayerTest, AGlanceDoesNotWaitAgainOnAPlayerThatHangs)
{
    const auto fake = startFake({"reads logged", {"--log-reads"}, "fakeplayer", {}});
    ASSERT_TRUE(fake->isReady());
    MprisPlayer p = player();
    PlayerGlance g = p.glance();
    EXPECT_TRUE(g.running);
    EXPECT_EQ(g.playState, 0);
    EXPECT_EQ(g.currentFile, QString());
    p.addFile(a);
    p.playFromStart();
    p.pauseResume();
    g = p.glance();
    EXPECT_TRUE(g.running);
    EXPECT_EQ(g.playState, 3);
    EXPECT_EQ(g.currentFile, a);
    fake->takeCalls();

    ASSERT_EQ(::kill(pid_t(fake->pid()), SIGSTOP), 0);
    for (int i = 0; i < 3; ++i) {
        g = p.glance();
        EXPECT_FALSE(g.running) << i;
        EXPECT_EQ(g.playState, 0) << i;
        EXPECT_EQ(g.currentFile, QString()) << i;
    }
    ASSERT_EQ(::kill(pid_t(fake->pid()), SIGCONT), 0);
    // The fake answers in the order it was asked: first what came while it was stopped.
    EXPECT_EQ(fake->takeCalls(), QStringList{"read Player.PlaybackStatus"})
        << "one glance asked the stopped player, the others waited for its answer";
    EXPECT_TRUE(eventually([&] { return p.glance().running; }));
    EXPECT_EQ(p.glance().currentFile, a);

    // The other players' glances: the fake one's, and none.
    test::FakePlayer stand_in;
    stand_in.setCurrentFile(a);
    stand_in.setPlayState(1);
    g = stand_in.glance();
    EXPECT_TRUE(g.running);
    EXPECT_EQ(g.playState, 1);
    EXPECT_EQ(g.currentFile, a);
    EXPECT_EQ(stand_in.calls(), QStringList{"glance"});
    stand_in.setRunning(false);
    EXPECT_FALSE(stand_in.glance().running);
    EXPECT_FALSE(NoPlayer().glance().running);
}

// makePlayer: no player for an empty path or ".", else the program's player on the session bus
// that the environment names.
TEST_F(MprisPlayerTest, MakePlayer)
{
    const auto fake = startFake({"probe", {"--name", "zovprobe"}, "zovprobe", {}});
    ASSERT_TRUE(fake->isReady());
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    struct Case {
        QString path;
        bool noPlayer;
        bool running;
    };
    const Case cases[] = {
        {"", true, false},
        {".", true, false},
        {" ", true, false},
        {"/usr/local/bin/zovprobe", false, true},
        {"/usr/local/bin/other", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const std::unique_ptr<Player> p = makePlayer(c.path);
        EXPECT_EQ(dynamic_cast<NoPlayer *>(p.get()) != nullptr, c.noPlayer);
        EXPECT_EQ(p->isRunning(), c.running);
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

TEST_F(MprisPlayerTest, PlaysInAudacious)
{
    ZOV_REQUIRE_TOOL("audacious");
    Audacious audacious(bus, dir.filePath("home"));
    QString error;
    ASSERT_TRUE(audacious.start(&error)) << error.toStdString();
    MprisPlayer p = player(QStandardPaths::findExecutable("audacious"));
    ASSERT_TRUE(p.isRunning());

    playThroughPlaylist(p, a, b);

    // Audacious really plays: the position advances, and the length is the file's.
    p.addFile(a);
    p.playFromStart();
    ASSERT_TRUE(eventually([&] { return p.playState() == 1 && p.currentFile() == a; }))
        << shown(p) << "\n"
        << audacious.log().toStdString();
    EXPECT_EQ(p.lengthSeconds(), 31); // 1200 frames of 1152 samples at 44.1 kHz: 31.3 s
    const qint64 start = p.positionMs();
    EXPECT_TRUE(eventually([&] { return p.positionMs() > start; }));
    p.stop();
    EXPECT_TRUE(eventually([&] { return p.playState() == 0; }));
    p.clearPlaylist();
    EXPECT_TRUE(eventually([&] { return p.currentFile().isEmpty(); }));
}

} // namespace
} // namespace zov
