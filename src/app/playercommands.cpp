#include "app/playercommands.h"

#include "app/session.h"
#include "platform/player.h"
#include "platform/playerplaylist.h"
#include "platform/programstart.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTimer>

#include <utility>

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

void PlayerCommands::enqueue(std::function<void(Finished)> step)
{
    m_queue.push_back(std::move(step));
    if (!m_running) {
        runNext();
    }
}

void PlayerCommands::runNext()
{
    if (m_queue.empty()) {
        m_running = false;
        emit idle();
        return;
    }
    m_running = true;
    const auto step = std::move(m_queue.front());
    m_queue.pop_front();
    // Finished is called once per step; a step whose answer never comes (the player object
    // was replaced meanwhile) must not hold up the rest, so every request below has this
    // object as its context and the player answers every request it was given.
    step([this] { runNext(); });
}

void PlayerCommands::waitForPlayer(const QString &program, QDeadlineTimer deadline,
                                   std::function<void(bool)> done)
{
    // A player that has just come onto the bus may not take commands yet (Audacious'
    // "No such plugin"): it is waited for too. Asked anew each time: a return to the window
    // meanwhile makes the session's player anew. One question at a time: the next one goes
    // out once the last one is answered.
    m_session.player().request({}, PlayerQuery::TakesCommands, this,
                               [this, program, deadline, done](const PlayerAnswer &a) {
                                   if (a.takesCommands) {
                                       done(true);
                                   } else if (deadline.hasExpired()) {
                                       done(false);
                                   } else {
                                       QTimer::singleShot(
                                           kPollMs, this, [this, program, deadline, done] {
                                               waitForPlayer(program, deadline, done);
                                           });
                                   }
                               });
}

void PlayerCommands::checkRunning(std::function<void(bool running, bool started)> done)
{
    if (!m_session.playerConfigured()) {
        done(false, false);
        return;
    }
    m_session.player().request({}, PlayerQuery::Running, this, [this, done](const PlayerAnswer &a) {
        if (a.running) {
            done(true, false);
            return;
        }
        const QString program = m_session.settings().playerPath;
        QString error;
        if (!startProgram(program, {}, QFileInfo(program).absolutePath(), &error)) {
            m_session.interaction().inform(
                BoxKind::Error,
                tr("The player program could not be started.\n\n%1\n%2").arg(program, error));
            done(false, false);
            return;
        }
        m_waiting = true;
        waitForPlayer(program, QDeadlineTimer(m_startTimeoutMs), [this, program, done](bool ok) {
            m_waiting = false;
            if (!ok) {
                m_session.interaction().inform(
                    BoxKind::Error, notAnsweringMessage(program, m_startTimeoutMs / 1000));
            }
            done(ok, true);
        });
    });
}

void PlayerCommands::askState(std::function<void(const PlayerAnswer &)> done)
{
    // One question waits for its turn at most: a player that hangs makes every question wait
    // for its timeout, and a selection that changes meanwhile must not pile them up. The
    // waiting question takes the newest `done`; the answer is the player's state when asked.
    m_stateWanted = std::move(done);
    if (m_stateQueued) {
        return;
    }
    m_stateQueued = true;
    enqueue([this](const Finished &finished) {
        m_stateQueued = false;
        m_session.player().request(
            {}, PlayerQuery::Running | PlayerQuery::PlayState, this,
            [done = std::exchange(m_stateWanted, {}), finished](const PlayerAnswer &a) {
                if (done) {
                    done(a);
                }
                finished();
            });
    });
}

void PlayerCommands::ensureRunning(std::function<void(bool running, bool started)> done)
{
    if (!m_session.playerConfigured() || m_waiting) {
        done(false, false);
        return;
    }
    enqueue([this, done](const Finished &finished) {
        checkRunning([done, finished](bool running, bool started) {
            done(running, started);
            finished();
        });
    });
}

void PlayerCommands::sendFiles(const QStringList &files, const Done &done,
                               std::function<void(const Finished &)> send)
{
    if (files.isEmpty() || !m_session.playerConfigured() || m_waiting) {
        if (done) {
            done(false);
        }
        return;
    }
    enqueue([this, done, send = std::move(send)](const Finished &finished) {
        checkRunning([done, send, finished](bool running, bool) {
            if (running) {
                send(finished);
                return;
            }
            if (done) {
                done(false);
            }
            finished();
        });
    });
}

void PlayerCommands::play(const QStringList &files, Done done)
{
    sendFiles(files, done, [this, files, done](const Finished &finished) {
        setPlayingMark(true);
        setPauseShown(true);
        if (QString e; !m_session.playlist().writeCopy(files, &e)) {
            reportPlaylistError(e);
        }
        // Clears first, also a player just started that brought back its last playlist.
        QList<PlayerCommand> commands{PlayerCommand::of(PlayerCommand::Kind::ClearPlaylist)};
        for (const QString &f : files) {
            commands << PlayerCommand::addFile(f);
        }
        commands << PlayerCommand::of(PlayerCommand::Kind::PlayFromStart);
        m_session.player().request(commands, {}, this, [done, finished](const PlayerAnswer &) {
            if (done) {
                done(true);
            }
            finished();
        });
    });
}

void PlayerCommands::add(const QStringList &files, Done done)
{
    sendFiles(files, done, [this, files, done](const Finished &finished) {
        bool addToPlayer = true;
        if (QString e; !m_session.playlist().appendToCopy(files, &e, &addToPlayer)) {
            reportPlaylistError(e);
        }
        QList<PlayerCommand> commands;
        if (addToPlayer) {
            for (const QString &f : files) {
                commands << PlayerCommand::addFile(f);
            }
        }
        m_session.player().request(commands, {}, this, [done, finished](const PlayerAnswer &) {
            if (done) {
                done(true);
            }
            finished();
        });
    });
}

void PlayerCommands::stop(Done done)
{
    setPlayingMark(false);
    if (m_waiting) {
        if (done) {
            done(false);
        }
        return;
    }
    enqueue([this, done](const Finished &finished) {
        m_session.player().request({PlayerCommand::of(PlayerCommand::Kind::Stop)}, {}, this,
                                   [this, done, finished](const PlayerAnswer &) {
                                       PlayerPlaylist &playlist = m_session.playlist();
                                       if (QString e; playlist.exists() && !playlist.remove(&e)) {
                                           m_session.interaction().inform(BoxKind::Error, e);
                                       }
                                       if (done) {
                                           done(true);
                                       }
                                       finished();
                                   });
    });
}

void PlayerCommands::next(Done done)
{
    if (m_waiting) {
        if (done) {
            done(false);
        }
        return;
    }
    enqueue([this, done](const Finished &finished) {
        m_session.player().request({PlayerCommand::of(PlayerCommand::Kind::Next)}, {}, this,
                                   [done, finished](const PlayerAnswer &) {
                                       if (done) {
                                           done(true);
                                       }
                                       finished();
                                   });
    });
}

void PlayerCommands::pauseResume(Done done)
{
    if (m_waiting) {
        if (done) {
            done(false);
        }
        return;
    }
    enqueue([this, done](const Finished &finished) {
        m_session.player().request({PlayerCommand::of(PlayerCommand::Kind::PauseResume)},
                                   PlayerQuery::PlayState, this,
                                   [this, done, finished](const PlayerAnswer &a) {
                                       if (a.playState != 0) {
                                           setPauseShown(!m_pauseShown);
                                       }
                                       if (done) {
                                           done(true);
                                       }
                                       finished();
                                   });
    });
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
