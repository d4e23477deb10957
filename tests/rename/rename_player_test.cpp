// A file the player is playing is let go of, renamed, and played again under its new name.
#include "platform/injectedfaults.h"
#include "platform/mprisplayer.h"
#include "platform/playerplaylist.h"
#include "rename/renamerun.h"
#include "rename/undo.h"
#include "support/audacious.h"
#include "support/fakeplayer.h"
#include "support/fixtures.h"
#include "support/oracles.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace zov {
namespace {

using test::eventually;

QByteArray song(const QByteArray &title, int frames = 3)
{
    return test::taggedSong(title, frames);
}

class RenamePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(music());
        a = test::writeFile(music() + "/a.mp3", song("Sommer", frames));
        b = test::writeFile(music() + "/b.mp3", song("Winter", frames));
        renamedA = music() + "/Nordlicht - Gold - Sommer.mp3";
        renamedB = music() + "/Nordlicht - Gold - Winter.mp3";
    }
    QString music() const { return dir.filePath("music"); }
    QString work() const { return dir.filePath("work"); }

    RenameRunResult rename(Player &player, PlayerPlaylist &playlist,
                           const RenameSettings &settings = {})
    {
        RenameInputs in;
        in.directory = music();
        in.workDir = work();
        in.settings = settings;
        RenameRun run(in, session, ui, progress, host, player, &playlist);
        return run.run();
    }
    UndoResult undo(Player &player, PlayerPlaylist &playlist)
    {
        UndoRun u(work(), session, ui, progress, host, player, &playlist);
        return u.run();
    }

    int frames = 3;
    QTemporaryDir dir;
    QString a, b, renamedA, renamedB;
    RenameSession session;
    test::ScriptedAnswerer ui;
    NoProgress progress;
    NoHost host;
};

TEST_F(RenamePlayerTest, ThePlayedFileIsReleasedRenamedAndResumed)
{
    test::FakePlayer player;
    player.setRunning(true);
    PlayerPlaylist playlist(player, work());
    ASSERT_TRUE(playlist.play({a, b}));
    player.setPositionMs(12000);
    player.clearCalls();

    const RenameRunResult r = rename(player, playlist);
    EXPECT_EQ(r.renamed.size(), 2);
    EXPECT_TRUE(QFile::exists(renamedA));
    // Let go before the move, then the playlist again under the new names, resumed one second
    // after the position it had.
    EXPECT_EQ(player.commands(), (QStringList{"stop", "clear", "clear", "add " + renamedA, "stop",
                                              "play", "jump 13000", "add " + renamedB}));
    EXPECT_EQ(player.playlist(), (QStringList{renamedA, renamedB}));
    EXPECT_EQ(playlist.entries(), (QStringList{renamedA, renamedB}));

    // Undo lets the renamed file go and plays it again under its old name.
    ASSERT_EQ(player.currentFile(), renamedA);
    player.setPositionMs(20000);
    player.clearCalls();
    undo(player, playlist);
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(player.playlist(), (QStringList{a, b}));
    EXPECT_EQ(player.currentFile(), a);
    EXPECT_TRUE(player.commands().contains("jump 21000"))
        << player.commands().join(", ").toStdString();
}

TEST_F(RenamePlayerTest, APlayerThatPlaysAnotherFileIsLeftAlone)
{
    test::FakePlayer player;
    player.setRunning(true);
    player.setCurrentFile("/elsewhere/other.mp3");
    PlayerPlaylist playlist(player, work());
    rename(player, playlist);
    EXPECT_TRUE(QFile::exists(renamedA));
    EXPECT_TRUE(player.commands().isEmpty()) << player.commands().join(", ").toStdString();
}

// How often the run asked for the position: once per release.
int releases(const test::FakePlayer &player)
{
    return int(player.calls().count(QStringLiteral("positionMs")));
}

TEST_F(RenamePlayerTest, ThePlayerIsReleasedOnceAndTheFileItHeldIsResumedWhereItEnds)
{
    RenameSettings counter;
    counter.userDefined = true;
    counter.userDefinedText = QStringLiteral("Track");
    counter.keepNumbers = false;
    const struct {
        const char *what;
        bool playB;              // the player holds b (else a)
        bool sameTitle;          // b's name is taken by a: b gets " (2)"
        RenameSettings settings; // counter names: two moves through a temporary name
        QList<test::FaultRule> faults;
        const char *resumed; // in music/
        const char *failed;  // the one file that kept its name, if any
    } cases[] = {
        {"plain", false, false, {}, {}, "Nordlicht - Gold - Sommer.mp3", nullptr},
        {"name taken", true, true, {}, {}, "Nordlicht - Gold - Sommer (2).mp3", nullptr},
        {"temporary name", true, false, counter, {}, "02 - Track.mp3", nullptr},
        // Access denied for a file the player does not hold: no second release.
        {"other file denied",
         false,
         false,
         {},
         {{FileStep::Rename, "b.mp3", "", EACCES}},
         "Nordlicht - Gold - Sommer.mp3",
         "b.mp3"},
        // The held file itself cannot move: released once, resumed under its old name.
        {"held file denied",
         false,
         false,
         {},
         {{FileStep::Rename, "a.mp3", "", EACCES}},
         "a.mp3",
         "a.mp3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(music()).removeRecursively();
        QDir(work()).removeRecursively();
        QDir().mkpath(music());
        a = test::writeFile(music() + "/a.mp3", song("Sommer"));
        b = test::writeFile(music() + "/b.mp3", song(c.sameTitle ? "Sommer" : "Winter"));
        test::FakePlayer player;
        PlayerPlaylist playlist(player, work());
        ASSERT_TRUE(playlist.play({a, b}));
        if (c.playB) {
            player.next();
        }
        player.setPositionMs(12000);
        player.clearCalls();
        if (c.failed) {
            ui.expect(BoxKind::Warning, RenameRun::failedMessage({music() + "/" + c.failed}, {}));
        }
        {
            test::InjectedFaults faults(c.faults);
            rename(player, playlist, c.settings);
        }
        const QString resumed = music() + "/" + c.resumed;
        EXPECT_TRUE(QFile::exists(resumed));
        EXPECT_EQ(releases(player), 1);
        // The reload steps to the file's line of the playlist and jumps a second on.
        const QStringList commands = player.commands();
        EXPECT_EQ(commands.count("jump 13000"), 1) << commands.join(", ").toStdString();
        EXPECT_EQ(commands.count("next"), playlist.entries().indexOf(resumed))
            << commands.join(", ").toStdString();
        EXPECT_TRUE(playlist.entries().contains(resumed));
    }
}

TEST_F(RenamePlayerTest, UndoReleasesOnceAndResumesTheFileItHeld)
{
    test::FakePlayer player;
    PlayerPlaylist playlist(player, work());
    ASSERT_TRUE(playlist.play({a, b}));
    rename(player, playlist);
    ASSERT_EQ(player.currentFile(), renamedA);
    player.setPositionMs(20000);
    player.clearCalls();
    ui.expect(BoxKind::Warning, UndoRun::notMovedBackMessage({renamedB}));
    {
        test::InjectedFaults faults({{FileStep::Rename, "Winter.mp3", "", EACCES}});
        undo(player, playlist);
    }
    EXPECT_EQ(releases(player), 1);
    EXPECT_EQ(player.currentFile(), a);
    EXPECT_EQ(player.commands().count("jump 21000"), 1);
    EXPECT_EQ(playlist.entries(), (QStringList{a, renamedB}));
}

TEST_F(RenamePlayerTest, APlaylistCopyThatCannotBeWrittenIsReportedAndThePlayerLeftStopped)
{
    test::FakePlayer player;
    PlayerPlaylist playlist(player, work());
    {
        test::InjectedFaults faults({{FileStep::Write, "wpl.zov", "", ENOSPC}});
        QString error;
        EXPECT_FALSE(playlist.play({a, b}, &error));
        EXPECT_TRUE(error.contains("No space left on device")) << error.toStdString();
    }
    ASSERT_TRUE(playlist.play({a, b}));
    player.clearCalls();
    ui.expect(BoxKind::Error, PlayerRelease::playlistNotUpdatedMessage(QString()));
    {
        test::InjectedFaults faults({{FileStep::Write, "wpl.zov", "", ENOSPC}});
        EXPECT_EQ(rename(player, playlist).renamed.size(), 2);
    }
    EXPECT_EQ(player.commands(), (QStringList{"stop", "clear"})) << "no resume from a stale copy";
    EXPECT_EQ(playlist.entries(), (QStringList{a, b}));
}

TEST_F(RenamePlayerTest, InAudacious)
{
    ZOV_REQUIRE_TOOL("audacious");
    test::PrivateBus bus;
    ZOV_REQUIRE_PRIVATE_BUS(bus);
    frames = 1200; // half a minute of silence
    SetUp();
    test::Audacious audacious(bus, dir.filePath("home"));
    QString error;
    ASSERT_TRUE(audacious.start(&error)) << error.toStdString();
    MprisPlayer player(QStandardPaths::findExecutable("audacious"), bus.connection());
    PlayerPlaylist playlist(player, work());

    ASSERT_TRUE(playlist.play({a, b}));
    ASSERT_TRUE(eventually([&] { return player.playState() == 1 && player.currentFile() == a; }))
        << audacious.log().toStdString();
    ASSERT_TRUE(eventually([&] { return player.positionMs() > 1500; }));

    const RenameRunResult r = rename(player, playlist);
    ASSERT_EQ(r.renamed.size(), 2);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QFile::exists(renamedA));
    // Playing again, the renamed file, from about where it was.
    EXPECT_TRUE(eventually([&] {
        return player.playState() == 1 && player.currentFile() == renamedA;
    })) << "state "
        << player.playState() << ", file " << player.currentFile().toStdString();
    EXPECT_TRUE(eventually([&] { return player.positionMs() >= 2500; }));
    EXPECT_EQ(playlist.entries(), (QStringList{renamedA, renamedB}));
}

} // namespace
} // namespace zov
