#include "platform/mprisplayer.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace zov {
namespace {

constexpr int kTimeoutMs = 2000;
constexpr int kGlanceMs = 200;
constexpr unsigned long kPollMs = 5;

const QString kMprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kTrackListInterface = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The track list's "before the first track".
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

const QString kAudaciousService = QStringLiteral("org.atheme.audacious");
const QString kAudaciousPath = QStringLiteral("/org/atheme/audacious");

bool answered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

// An error that the player itself gave, as opposed to a player that is not there or did not
// answer in time.
bool answeredWithError(const QDBusMessage &reply)
{
    switch (QDBusError(reply).type()) {
    case QDBusError::InvalidArgs:
    case QDBusError::UnknownProperty:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::NotSupported:
        return true;
    default:
        return false;
    }
}

// A value of a D-Bus dictionary or variant that Qt could not turn into a plain type by itself
// arrives as a QDBusArgument.
template <typename T> T demarshalled(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        return qdbus_cast<T>(value.value<QDBusArgument>());
    }
    return value.value<T>();
}

// MPRIS wants an object path for track ids; some players send a string.
QString objectPathText(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

int playStateOf(const QString &status)
{
    if (status == QLatin1String("Playing")) {
        return 1;
    }
    if (status == QLatin1String("Paused")) {
        return 3;
    }
    return 0;
}

QString localFileOf(const QVariantMap &metadata)
{
    const QUrl url(metadata.value(QStringLiteral("xesam:url")).toString());
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// A player that did not answer in time, as opposed to one that is not there.
bool timedOut(const QDBusMessage &reply)
{
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::NoReply || type == QDBusError::Timeout ||
           type == QDBusError::TimedOut;
}

} // namespace

MprisPlayer::MprisPlayer(const QString &programPath, const QDBusConnection &bus)
    : m_bus(bus), m_calls(std::make_unique<QObject>())
{
    const QString name = QFileInfo(programPath).completeBaseName();
    m_service = kMprisPrefix + name;
    m_isAudacious = name.compare(QLatin1String("audacious"), Qt::CaseInsensitive) == 0;
}

void MprisPlayer::send(Wait wait, const QString &service, const QString &path,
                       const QString &interface, const QString &method,
                       const QVariantList &arguments, Answer then)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Asking whether a player runs must never start one.
    message.setAutoStartService(false);
    if (wait == Wait::Block) {
        then(m_bus.call(message, QDBus::Block, kTimeoutMs));
        return;
    }
    // The watcher belongs to m_calls: a player object that goes takes its calls along, and
    // an answer that comes later reaches nothing.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, kTimeoutMs), m_calls.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_calls.get(),
                     [this, watcher, then = std::move(then)] {
                         const QDBusMessage reply = watcher->reply();
                         watcher->deleteLater();
                         if (timedOut(reply)) {
                             m_hung = true;
                         }
                         then(reply);
                     });
}

void MprisPlayer::sendMpris(Wait wait, const QString &interface, const QString &method,
                            const QVariantList &arguments, Answer then)
{
    send(wait, m_service, kObjectPath, interface, method, arguments, std::move(then));
}

void MprisPlayer::sendAudacious(Wait wait, const QString &method, const QVariantList &arguments,
                                Answer then)
{
    send(wait, kAudaciousService, kAudaciousPath, kAudaciousService, method, arguments,
         std::move(then));
}

void MprisPlayer::property(Wait wait, const QString &interface, const QString &name,
                           std::function<void(const QDBusMessage &, const QVariant &)> then)
{
    sendMpris(wait, kPropertiesInterface, QStringLiteral("Get"), {interface, name},
              [then = std::move(then)](const QDBusMessage &r) {
                  if (!answered(r) || r.arguments().isEmpty()) {
                      then(r, {});
                      return;
                  }
                  then(r, r.arguments().constFirst().value<QDBusVariant>().variant());
              });
}

void MprisPlayer::metadata(Wait wait, std::function<void(const QVariantMap &)> then)
{
    property(wait, kPlayerInterface, QStringLiteral("Metadata"),
             [then = std::move(then)](const QDBusMessage &, const QVariant &value) {
                 then(demarshalled<QVariantMap>(value));
             });
}

void MprisPlayer::trackIds(Wait wait, std::function<void(const QStringList &)> then)
{
    property(wait, kTrackListInterface, QStringLiteral("Tracks"),
             [then = std::move(then)](const QDBusMessage &, const QVariant &tracks) {
                 QStringList ids;
                 for (const QDBusObjectPath &id : demarshalled<QList<QDBusObjectPath>>(tracks)) {
                     ids.append(id.path());
                 }
                 then(ids);
             });
}

void MprisPlayer::audaciousLength(Wait wait, std::function<void(qsizetype)> then)
{
    sendAudacious(wait, QStringLiteral("Length"), {},
                  [then = std::move(then)](const QDBusMessage &reply) {
                      then(answered(reply) ? reply.arguments().value(0).toInt() : -1);
                  });
}

void MprisPlayer::playlistAccess(Wait wait, std::function<void(PlaylistAccess)> then)
{
    property(wait, kRootInterface, QStringLiteral("HasTrackList"),
             [this, then = std::move(then)](const QDBusMessage &reply, const QVariant &has) {
                 if (answered(reply) && has.toBool()) {
                     then(PlaylistAccess::TrackList);
                 } else if (!answered(reply) && !answeredWithError(reply)) {
                     then(PlaylistAccess::None); // not running
                 } else {
                     then(m_isAudacious ? PlaylistAccess::Audacious : PlaylistAccess::None);
                 }
             });
}

void MprisPlayer::waitForGrowth(
    Wait wait, const std::function<void(Wait, std::function<void(qsizetype)>)> &length,
    qsizetype before, QDeadlineTimer deadline, Then then)
{
    if (wait == Wait::Block) {
        qsizetype now = before;
        do {
            length(Wait::Block, [&now](qsizetype n) { now = n; });
        } while (now == before && !deadline.hasExpired() && (QThread::msleep(kPollMs), true));
        then();
        return;
    }
    length(Wait::Async, [this, length, before, deadline, then](qsizetype now) {
        if (now != before || deadline.hasExpired() || m_hung) {
            then();
            return;
        }
        QTimer::singleShot(int(kPollMs), m_calls.get(), [this, length, before, deadline, then] {
            waitForGrowth(Wait::Async, length, before, deadline, then);
        });
    });
}

void MprisPlayer::queryRunning(Wait wait, std::function<void(bool)> then)
{
    property(wait, kRootInterface, QStringLiteral("Identity"),
             [then = std::move(then)](const QDBusMessage &reply, const QVariant &) {
                 then(answered(reply));
             });
}

void MprisPlayer::queryTakesCommands(Wait wait, std::function<void(bool)> then)
{
    queryRunning(wait, [this, wait, then = std::move(then)](bool running) {
        if (!running || !m_isAudacious) {
            then(running);
            return;
        }
        sendAudacious(wait, QStringLiteral("Length"), {},
                      [then](const QDBusMessage &reply) { then(answered(reply)); });
    });
}

void MprisPlayer::queryPlayState(Wait wait, std::function<void(int)> then)
{
    property(wait, kPlayerInterface, QStringLiteral("PlaybackStatus"),
             [then = std::move(then)](const QDBusMessage &, const QVariant &status) {
                 then(playStateOf(status.toString()));
             });
}

void MprisPlayer::queryPosition(Wait wait, std::function<void(qint64)> then)
{
    property(wait, kPlayerInterface, QStringLiteral("Position"),
             [then = std::move(then)](const QDBusMessage &, const QVariant &position) {
                 then(position.toLongLong() / 1000);
             });
}

void MprisPlayer::queryLength(Wait wait, std::function<void(int)> then)
{
    metadata(wait, [then = std::move(then)](const QVariantMap &m) {
        then(static_cast<int>(m.value(QStringLiteral("mpris:length")).toLongLong() / 1000000));
    });
}

void MprisPlayer::queryCurrentFile(Wait wait, std::function<void(const QString &)> then)
{
    metadata(wait, [then = std::move(then)](const QVariantMap &m) { then(localFileOf(m)); });
}

void MprisPlayer::sendAddFile(Wait wait, const QString &path, Then then)
{
    // Players may add in the background (Audacious does): the file is there once the playlist
    // has grown. Waiting for that keeps a playFromStart right after from finding it empty.
    const QDeadlineTimer deadline(kTimeoutMs);
    playlistAccess(wait, [this, wait, path, deadline, then](PlaylistAccess access) {
        switch (access) {
        case PlaylistAccess::TrackList:
            trackIds(wait, [this, wait, path, deadline, then](const QStringList &ids) {
                const QString after = ids.isEmpty() ? kNoTrack : ids.constLast();
                const qsizetype before = ids.size();
                sendMpris(wait, kTrackListInterface, QStringLiteral("AddTrack"),
                          {fileUrl(path), QVariant::fromValue(QDBusObjectPath(after)), false},
                          [this, wait, before, deadline, then](const QDBusMessage &reply) {
                              if (!answered(reply)) {
                                  then();
                                  return;
                              }
                              const auto length = [this](Wait w,
                                                         std::function<void(qsizetype)> got) {
                                  trackIds(w, [got](const QStringList &now) { got(now.size()); });
                              };
                              waitForGrowth(wait, length, before, deadline, then);
                          });
            });
            return;
        case PlaylistAccess::Audacious:
            audaciousLength(wait, [this, wait, path, deadline, then](qsizetype before) {
                if (before < 0) {
                    then();
                    return;
                }
                sendAudacious(wait, QStringLiteral("AddUrl"), {fileUrl(path)},
                              [this, wait, before, deadline, then](const QDBusMessage &reply) {
                                  if (!answered(reply)) {
                                      then();
                                      return;
                                  }
                                  const auto length = [this](Wait w,
                                                             std::function<void(qsizetype)> got) {
                                      audaciousLength(w, std::move(got));
                                  };
                                  waitForGrowth(wait, length, before, deadline, then);
                              });
            });
            return;
        case PlaylistAccess::None:
            then();
            return;
        }
    });
}

void MprisPlayer::sendClearPlaylist(Wait wait, Then then)
{
    playlistAccess(wait, [this, wait, then](PlaylistAccess access) {
        if (access == PlaylistAccess::None) {
            then();
            return;
        }
        // A player may keep playing a track that left its track list; the file must be closed.
        sendPlayerMethod(wait, QStringLiteral("Stop"), [this, wait, access, then] {
            if (access == PlaylistAccess::Audacious) {
                sendAudacious(wait, QStringLiteral("Clear"), {},
                              [then](const QDBusMessage &) { then(); });
                return;
            }
            trackIds(wait, [this, wait, then](const QStringList &ids) {
                if (ids.isEmpty()) {
                    then();
                    return;
                }
                // The removals go out one after the other on the one connection, which keeps
                // their order; the command is done when the last one is answered.
                auto left = std::make_shared<qsizetype>(ids.size());
                for (const QString &id : ids) {
                    sendMpris(wait, kTrackListInterface, QStringLiteral("RemoveTrack"),
                              {QVariant::fromValue(QDBusObjectPath(id))},
                              [left, then](const QDBusMessage &) {
                                  if (--*left == 0) {
                                      then();
                                  }
                              });
                }
            });
        });
    });
}

void MprisPlayer::sendPlayFromStart(Wait wait, Then then)
{
    playlistAccess(wait, [this, wait, then](PlaylistAccess access) {
        switch (access) {
        case PlaylistAccess::TrackList:
            trackIds(wait, [this, wait, then](const QStringList &ids) {
                if (ids.isEmpty()) {
                    then();
                    return;
                }
                sendMpris(wait, kTrackListInterface, QStringLiteral("GoTo"),
                          {QVariant::fromValue(QDBusObjectPath(ids.constFirst()))},
                          [this, wait, then](const QDBusMessage &) {
                              sendPlayerMethod(wait, QStringLiteral("Play"), then);
                          });
            });
            return;
        case PlaylistAccess::Audacious:
            sendAudacious(wait, QStringLiteral("Jump"), {QVariant::fromValue(0u)},
                          [this, wait, then](const QDBusMessage &) {
                              sendAudacious(wait, QStringLiteral("Play"), {},
                                            [then](const QDBusMessage &) { then(); });
                          });
            return;
        case PlaylistAccess::None:
            then();
            return;
        }
    });
}

void MprisPlayer::sendJumpTo(Wait wait, qint64 ms, Then then)
{
    metadata(wait, [this, wait, ms, then](const QVariantMap &m) {
        const QString trackId = objectPathText(m.value(QStringLiteral("mpris:trackid")));
        if (trackId.isEmpty()) {
            then();
            return;
        }
        sendMpris(wait, kPlayerInterface, QStringLiteral("SetPosition"),
                  {QVariant::fromValue(QDBusObjectPath(trackId)), QVariant::fromValue(ms * 1000)},
                  [then](const QDBusMessage &) { then(); });
    });
}

void MprisPlayer::sendPlayerMethod(Wait wait, const QString &method, Then then)
{
    sendMpris(wait, kPlayerInterface, method, {}, [then = std::move(then)](const QDBusMessage &) {
        if (then) {
            then();
        }
    });
}

// The blocking calls: the same steps, each waiting for its answer.

bool MprisPlayer::isRunning()
{
    bool out = false;
    queryRunning(Wait::Block, [&out](bool v) { out = v; });
    return out;
}

bool MprisPlayer::takesCommands()
{
    bool out = false;
    queryTakesCommands(Wait::Block, [&out](bool v) { out = v; });
    return out;
}

void MprisPlayer::addFile(const QString &path)
{
    sendAddFile(Wait::Block, path, [] {});
}

void MprisPlayer::clearPlaylist()
{
    sendClearPlaylist(Wait::Block, [] {});
}

void MprisPlayer::playFromStart()
{
    sendPlayFromStart(Wait::Block, [] {});
}

int MprisPlayer::playState()
{
    int out = 0;
    queryPlayState(Wait::Block, [&out](int v) { out = v; });
    return out;
}

qint64 MprisPlayer::positionMs()
{
    qint64 out = 0;
    queryPosition(Wait::Block, [&out](qint64 v) { out = v; });
    return out;
}

int MprisPlayer::lengthSeconds()
{
    int out = 0;
    queryLength(Wait::Block, [&out](int v) { out = v; });
    return out;
}

void MprisPlayer::jumpTo(qint64 ms)
{
    sendJumpTo(Wait::Block, ms, [] {});
}

void MprisPlayer::play()
{
    sendPlayerMethod(Wait::Block, QStringLiteral("Play"), {});
}

void MprisPlayer::pauseResume()
{
    sendPlayerMethod(Wait::Block, QStringLiteral("PlayPause"), {});
}

void MprisPlayer::stop()
{
    sendPlayerMethod(Wait::Block, QStringLiteral("Stop"), {});
}

void MprisPlayer::next()
{
    sendPlayerMethod(Wait::Block, QStringLiteral("Next"), {});
}

QString MprisPlayer::currentFile()
{
    QString out;
    queryCurrentFile(Wait::Block, [&out](const QString &v) { out = v; });
    return out;
}

// The requests of the window.

void MprisPlayer::request(const QList<PlayerCommand> &commands, PlayerQueries queries,
                          QObject *context, std::function<void(const PlayerAnswer &)> done)
{
    m_requests.push_back(Request{std::make_shared<const QList<PlayerCommand>>(commands), queries,
                                 context != nullptr, QPointer<QObject>(context), std::move(done)});
    if (!m_current) {
        runNextRequest();
    }
}

void MprisPlayer::deliver(const Request &request, const PlayerAnswer &answer)
{
    // From the event loop, in a call of its own: the receiver may replace this player (a new
    // configuration), which must not happen inside the player's own handling of an answer.
    // A receiver that has gone gets nothing; a request without one is answered all the same.
    if (!request.done) {
        return;
    }
    if (!request.watched) {
        QTimer::singleShot(0, [done = request.done, answer] { done(answer); });
    } else if (request.receiver) {
        QMetaObject::invokeMethod(
            request.receiver.data(), [done = request.done, answer] { done(answer); },
            Qt::QueuedConnection);
    }
}

void MprisPlayer::runNextRequest()
{
    if (m_requests.empty()) {
        m_current.reset();
        return;
    }
    m_current = std::move(m_requests.front());
    m_requests.pop_front();
    m_hung = false;
    runCommands(m_current->commands, 0, [this] {
        ask(m_current->queries, [this](const PlayerAnswer &answer) {
            deliver(*m_current, answer);
            runNextRequest();
        });
    });
}

MprisPlayer::~MprisPlayer()
{
    // A request given to this player is answered even when the player goes first (a new
    // configuration): as by a player that is not running.
    m_calls.reset();
    if (m_current) {
        deliver(*m_current, {});
    }
    for (const Request &r : m_requests) {
        deliver(r, {});
    }
}

void MprisPlayer::sendCommand(const PlayerCommand &c, Then then)
{
    switch (c.kind) {
    case PlayerCommand::Kind::AddFile:
        sendAddFile(Wait::Async, c.path, std::move(then));
        return;
    case PlayerCommand::Kind::ClearPlaylist:
        sendClearPlaylist(Wait::Async, std::move(then));
        return;
    case PlayerCommand::Kind::PlayFromStart:
        sendPlayFromStart(Wait::Async, std::move(then));
        return;
    case PlayerCommand::Kind::JumpTo:
        sendJumpTo(Wait::Async, c.ms, std::move(then));
        return;
    case PlayerCommand::Kind::Play:
        sendPlayerMethod(Wait::Async, QStringLiteral("Play"), std::move(then));
        return;
    case PlayerCommand::Kind::PauseResume:
        sendPlayerMethod(Wait::Async, QStringLiteral("PlayPause"), std::move(then));
        return;
    case PlayerCommand::Kind::Stop:
        sendPlayerMethod(Wait::Async, QStringLiteral("Stop"), std::move(then));
        return;
    case PlayerCommand::Kind::Next:
        sendPlayerMethod(Wait::Async, QStringLiteral("Next"), std::move(then));
        return;
    }
}

void MprisPlayer::runCommands(std::shared_ptr<const QList<PlayerCommand>> commands,
                              qsizetype index, Then then)
{
    // A player that let a call time out is not given the rest: it would time out as well.
    if (index >= commands->size() || m_hung) {
        then();
        return;
    }
    const PlayerCommand &c = commands->at(index);
    sendCommand(c, [this, commands, index, then] { runCommands(commands, index + 1, then); });
}

void MprisPlayer::ask(PlayerQueries queries, std::function<void(const PlayerAnswer &)> then)
{
    auto answer = std::make_shared<PlayerAnswer>();
    const auto finish = [answer, then] { then(*answer); };
    const auto rest = [this, queries, answer, finish] {
        // The reads after the player was found, one after the other.
        const auto currentFile = [this, queries, answer, finish] {
            if (!queries.testFlag(PlayerQuery::CurrentFile) || m_hung) {
                finish();
                return;
            }
            queryCurrentFile(Wait::Async, [answer, finish](const QString &f) {
                answer->currentFile = f;
                finish();
            });
        };
        const auto position = [this, queries, answer, currentFile] {
            if (!queries.testFlag(PlayerQuery::Position) || m_hung) {
                currentFile();
                return;
            }
            queryPosition(Wait::Async, [answer, currentFile](qint64 ms) {
                answer->positionMs = ms;
                currentFile();
            });
        };
        const auto length = [this, queries, answer, position] {
            if (!queries.testFlag(PlayerQuery::Length) || m_hung) {
                position();
                return;
            }
            queryLength(Wait::Async, [answer, position](int s) {
                answer->lengthSeconds = s;
                position();
            });
        };
        if (!queries.testFlag(PlayerQuery::PlayState) || m_hung) {
            length();
            return;
        }
        queryPlayState(Wait::Async, [answer, length](int state) {
            answer->playState = state;
            length();
        });
    };
    if (m_hung) {
        finish(); // the commands timed out: a player that does not answer reads as 0
        return;
    }
    if (queries.testFlag(PlayerQuery::TakesCommands)) {
        queryTakesCommands(Wait::Async, [this, answer, finish, rest](bool takes) {
            answer->takesCommands = takes;
            if (takes) {
                answer->running = true;
                rest();
                return;
            }
            // Audacious may answer on the bus before its playlist does.
            if (m_hung) {
                finish();
                return;
            }
            queryRunning(Wait::Async, [answer, finish, rest](bool running) {
                answer->running = running;
                running ? rest() : finish();
            });
        });
    } else if (queries.testFlag(PlayerQuery::Running)) {
        queryRunning(Wait::Async, [answer, finish, rest](bool running) {
            answer->running = running;
            running ? rest() : finish();
        });
    } else {
        rest();
    }
}

PlayerGlance MprisPlayer::glance()
{
    if (m_glance && !m_glance->isFinished()) {
        return {}; // still no answer to the last one: the player hangs
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        m_service, kObjectPath, kPropertiesInterface, QStringLiteral("GetAll"));
    message.setArguments({kPlayerInterface});
    message.setAutoStartService(false);
    m_glance = m_bus.asyncCall(message, kTimeoutMs);
    const QDeadlineTimer deadline(kGlanceMs);
    while (!m_glance->isFinished() && !deadline.hasExpired()) {
        QThread::msleep(1);
    }
    if (!m_glance->isFinished()) {
        return {};
    }
    const QDBusMessage reply = m_glance->reply();
    m_glance.reset();
    PlayerGlance glance;
    glance.running = answered(reply) || answeredWithError(reply);
    if (answered(reply) && !reply.arguments().isEmpty()) {
        const auto properties = demarshalled<QVariantMap>(reply.arguments().constFirst());
        glance.playState =
            playStateOf(properties.value(QStringLiteral("PlaybackStatus")).toString());
        glance.currentFile =
            localFileOf(demarshalled<QVariantMap>(properties.value(QStringLiteral("Metadata"))));
    }
    return glance;
}

std::unique_ptr<Player> makePlayer(const QString &programPath)
{
    const QString program = playerProgram(programPath);
    if (program.isEmpty()) {
        return std::make_unique<NoPlayer>();
    }
    return std::make_unique<MprisPlayer>(program);
}

} // namespace zov
