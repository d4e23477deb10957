#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zov {

// What a menu or a button shows of the player.
struct PlayerGlance {
    bool running = false;
    int playState = 0;   // as Player::playState()
    QString currentFile; // as Player::currentFile()
};

// One command of a request (Player::request), as the blocking calls of the same names.
struct PlayerCommand {
    enum class Kind { AddFile, ClearPlaylist, PlayFromStart, JumpTo, Play, PauseResume, Stop, Next };
    Kind kind;
    QString path; // AddFile
    qint64 ms = 0; // JumpTo

    static PlayerCommand addFile(const QString &path) { return {Kind::AddFile, path, 0}; }
    static PlayerCommand jumpTo(qint64 ms) { return {Kind::JumpTo, {}, ms}; }
    static PlayerCommand of(Kind kind) { return {kind, {}, 0}; }
};

// What a request asks after its commands.
enum class PlayerQuery {
    Running = 1,
    TakesCommands = 2, // also sets running
    PlayState = 4,
    Length = 8,
    Position = 16,
    CurrentFile = 32,
};
Q_DECLARE_FLAGS(PlayerQueries, PlayerQuery)
Q_DECLARE_OPERATORS_FOR_FLAGS(PlayerQueries)

// The answers to a request; what it did not ask stays as here.
struct PlayerAnswer {
    bool running = false;
    bool takesCommands = false;
    int playState = 0;
    int lengthSeconds = 0;
    qint64 positionMs = 0;
    QString currentFile;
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

    // The window's way to the player, which never waits for it: sends `commands` in order,
    // then asks `queries`, and hands the answers to `done` once the player has given them (or
    // the calls have failed or timed out; then the answers are those of a player that is not
    // running). Requests reach the player in the order they were made, each one whole before
    // the next. `done` runs only while `context` still exists (a null context is none to
    // watch); an answer for a window that has gone is dropped.
    //
    // This default makes the blocking calls above one after the other and then runs `done`
    // before it returns; the MPRIS player sends them asynchronously and runs `done` from the
    // event loop.
    virtual void request(const QList<PlayerCommand> &commands, PlayerQueries queries,
                         QObject *context, std::function<void(const PlayerAnswer &)> done)
    {
        const bool watched = context != nullptr;
        const QPointer<QObject> alive(context);
        for (const PlayerCommand &c : commands) {
            runBlocking(c);
        }
        PlayerAnswer a = askBlocking(queries);
        if (done && (!watched || alive)) {
            done(a);
        }
    }

protected:
    void runBlocking(const PlayerCommand &c)
    {
        switch (c.kind) {
        case PlayerCommand::Kind::AddFile:
            addFile(c.path);
            break;
        case PlayerCommand::Kind::ClearPlaylist:
            clearPlaylist();
            break;
        case PlayerCommand::Kind::PlayFromStart:
            playFromStart();
            break;
        case PlayerCommand::Kind::JumpTo:
            jumpTo(c.ms);
            break;
        case PlayerCommand::Kind::Play:
            play();
            break;
        case PlayerCommand::Kind::PauseResume:
            pauseResume();
            break;
        case PlayerCommand::Kind::Stop:
            stop();
            break;
        case PlayerCommand::Kind::Next:
            next();
            break;
        }
    }
    PlayerAnswer askBlocking(PlayerQueries queries)
    {
        PlayerAnswer a;
        if (queries.testFlag(PlayerQuery::TakesCommands)) {
            a.takesCommands = takesCommands();
            a.running = a.takesCommands || isRunning();
        } else if (queries.testFlag(PlayerQuery::Running)) {
            a.running = isRunning();
        }
        if (queries & (PlayerQuery::Running | PlayerQuery::TakesCommands) && !a.running) {
            return a; // a player that is not there reads as 0
        }
        if (queries.testFlag(PlayerQuery::PlayState)) {
            a.playState = playState();
        }
        if (queries.testFlag(PlayerQuery::Length)) {
            a.lengthSeconds = lengthSeconds();
        }
        if (queries.testFlag(PlayerQuery::Position)) {
            a.positionMs = positionMs();
        }
        if (queries.testFlag(PlayerQuery::CurrentFile)) {
            a.currentFile = currentFile();
        }
        return a;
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
