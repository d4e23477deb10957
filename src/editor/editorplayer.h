#pragma once

#include "platform/player.h"

#include <QObject>
#include <QString>

#include <functional>

namespace zov {

// What the tag editor needs to drive the external player. Every member may be left empty: an
// empty `player`, or one that answers nullptr or a NoPlayer, means that no player program is
// configured, and the editor's player controls stay disabled.
struct EditorPlayerHooks {
    // The player as it is now; asked anew for every command, because the session makes a new
    // player object whenever the configured program changes.
    std::function<Player *()> player;
    // Starts the configured player program when no player answers and calls its argument
    // with true once it does; with false when it could not be started or never answered (the
    // hook has told the user). It returns at once: the editor's timer and buttons stay alive
    // while it waits. Left empty, a player that does not answer is not started and play sends
    // it nothing.
    std::function<void(std::function<void(bool running)>)> ensureRunning;
    // The main window's pause and resume buttons: true shows "pause", false "resume".
    std::function<void(bool pauseShown)> pauseShownChanged;
    // The player-running marker shared with the main window: set by play, cleared by stop.
    std::function<void(bool playing)> playingMarkChanged;
};

// What the editor's player controls show.
struct EditorPlayerView {
    static constexpr int kBarSteps = 50;

    bool controlsEnabled = false; // play, stop, pause, resume and the bar
    int bar = 0;                  // 0..kBarSteps
    QString time;                 // "m:ss/m:ss", or empty
    bool timeEnabled = false;
    bool timeGrey = true;   // grey while paused or stopped, else the normal text colour
    bool pauseShown = true; // the pause button, else the resume button
    bool timerOn = false;
    int timerIntervalMs = 1;
};

// The player controls of the tag editor, without widgets: the commands of its buttons, keys,
// position bar and timer, the player's state as last reported, and what the controls show.
// The dialog calls the command for each event and then shows view().
//
// No command waits for the player: each sends its calls with Player::request and does what
// follows on the answer, when it comes; then the view has changed and the dialog is told
// (setChanged). An answer that comes after this object has gone is dropped, and so is an answer
// to a question of the timer or of an activation once another file is shown or the dialog has
// closed. The timer asks one question at a time: a tick while the last one is unanswered does
// nothing.
class EditorPlayer {
public:
    explicit EditorPlayer(EditorPlayerHooks hooks = {});
    // Called whenever an answer of the player has changed the view.
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // Requests sent and not answered yet.
    bool waiting() const { return m_outstanding > 0; }

    void setHooks(EditorPlayerHooks hooks);
    // A player program is configured: the controls are enabled. Asked again at every opening.
    bool configured() const;
    // The file being edited, after its renames: the one that "play" plays.
    void setFile(const QString &path) { m_file = path; }
    // Set when the dialog opens, by every key press and by play, stop and pause; cleared by
    // Help, Skip, Save, Save and copy and Exit. Bar changes count only while it is set.
    void setUserDriven(bool on) { m_userDriven = on; }
    bool userDriven() const { return m_userDriven; }

    // A new file is shown: the controls' enable state follows the configuration.
    void opened();
    // The dialog went away: the timer no longer runs.
    void closed();

    void play();
    void stop() { stopThen({}); }
    // Stop; `then` runs once the player has answered it (at once without a player).
    void stopThen(std::function<void()> then);
    void pauseResume();
    void tick();
    // The user moved the bar to `step`.
    void barMoved(int step);
    // Alt with a cursor key.
    enum class Key { Down, Up, Left, Right };
    void key(Key key);
    void activated();
    void deactivated();

    const EditorPlayerView &view() const { return m_view; }
    int lengthSeconds() const { return m_lengthSeconds; }
    qint64 pendingSeekMs() const { return m_pendingSeekMs; }

    // "m:ss", the seconds with a leading zero below 10.
    static QString clock(qint64 seconds);

private:
    Player *player() const;
    // Sends the request to the player; `then` runs on the answer, while this object lives.
    void send(const QList<PlayerCommand> &commands, PlayerQueries queries,
              std::function<void(const PlayerAnswer &)> then = {});
    // A question for the play state that is sent once at a time: asked again while it is
    // unanswered, the answer goes to the newest `then` only (a player that hangs makes each
    // question wait for its timeout; activations or bar moves meanwhile must not pile them up).
    struct StateQuestion {
        bool asked = false;
        std::function<void(int playState)> then;
    };
    void askPlayState(StateQuestion &question, std::function<void(int)> then);
    void playFile(const QString &file);
    void endTick(bool newSeek);
    void showTime();
    void swapPauseShown();
    void setPlayingMark(bool on);
    void startTimer(int intervalMs);

    EditorPlayerHooks m_hooks;
    EditorPlayerView m_view;
    QString m_file;
    int m_lengthSeconds = 1;    // as reported, 0 taken as 1
    qint64 m_positionMs = 0;    // as reported
    qint64 m_pendingSeekMs = 0; // 0: none
    int m_pendingStep = 0;      // the bar step the pending seek was made from
    bool m_userDriven = false;
    bool m_starting = false; // ensureRunning is waiting for the player
    bool m_polling = false;  // the timer's question is unanswered (of whichever file)
    int m_playing = 0;       // plays under way, from the press to the player's answer
    int m_outstanding = 0;
    // Counts the files shown and the closings: an answer to a question of an earlier one is
    // not acted on.
    int m_generation = 0;
    int m_shown = 0; // counts the files shown and the closings only
    StateQuestion m_stateForWindow; // activation and deactivation
    StateQuestion m_stateForBar;    // a bar move with nothing playing
    std::function<void()> m_changed;
    // The context of every request: the answers go with this object.
    QObject m_context;
};

} // namespace zov
