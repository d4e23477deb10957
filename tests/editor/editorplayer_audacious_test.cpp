// The tag editor's player controls driving a real Audacious on a private session bus.
#include "editor/editorplayer.h"
#include "platform/mprisplayer.h"
#include "support/audacious.h"
#include "support/fixtures.h"
#include "support/oracles.h"
#include "support/privatebus.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::eventually;

TEST(EditorPlayerInAudacious, PlayStartsThePlayerAndTheBarSeeks)
{
    ZOV_REQUIRE_TOOL("audacious");
    test::PrivateBus bus;
    ZOV_REQUIRE_PRIVATE_BUS(bus);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 1200 frames of 1152 samples at 44.1 kHz: 31 seconds.
    const QString song =
        test::writeFile(dir.filePath("Nordlicht - Gold.mp3"), test::audioFrames(1200));
    test::Audacious audacious(bus, dir.filePath("home"));
    MprisPlayer player(QStandardPaths::findExecutable("audacious"), bus.connection());
    QString error;
    EditorPlayer editor(EditorPlayerHooks{
        [&player] { return &player; }, [&](const std::function<void(bool)> &done) { done(audacious.start(&error)); }, {}, {}});
    editor.setFile(song);
    editor.setUserDriven(true);
    editor.opened();
    ASSERT_TRUE(editor.configured());
    ASSERT_FALSE(player.isRunning());

    // Play with no player running starts it and plays the file.
    editor.play();
    ASSERT_TRUE(eventually([&] { return !editor.waiting(); }));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_TRUE(eventually([&] { return player.playState() == 1 && player.currentFile() == song; }))
        << audacious.log().toStdString();
    // The timer's ticks read the track as it plays.
    ASSERT_TRUE(eventually([&] {
        editor.tick();
        return editor.lengthSeconds() == 31;
    }));
    ASSERT_LT(player.positionMs(), 20000);

    // Step 40 of 50 is 24.8 seconds into the track; the tick after the move seeks there.
    ASSERT_TRUE(eventually([&] { return !editor.waiting(); })); // the last tick is answered
    editor.barMoved(40);
    EXPECT_EQ(editor.pendingSeekMs(), 24800);
    editor.tick();
    ASSERT_TRUE(eventually([&] { return !editor.waiting(); }));
    EXPECT_EQ(editor.view().time, "0:24/0:31");
    EXPECT_TRUE(eventually([&] { return player.positionMs() >= 24800; }))
        << "at " << player.positionMs() << " ms";
    // The following ticks show where the player is.
    EXPECT_TRUE(eventually([&] {
        editor.tick();
        return editor.view().bar >= 40;
    }));

    editor.stop();
    ASSERT_TRUE(eventually([&] { return !editor.waiting(); }));
    EXPECT_TRUE(eventually([&] { return player.playState() == 0; }));
    EXPECT_EQ(editor.view().bar, 0);
}

} // namespace
} // namespace zov
