#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace zov {

class Session;

// The player commands of the main window (and of zov-cli) on the session's player: play the
// files as a new playlist, add them, stop, skip, pause or resume. A command that needs the
// player starts the configured program when no player answers and waits for it, a few seconds
// at most, with the events running (the window stays alive; a command given meanwhile is
// ignored). A player that never answers is told once through the session's Interaction.
//
// It also keeps what the player's buttons show wherever they are: the playing mark (set by
// Play, cleared by Stop) and which of pause and resume is shown.
class PlayerCommands : public QObject {
    Q_OBJECT
public:
    explicit PlayerCommands(Session &session, QObject *parent = nullptr);

    // False when nothing was done: no player configured, no files, no player to be had, or a
    // command still waiting for the player.
    bool play(const QStringList &files);
    bool add(const QStringList &files);
    void stop();
    void next();
    // The pause button: pause or resume; while the player plays or pauses, the other of the
    // two buttons is shown afterwards.
    void pauseResume();

    // A player answers and takes commands, or the configured program has been started and
    // its player answered in time. `started` tells whether it had to be started.
    bool ensureRunning(bool *started = nullptr);
    bool waiting() const { return m_waiting; }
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

private:
    bool waitForPlayer();
    void reportPlaylistError(const QString &error);

    Session &m_session;
    int m_startTimeoutMs = 5000;
    bool m_waiting = false;
    bool m_playingMark = false;
    bool m_pauseShown = true;
};

} // namespace zov
