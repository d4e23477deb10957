#include "editor/editorplayer.h"

#include <algorithm>
#include <utility>

namespace zov {
namespace {

constexpr int kTickMs = 1;        // while nothing is known yet, or a seek was just sent
constexpr int kSeekDelayMs = 500; // from a bar move to the seek
constexpr int kPlayingMs = 1000;  // while the position advances
constexpr int kPlaying = 1;
constexpr int kStopped = 0;

} // namespace

EditorPlayer::EditorPlayer(EditorPlayerHooks hooks) : m_hooks(std::move(hooks)) {}

void EditorPlayer::setHooks(EditorPlayerHooks hooks)
{
    m_hooks = std::move(hooks);
    opened();
}

Player *EditorPlayer::player() const
{
    return m_hooks.player ? m_hooks.player() : nullptr;
}

bool EditorPlayer::configured() const
{
    Player *p = player();
    return p && !dynamic_cast<NoPlayer *>(p);
}

Player *EditorPlayer::runningPlayer() const
{
    Player *p = configured() ? player() : nullptr;
    return p && p->isRunning() ? p : nullptr;
}

void EditorPlayer::opened()
{
    m_view.controlsEnabled = configured();
    if (!m_view.controlsEnabled) {
        m_view.timerOn = false;
    }
}

void EditorPlayer::closed()
{
    m_view.timerOn = false;
    m_pendingSeekMs = 0;
}

QString EditorPlayer::clock(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void EditorPlayer::readLength(Player &p)
{
    m_lengthSeconds = std::max(1, p.lengthSeconds());
}

void EditorPlayer::showTime()
{
    m_view.time = clock(m_positionMs / 1000) + QLatin1Char('/') + clock(m_lengthSeconds);
}

void EditorPlayer::swapPauseShown()
{
    m_view.pauseShown = !m_view.pauseShown;
    m_view.timeGrey = !m_view.pauseShown; // the resume button shows while paused
    if (m_hooks.pauseShownChanged) {
        m_hooks.pauseShownChanged(m_view.pauseShown);
    }
}

void EditorPlayer::setPlayingMark(bool on)
{
    if (m_hooks.playingMarkChanged) {
        m_hooks.playingMarkChanged(on);
    }
}

void EditorPlayer::startTimer(int intervalMs)
{
    m_view.timerOn = true;
    m_view.timerIntervalMs = intervalMs;
}

void EditorPlayer::play()
{
    if (!configured()) {
        return;
    }
    setPlayingMark(true);
    m_view.pauseShown = true;
    m_view.timerOn = true;
    m_view.timeEnabled = true;
    m_view.timeGrey = false;
    Player *p = player();
    if (!p->isRunning()) {
        if (m_starting) {
            return; // pressed again while the player starts: the first press plays
        }
        m_starting = true;
        const bool started = m_hooks.ensureRunning && m_hooks.ensureRunning();
        m_starting = false;
        p = player(); // the hook may have made the player anew
        if (!started || !p) {
            // Nothing plays: the controls show it, the user has been told by the hook.
            setPlayingMark(false);
            m_view.timerOn = false;
            m_view.timeGrey = true;
            return;
        }
        // The timer may have ticked while the hook waited, and found no player.
        m_view.timerOn = true;
    }
    // A player restores its last playlist when it starts: it is cleared even then.
    p->clearPlaylist();
    p->addFile(m_file);
    p->playFromStart();
}

void EditorPlayer::stop()
{
    if (!configured()) {
        return;
    }
    setPlayingMark(false);
    if (m_view.timeEnabled) {
        m_view.time = clock(0) + QLatin1Char('/') + clock(m_lengthSeconds);
        m_view.timeGrey = true;
    } else {
        m_view.time.clear();
    }
    m_view.bar = 0;
    m_view.timerOn = false;
    m_pendingSeekMs = 0;
    m_view.pauseShown = true;
    player()->stop();
}

void EditorPlayer::pauseResume()
{
    if (!configured()) {
        return;
    }
    Player *p = player();
    p->pauseResume();
    if (p->playState() != kStopped) {
        swapPauseShown();
    }
}

void EditorPlayer::tick()
{
    Player *p = runningPlayer();
    if (!p) {
        m_view.bar = 0;
        m_view.timerOn = false;
        m_pendingSeekMs = 0;
        return;
    }
    if (m_pendingSeekMs == 0) {
        readLength(*p);
        m_positionMs = p->positionMs();
        const qint64 step = m_positionMs / 1000 * EditorPlayerView::kBarSteps / m_lengthSeconds;
        m_view.bar = int(std::clamp<qint64>(step, 0, EditorPlayerView::kBarSteps));
    } else if (m_userDriven) {
        // The target from the length the player reports now: a bar moved before the first
        // report, or one that started the playback, seeks within the track that plays.
        readLength(*p);
        const qint64 target = m_pendingStep == 0 ? 1
                                                 : qint64(m_lengthSeconds) * m_pendingStep * 1000 /
                                                       EditorPlayerView::kBarSteps;
        p->jumpTo(target);
        m_positionMs = target;
    }
    if (m_positionMs > 0) {
        showTime();
        startTimer(kPlayingMs);
    } else {
        startTimer(kTickMs);
    }
    m_pendingSeekMs = 0;
}

void EditorPlayer::barMoved(int step)
{
    if (!m_userDriven || !configured()) {
        return;
    }
    step = std::clamp(step, 0, EditorPlayerView::kBarSteps);
    m_view.bar = step;
    if (!m_view.timeEnabled && player()->playState() == kStopped) {
        play();
    }
    m_pendingStep = step;
    m_pendingSeekMs =
        step == 0 ? 1 : qint64(m_lengthSeconds) * step * 1000 / EditorPlayerView::kBarSteps;
    showTime();
    startTimer(kSeekDelayMs);
}

void EditorPlayer::key(Key key)
{
    if (!configured()) {
        return;
    }
    switch (key) {
    case Key::Down: {
        Player *p = player();
        p->pauseResume();
        if (p->playState() == kStopped) {
            play();
        } else {
            swapPauseShown();
        }
        break;
    }
    case Key::Up:
        stop();
        m_view.bar = 0;
        break;
    case Key::Left:
        barMoved(m_view.bar - 1);
        break;
    case Key::Right:
        barMoved(m_view.bar + 1);
        break;
    }
}

void EditorPlayer::activated()
{
    if (!configured()) {
        return;
    }
    const int state = player()->playState();
    m_view.bar = 0;
    if (state == kPlaying) {
        m_view.timerOn = true;
    }
    m_view.timerIntervalMs = kTickMs;
    m_view.time.clear();
}

void EditorPlayer::deactivated()
{
    if (!configured()) {
        return;
    }
    const int state = player()->playState();
    m_view.bar = 0;
    m_view.timeEnabled = false;
    if (state == kStopped) {
        m_view.timerOn = false;
    }
    m_view.pauseShown = state == kStopped || state == kPlaying;
}

} // namespace zov
