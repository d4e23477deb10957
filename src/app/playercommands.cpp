#include "app/playercommands.h"

#include "app/session.h"
#include "platform/player.h"
#include "platform/playerplaylist.h"
#include "platform/programstart.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

namespace zov {
namespace {

constexpr int kPollMs = 50;

} // namespace

PlayerCommands::PlayerCommands(Session &session, QObject *parent)
    : QObject(parent), m_session(session)
{
}

QString PlayerCommands::notAnsweringMessage(const QString &program, int seconds)
{
    return tr("The player does not answer.\n\n%1 was started, but no player answered within %2 "
              "seconds. Is it a player that can be controlled over MPRIS?")
        .arg(program)
        .arg(seconds);
}

bool PlayerCommands::waitForPlayer()
{
    const QDeadlineTimer deadline(m_startTimeoutMs);
    QEventLoop loop;
    QTimer poll;
    bool answered = false;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        // A player that has just come onto the bus may not take commands yet (Audacious'
        // "No such plugin"): it is waited for too.
        // Asked anew each time: a return to the window meanwhile makes the session's player
        // anew.
        answered = m_session.player().takesCommands();
        if (answered || deadline.hasExpired()) {
            loop.quit();
        }
    });
    poll.start(kPollMs);
    loop.exec();
    return answered;
}

bool PlayerCommands::ensureRunning(bool *started)
{
    if (started) {
        *started = false;
    }
    if (!m_session.playerConfigured() || m_waiting) {
        return false;
    }
    if (m_session.player().isRunning()) {
        return true;
    }
    const QString program = m_session.settings().playerPath;
    QString error;
    if (!startProgram(program, {}, QFileInfo(program).absolutePath(), &error)) {
        m_session.interaction().inform(
            BoxKind::Error,
            tr("The player program could not be started.\n\n%1\n%2").arg(program, error));
        return false;
    }
    if (started) {
        *started = true;
    }
    m_waiting = true;
    const auto done = qScopeGuard([this] { m_waiting = false; });
    if (!waitForPlayer()) {
        m_session.interaction().inform(BoxKind::Error,
                                       notAnsweringMessage(program, m_startTimeoutMs / 1000));
        return false;
    }
    return true;
}

bool PlayerCommands::play(const QStringList &files)
{
    if (files.isEmpty() || !ensureRunning()) {
        return false;
    }
    setPlayingMark(true);
    setPauseShown(true);
    // Clears first, also a player just started that brought back its last playlist.
    if (QString e; !m_session.playlist().play(files, &e)) {
        reportPlaylistError(e);
    }
    return true;
}

bool PlayerCommands::add(const QStringList &files)
{
    if (files.isEmpty() || !ensureRunning()) {
        return false;
    }
    if (QString e; !m_session.playlist().add(files, &e)) {
        reportPlaylistError(e);
    }
    return true;
}

void PlayerCommands::stop()
{
    setPlayingMark(false);
    if (m_waiting) {
        return;
    }
    m_session.player().stop();
    PlayerPlaylist &playlist = m_session.playlist();
    if (QString e; playlist.exists() && !playlist.remove(&e)) {
        m_session.interaction().inform(BoxKind::Error, e);
    }
}

void PlayerCommands::next()
{
    if (!m_waiting) {
        m_session.player().next();
    }
}

void PlayerCommands::pauseResume()
{
    if (m_waiting) {
        return;
    }
    Player &player = m_session.player();
    player.pauseResume();
    if (player.playState() != 0) {
        setPauseShown(!m_pauseShown);
    }
}

void PlayerCommands::setPlayingMark(bool on)
{
    if (on != m_playingMark) {
        m_playingMark = on;
        emit playingMarkChanged(on);
    }
}

void PlayerCommands::setPauseShown(bool pauseShown)
{
    if (pauseShown != m_pauseShown) {
        m_pauseShown = pauseShown;
        emit pauseShownChanged(pauseShown);
    }
}

void PlayerCommands::reportPlaylistError(const QString &error)
{
    m_session.interaction().inform(
        BoxKind::Error,
        tr("The player's playlist copy wpl.zov could not be written.\n\n%1").arg(error));
}

} // namespace zov
