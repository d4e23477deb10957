#pragma once

#include "platform/player.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>
#include <QDeadlineTimer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace zov {

// A desktop player that speaks MPRIS 2 on the session bus. The bus name is
// org.mpris.MediaPlayer2.<program file name without extension>, e.g.
// org.mpris.MediaPlayer2.audacious for /usr/bin/audacious. Every call goes to that name, so a
// player started or quit in between is found or missed as it is now. Calls wait at most two seconds
// for the answer; a player that does not answer in time counts as not running.
//
// The playlist goes through the MPRIS track list where the player has one. Audacious has none;
// its own interface (org.atheme.audacious) fills its playlist instead. Any other player without
// a track list ignores addFile, clearPlaylist and playFromStart. addFile returns once the file
// is in the playlist (Audacious adds in the background), at most after the same two seconds.
//
// glance() asks for the player's state in one call and waits a fifth of a second at most; a
// player that has not answered the last glance yet is not asked again, and is not running
// for the glance, until that answer has come or the call has timed out.
//
// request() sends its calls without waiting: each call goes out with asyncCall and the next
// step of a command follows on its answer, so the window's event loop never waits on the
// player. Requests run one after the other, each whole before the next starts, so the player
// gets the commands in the order they were given. A call that times out marks the player as
// hanging for the rest of its request: what is left of the request is not sent, and the
// answers are those of a player that is not running. Answers for a context that has gone, or
// for a player object that has been replaced, are dropped.
class MprisPlayer final : public Player {
public:
    explicit MprisPlayer(const QString &programPath,
                         const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~MprisPlayer() override;

    // org.mpris.MediaPlayer2.<name>.
    QString serviceName() const { return m_service; }

    bool isRunning() override;
    // Audacious' own interface answers too (right after the start it answers "No such
    // plugin" for a moment).
    bool takesCommands() override;
    void addFile(const QString &path) override;
    void clearPlaylist() override;
    void playFromStart() override;
    int playState() override;
    qint64 positionMs() override;
    int lengthSeconds() override;
    void jumpTo(qint64 ms) override;
    void play() override;
    void pauseResume() override;
    void stop() override;
    void next() override;
    QString currentFile() override;
    PlayerGlance glance() override;
    void request(const QList<PlayerCommand> &commands, PlayerQueries queries, QObject *context,
                 std::function<void(const PlayerAnswer &)> done) override;

private:
    enum class PlaylistAccess { None, TrackList, Audacious };
    // A call waits for its answer (the blocking calls) or goes on from the event loop when
    // the answer comes (request).
    enum class Wait { Block, Async };
    using Answer = std::function<void(const QDBusMessage &)>;
    using Then = std::function<void()>;

    // Every call to the player goes through here; `then` gets the answer, also an error.
    void send(Wait wait, const QString &service, const QString &path, const QString &interface,
              const QString &method, const QVariantList &arguments, Answer then);
    void sendMpris(Wait wait, const QString &interface, const QString &method,
                   const QVariantList &arguments, Answer then);
    void sendAudacious(Wait wait, const QString &method, const QVariantList &arguments,
                       Answer then);
    // The value of a property of the player object; invalid when it cannot be read.
    void property(Wait wait, const QString &interface, const QString &name,
                  std::function<void(const QDBusMessage &, const QVariant &)> then);
    void metadata(Wait wait, std::function<void(const QVariantMap &)> then);
    void trackIds(Wait wait, std::function<void(const QStringList &)> then);
    void audaciousLength(Wait wait, std::function<void(qsizetype)> then);
    void playlistAccess(Wait wait, std::function<void(PlaylistAccess)> then);
    // Asks `length` until it differs from `before` (a player that adds in the background),
    // two seconds at most.
    void waitForGrowth(Wait wait, const std::function<void(Wait, std::function<void(qsizetype)>)> &length,
                       qsizetype before, QDeadlineTimer deadline, Then then);

    void queryRunning(Wait wait, std::function<void(bool)> then);
    void queryTakesCommands(Wait wait, std::function<void(bool)> then);
    void queryPlayState(Wait wait, std::function<void(int)> then);
    void queryPosition(Wait wait, std::function<void(qint64)> then);
    void queryLength(Wait wait, std::function<void(int)> then);
    void queryCurrentFile(Wait wait, std::function<void(const QString &)> then);
    void sendAddFile(Wait wait, const QString &path, Then then);
    void sendClearPlaylist(Wait wait, Then then);
    void sendPlayFromStart(Wait wait, Then then);
    void sendJumpTo(Wait wait, qint64 ms, Then then);
    void sendPlayerMethod(Wait wait, const QString &method, Then then);
    void sendCommand(const PlayerCommand &command, Then then);

    // The request's commands from `index` on, then `then`.
    void runCommands(std::shared_ptr<const QList<PlayerCommand>> commands, qsizetype index,
                     Then then);
    void ask(PlayerQueries queries, std::function<void(const PlayerAnswer &)> then);
    void runNextRequest();

    QDBusConnection m_bus;
    QString m_service;
    bool m_isAudacious = false;
    std::optional<QDBusPendingCall> m_glance; // the last glance, while it is unanswered
    struct Request {
        std::shared_ptr<const QList<PlayerCommand>> commands;
        PlayerQueries queries;
        bool watched = false;       // a context was given: the answer goes only while it lives
        QPointer<QObject> receiver; // the context
        std::function<void(const PlayerAnswer &)> done;
    };
    // Hands `answer` to the request's receiver from the event loop.
    static void deliver(const Request &request, const PlayerAnswer &answer);
    std::deque<Request> m_requests;   // waiting to run
    std::optional<Request> m_current; // running
    bool m_hung = false; // a call of the running request timed out
    // The parent of the calls under way and their timers: when the player goes, so do they,
    // and their answers are never looked at. Last, so that it goes first.
    std::unique_ptr<QObject> m_calls;
};

} // namespace zov
