#include "editor/editorplayer.h"

#include <QPointer>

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

void EditorPlayer::send(const QList<PlayerCommand> &commands, PlayerQueries queries,
                        std::function<void(const PlayerAnswer &)> then)
{
    ++m_outstanding;
    auto answered = [this, then = std::move(then)](const PlayerAnswer &a) {
        --m_outstanding;
        if (then) {
            then(a);
        }
        if (m_changed) {
            m_changed();
        }
    };
    Player *p = player();
    if (!p) {
        // No player at all answers as one that is not running, from the event loop as well:
        // whatever waits for the answer (the timer's question, a play) is not left waiting.
        QMetaObject::invokeMethod(
            &m_context, [answered = std::move(answered)] { answered(PlayerAnswer{}); },
            Qt::QueuedConnection);
        return;
    }
    p->request(commands, queries, &m_context, std::move(answered));
}

void EditorPlayer::askPlayState(StateQuestion &question, std::function<void(int)> then)
{
    // The newest purpose takes the answer; one question is out at a time.
    question.then = std::move(then);
    if (question.asked) {
        return;
    }
    question.asked = true;
    send({}, PlayerQuery::PlayState, [&question](const PlayerAnswer &a) {
        question.asked = false;
        if (const auto answer = std::exchange(question.then, {})) {
            answer(a.playState);
        }
    });
}

void EditorPlayer::opened()
{
    ++m_generation;
    ++m_shown;
    m_view.controlsEnabled = configured();
    if (!m_view.controlsEnabled) {
        m_view.timerOn = false;
    }
}

void EditorPlayer::closed()
{
    ++m_generation;
    ++m_shown;
    m_view.timerOn = false;
    m_pendingSeekMs = 0;
}

QString EditorPlayer::clock(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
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
    if (m_starting) {
        return; // pressed again while the player starts: the first press plays
    }
    const QString file = m_file;
    ++m_playing;
    send({}, PlayerQuery::Running, [this, file](const PlayerAnswer &a) {
        if (a.running) {
            playFile(file);
            return;
        }
        const auto notPlaying = [this] {
            // Nothing plays: the controls show it, the user has been told by the hook.
            --m_playing;
            setPlayingMark(false);
            m_view.timerOn = false;
            m_view.timeGrey = true;
        };
        if (!m_hooks.ensureRunning) {
            notPlaying();
            return;
        }
        m_starting = true;
        m_hooks.ensureRunning(
            [this, file, notPlaying, alive = QPointer<QObject>(&m_context)](bool started) {
                if (!alive) {
                    return; // the dialog has gone meanwhile
                }
                m_starting = false;
                if (!started || !player()) { // the hook may have made the player anew
                    notPlaying();
                } else {
                    // The timer may have ticked while the hook waited, and found no player.
                    m_view.timerOn = true;
                    playFile(file);
                }
                if (m_changed) {
                    m_changed();
                }
            });
    });
}

void EditorPlayer::playFile(const QString &file)
{
    // A player restores its last playlist when it starts: it is cleared even then. The three
    // go in one request, which the player gets whole and in this order.
    send({PlayerCommand::of(PlayerCommand::Kind::ClearPlaylist), PlayerCommand::addFile(file),
          PlayerCommand::of(PlayerCommand::Kind::PlayFromStart)},
         {}, [this](const PlayerAnswer &) { --m_playing; });
}

void EditorPlayer::stopThen(std::function<void()> then)
{
    if (!configured()) {
        if (then) {
            then();
        }
        return;
    }
    setPlayingMark(false);
    // A position the timer asked for before is no longer the player's.
    ++m_generation;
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
    // What follows the stop is for the file shown now: once the dialog has closed or shows
    // another file, it is not done.
    send({PlayerCommand::of(PlayerCommand::Kind::Stop)}, {},
         [this, then, shown = m_shown](const PlayerAnswer &) {
             if (then && shown == m_shown) {
                 then();
             }
         });
}

void EditorPlayer::pauseResume()
{
    if (!configured()) {
        return;
    }
    send({PlayerCommand::of(PlayerCommand::Kind::PauseResume)}, PlayerQuery::PlayState,
         [this](const PlayerAnswer &a) {
             if (a.playState != kStopped) {
                 swapPauseShown();
             }
         });
}

void EditorPlayer::tick()
{
    if (m_polling) {
        return; // the last question is not answered yet: no second one behind it
    }
    if (!configured()) {
        m_view.bar = 0;
        m_view.timerOn = false;
        m_pendingSeekMs = 0;
        return;
    }
    // The pending seek is taken now; a bar moved before the answer makes a new one for the
    // next tick.
    const qint64 seek = m_pendingSeekMs;
    const int step = m_pendingStep;
    m_pendingSeekMs = 0;
    const int generation = m_generation;
    const auto current = [this, generation] { return generation == m_generation; };
    m_polling = true;
    const auto notRunning = [this] {
        if (m_playing > 0) {
            return; // asked before the player that play starts was there: it is waited for
        }
        m_view.bar = 0;
        m_view.timerOn = false;
        m_pendingSeekMs = 0;
    };
    if (seek == 0) {
        send({}, PlayerQuery::Running | PlayerQuery::Length | PlayerQuery::Position,
             [this, current, notRunning](const PlayerAnswer &a) {
                 m_polling = false;
                 if (!current()) {
                     return;
                 }
                 if (!a.running) {
                     notRunning();
                     return;
                 }
                 m_lengthSeconds = std::max(1, a.lengthSeconds);
                 m_positionMs = a.positionMs;
                 const bool newSeek = m_pendingSeekMs != 0;
                 if (!newSeek) {
                     const qint64 bar =
                         m_positionMs / 1000 * EditorPlayerView::kBarSteps / m_lengthSeconds;
                     m_view.bar = int(std::clamp<qint64>(bar, 0, EditorPlayerView::kBarSteps));
                 }
                 endTick(newSeek);
             });
        return;
    }
    if (!m_userDriven) {
        send({}, PlayerQuery::Running, [this, current, notRunning](const PlayerAnswer &a) {
            m_polling = false;
            if (!current()) {
                return;
            }
            if (!a.running) {
                notRunning();
                return;
            }
            endTick(m_pendingSeekMs != 0);
        });
        return;
    }
    // The target from the length the player reports now: a bar moved before the first report,
    // or one that started the playback, seeks within the track that plays.
    send({}, PlayerQuery::Running | PlayerQuery::Length,
         [this, current, notRunning, step](const PlayerAnswer &a) {
             if (!current()) {
                 m_polling = false;
                 return;
             }
             if (!a.running) {
                 m_polling = false;
                 notRunning();
                 return;
             }
             m_lengthSeconds = std::max(1, a.lengthSeconds);
             const qint64 target = step == 0 ? 1
                                             : qint64(m_lengthSeconds) * step * 1000 /
                                                   EditorPlayerView::kBarSteps;
             send({PlayerCommand::jumpTo(target)}, {}, [this, current, target](const PlayerAnswer &) {
                 m_polling = false;
                 if (!current()) {
                     return;
                 }
                 m_positionMs = target;
                 endTick(m_pendingSeekMs != 0);
             });
         });
}

void EditorPlayer::endTick(bool newSeek)
{
    if (newSeek) {
        return; // the bar was moved meanwhile: its seek and its timer stand
    }
    if (m_positionMs > 0) {
        showTime();
        startTimer(kPlayingMs);
    } else {
        startTimer(kTickMs);
    }
}

void EditorPlayer::barMoved(int step)
{
    if (!m_userDriven || !configured()) {
        return;
    }
    step = std::clamp(step, 0, EditorPlayerView::kBarSteps);
    m_view.bar = step;
    if (!m_view.timeEnabled) {
        askPlayState(m_stateForBar, [this](int state) {
            if (state == kStopped && !m_view.timeEnabled) {
                play();
            }
        });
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
    case Key::Down:
        send({PlayerCommand::of(PlayerCommand::Kind::PauseResume)}, PlayerQuery::PlayState,
             [this](const PlayerAnswer &a) {
                 if (a.playState == kStopped) {
                     play();
                 } else {
                     swapPauseShown();
                 }
             });
        break;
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
    m_view.bar = 0;
    m_view.timerIntervalMs = kTickMs;
    m_view.time.clear();
    const int generation = m_generation;
    askPlayState(m_stateForWindow, [this, generation](int state) {
        if (generation == m_generation && state == kPlaying) {
            m_view.timerOn = true;
        }
    });
}

void EditorPlayer::deactivated()
{
    if (!configured()) {
        return;
    }
    m_view.bar = 0;
    m_view.timeEnabled = false;
    const int generation = m_generation;
    askPlayState(m_stateForWindow, [this, generation](int state) {
        if (generation != m_generation) {
            return;
        }
        if (state == kStopped) {
            m_view.timerOn = false;
        }
        m_view.pauseShown = state == kStopped || state == kPlaying;
    });
}

} // namespace zov
