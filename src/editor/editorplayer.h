#pragma once

#include "platform/player.h"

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
    // Starts the configured player program when no player answers and waits until it does;
    // false when it could not be started or never answered (the hook has told the user). It
    // may run an event loop while it waits: the editor's timer and buttons stay alive. Left
    // empty, a player that does not answer is not started and play sends it nothing.
    std::function<bool()> ensureRunning;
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
class EditorPlayer {
public:
    explicit EditorPlayer(EditorPlayerHooks hooks = {});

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
    void stop();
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
    Player *runningPlayer() const;
    void readLength(Player &p);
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
};

} // namespace zov
