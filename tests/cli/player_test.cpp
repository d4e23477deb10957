// zov-cli player: the window's player commands on the configured player, here the fake MPRIS
// player on the test program's own bus, which zov-cli starts when none runs.
#include "cli/clitest.h"
#include "ui/playerfixture.h"

#include <QJsonArray>
#include <QProcess>

namespace zov {
namespace {

using test::FakePlayerProgram;

class CliPlayerTest : public test::CliTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(music());
        for (const char *name : {"a.mp3", "b.mp3"}) {
            songs << put(name, test::taggedSong(name, 1));
        }
        ASSERT_TRUE(player.configure(dir.filePath("config")));
    }
    QString state(const QStringList &arguments, int exitCode = 0) const
    {
        return json(arguments, exitCode).value("state").toString();
    }

    FakePlayerProgram player{dir.filePath("bin")};
    QStringList songs;
};

// A script reads the answer of a zov-cli that started the player: it gets it when zov-cli
// ends, while the player goes on (it does not hold the script's pipe).
TEST_F(CliPlayerTest, PlayStartsThePlayerAndAnswersWhileItRuns)
{
    ASSERT_FALSE(player.answers());
    QStringList command{ZOV_CLI_PATH};
    command << common() << "--json"
            << "player"
            << "play" << music();
    QStringList quoted;
    for (const QString &word : command) {
        quoted << "'" + word + "'";
    }
    QProcess script;
    script.start("/bin/sh", {"-c", "out=$(" + quoted.join(' ') + ") && printf %s \"$out\""});
    ASSERT_TRUE(script.waitForFinished(30000)) << "the answer waited for the player";
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(script.readAllStandardOutput()).object();
    EXPECT_EQ(answer.value("state").toString(), "playing");
    EXPECT_EQ(answer.value("messages").toArray(), QJsonArray());
    EXPECT_TRUE(player.processAlive());
    EXPECT_EQ(player.playlist(), songs);
    EXPECT_EQ(player.currentFile(), songs[0]);
}

TEST_F(CliPlayerTest, TheCommandsReachThePlayerAndTellItsState)
{
    ASSERT_TRUE(player.start());
    EXPECT_EQ(state({"player", "add", songs[1]}), "stopped");
    EXPECT_EQ(player.playlist(), QStringList{songs[1]});
    EXPECT_TRUE(QFile::exists(dir.filePath("work/wpl.zov")));
    EXPECT_EQ(state({"player", "play", songs[0], songs[1]}), "playing");
    EXPECT_EQ(player.playlist(), songs);
    EXPECT_EQ(state({"player", "pause"}), "paused");
    EXPECT_EQ(state({"player", "pause"}), "playing");
    EXPECT_EQ(state({"player", "next"}), "playing");
    EXPECT_EQ(player.currentFile(), songs[1]);
    EXPECT_EQ(state({"player", "stop"}), "stopped");
    EXPECT_EQ(player.status(), "Stopped");
    EXPECT_FALSE(QFile::exists(dir.filePath("work/wpl.zov")));
}

// A file that is not there is named and fails the command; the others are played, and the
// answer comes all the same.
TEST_F(CliPlayerTest, AMissingFileIsNamedAndTheOthersPlay)
{
    ASSERT_TRUE(player.start());
    const QString gone = music() + "/gone.mp3";
    const test::ToolResult r = zov({"--json", "player", "play", songs[0], gone, songs[1]});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(gone.toUtf8())) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object().value("state").toString(), "playing");
    EXPECT_EQ(player.playlist(), songs);
}

TEST_F(CliPlayerTest, WithoutAPlayerNothingRuns)
{
    struct Case {
        const char *what;
        QStringList arguments;
        int exitCode;
    };
    // Not running: "next" and "pause" have no one to reach.
    for (const Case &c :
         {Case{"next", {"player", "next"}, 1}, Case{"pause", {"player", "pause"}, 1},
          Case{"files to stop", {"player", "stop", "x.mp3"}, 2},
          Case{"no files to play", {"player", "play"}, 2}}) {
        SCOPED_TRACE(c.what);
        const test::ToolResult r = zov(QStringList{"--json"} + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_FALSE(player.answers()) << "nothing started";
    }
    ZovIni ini(dir.filePath("config"));
    ASSERT_TRUE(ini.replaceLines({{12, "WinAmp=."}}));
    EXPECT_EQ(state({"player", "play", songs[0]}, 1), "none");
}

// The player's D-Bus part is a module that zov-cli loads when it first talks to the player.
// A copy of zov-cli without it says so and goes on as without a player; a command that never
// talks to the player does not miss it.
TEST_F(CliPlayerTest, WithoutItsModuleThePlayerIsNamedAsMissing)
{
    const QString alone = dir.filePath("alone/zov-cli");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("alone")));
    ASSERT_TRUE(QFile::copy(ZOV_CLI_PATH, alone));
    const test::ToolResult next = test::runTool(alone, common() + QStringList{"player", "next"});
    EXPECT_EQ(next.exitCode, 1);
    EXPECT_TRUE(next.err.contains("cannot load the player support")) << next.err.toStdString();
    EXPECT_FALSE(player.answers()) << "nothing started";
    const test::ToolResult show =
        test::runTool(alone, common() + QStringList{"tag", "show", songs[0]});
    EXPECT_EQ(show.exitCode, 0) << show.err.toStdString();
    EXPECT_TRUE(show.err.isEmpty()) << show.err.toStdString();
}

} // namespace
} // namespace zov
