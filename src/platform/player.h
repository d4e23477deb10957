#pragma once

#include <QString>

#include <memory>

namespace zov {

// What a menu or a button shows of the player.
struct PlayerGlance {
    bool running = false;
    int playState = 0;   // as Player::playState()
    QString currentFile; // as Player::currentFile()
};

// The external audio player, with the operations ZOV's commands send it. Every call looks the
// player up anew; a call to a player that is not running has no effect and reads as 0.
class Player {
public:
    virtual ~Player() = default;

    // A player answers (the version query).
    virtual bool isRunning() = 0;
    // The player takes commands. A player just started may answer on the bus a moment before
    // its playlist does; the default is isRunning().
    virtual bool takesCommands() { return isRunning(); }
    // Appends one file to the playlist.
    virtual void addFile(const QString &path) = 0;
    // Empties the playlist; afterwards the player holds no file open.
    virtual void clearPlaylist() = 0;
    // Starts playing at the first entry of the playlist.
    virtual void playFromStart() = 0;
    // 1 playing, 0 neither playing nor paused, 3 paused.
    virtual int playState() = 0;
    // Position of the current song in milliseconds, its length in seconds.
    virtual qint64 positionMs() = 0;
    virtual int lengthSeconds() = 0;
    // Playback continues at that position of the current song.
    virtual void jumpTo(qint64 ms) = 0;
    virtual void play() = 0;
    virtual void pauseResume() = 0;
    virtual void stop() = 0;
    virtual void next() = 0;
    // The full path of the file the player is playing or paused in, empty when none. A Linux
    // player keeps a renamed file playing, so a rename asks this rather than waiting for an
    // "in use" error.
    virtual QString currentFile() = 0;
    // The state for a menu's or a button's look, without waiting on a player that hangs: a
    // player that does not answer within a moment counts as not running. Commands use the
    // calls above. The default asks them.
    virtual PlayerGlance glance()
    {
        PlayerGlance g;
        g.running = isRunning();
        if (g.running) {
            g.playState = playState();
            g.currentFile = currentFile();
        }
        return g;
    }
};

// No player configured: nothing answers.
class NoPlayer final : public Player {
public:
    bool isRunning() override { return false; }
    void addFile(const QString &) override {}
    void clearPlaylist() override {}
    void playFromStart() override {}
    int playState() override { return 0; }
    qint64 positionMs() override { return 0; }
    int lengthSeconds() override { return 0; }
    void jumpTo(qint64) override {}
    void play() override {}
    void pauseResume() override {}
    void stop() override {}
    void next() override {}
    QString currentFile() override { return {}; }
};

// The program of a configured player path, empty when it names none (empty or ".").
inline QString playerProgram(const QString &programPath)
{
    const QString path = programPath.trimmed();
    return path == QLatin1String(".") ? QString() : path;
}

// The player configured as `programPath`: NoPlayer when the path is empty or ".", else the
// MPRIS player of that program on the session bus. The window links the MPRIS player
// (zov_player); zov-cli has its own makePlayer, which loads it as a module when the player
// is first asked, so that a command that never asks starts without Qt D-Bus.
std::unique_ptr<Player> makePlayer(const QString &programPath);

} // namespace zov
