#pragma once

#include "platform/player.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace zov {

class Session;

// The player commands of the main window (and of zov-cli) on the session's player: play the
// files as a new playlist, add them, stop, skip, pause or resume. No command waits for the
// player: each one sends its calls with Player::request and goes on when the player answers,
// with the window's events running all the while. The commands run one after the other in
// the order they were given, each whole (with the player's answers) before the next starts,
// so the player gets them in that order. A command that needs the player starts the
// configured program when no player answers and waits for it, a few seconds at most (a
// command given meanwhile is ignored). A player that never answers is told once through the
// session's Interaction.
//
// It also keeps what the player's buttons show wherever they are: the playing mark (set by
// Play, cleared by Stop) and which of pause and resume is shown.
class PlayerCommands : public QObject {
    Q_OBJECT
public:
    // What a command did, given to its `done` once it has run: false when nothing was done
    // (no player configured, no files, no player to be had, or a command still waiting for
    // the player).
    using Done = std::function<void(bool done)>;

    explicit PlayerCommands(Session &session, QObject *parent = nullptr);

    void play(const QStringList &files, Done done = {});
    void add(const QStringList &files, Done done = {});
    void stop(Done done = {});
    void next(Done done = {});
    // The pause button: pause or resume; while the player plays or pauses, the other of the
    // two buttons is shown afterwards.
    void pauseResume(Done done = {});

    // Asks the player whether it runs and what it plays, in turn with the commands; `done`
    // gets the answer. A question that still waits for its turn is not asked twice: it is
    // answered to the `done` of the newest call only.
    void askState(std::function<void(const PlayerAnswer &)> done);
    // A player answers and takes commands, or the configured program has been started and
    // its player answered in time; `started` tells whether it had to be started. Runs in the
    // order of the commands, like them.
    void ensureRunning(std::function<void(bool running, bool started)> done);
    // A started player is being waited for.
    bool waiting() const { return m_waiting; }
    // A command is under way or waiting for its turn.
    bool busy() const { return m_running || !m_queue.empty(); }
    // How long a started player is waited for (5 s).
    void setStartTimeout(int ms) { m_startTimeoutMs = ms; }

    bool playingMark() const { return m_playingMark; }
    void setPlayingMark(bool on);
    bool pauseShown() const { return m_pauseShown; }
    void setPauseShown(bool pauseShown);

    static QString notAnsweringMessage(const QString &program, int seconds);

signals:
    void pauseShownChanged(bool pauseShown);
    void playingMarkChanged(bool on);
    // Every command given has run.
    void idle();

private:
    using Finished = std::function<void()>;
    // Runs `step` once the commands before it have run; `step` calls its Finished at its end.
    void enqueue(std::function<void(Finished)> step);
    void runNext();
    void checkRunning(std::function<void(bool running, bool started)> done);
    // Queues the sending of `files` once the player runs (started if need be): `send` gets the
    // commands' end; `done` hears false at once when there is nothing to send or no player.
    void sendFiles(const QStringList &files, const Done &done,
                   std::function<void(const Finished &)> send);
    void waitForPlayer(const QString &program, QDeadlineTimer deadline,
                       std::function<void(bool)> done);
    void reportPlaylistError(const QString &error);

    Session &m_session;
    int m_startTimeoutMs = 5000;
    bool m_waiting = false;
    bool m_playingMark = false;
    bool m_pauseShown = true;
    std::deque<std::function<void(Finished)>> m_queue;
    bool m_running = false;
    bool m_stateQueued = false; // askState's question waits in m_queue
    std::function<void(const PlayerAnswer &)> m_stateWanted;
};

} // namespace zov
