#pragma once

#include "platform/player.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>
#include <QVariant>
#include <QVariantList>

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
class MprisPlayer final : public Player {
public:
    explicit MprisPlayer(const QString &programPath,
                         const QDBusConnection &bus = QDBusConnection::sessionBus());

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

private:
    enum class PlaylistAccess { None, TrackList, Audacious };

    PlaylistAccess playlistAccess();
    QDBusMessage call(const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments = {});
    QDBusMessage callMpris(const QString &interface, const QString &method,
                           const QVariantList &arguments = {});
    QDBusMessage callAudacious(const QString &method, const QVariantList &arguments = {});
    // The value of a property of the player object; invalid when it cannot be read.
    QVariant property(const QString &interface, const QString &name, QDBusMessage *reply = nullptr);
    QVariantMap metadata();
    QStringList trackIds();

    QDBusConnection m_bus;
    QString m_service;
    bool m_isAudacious = false;
    std::optional<QDBusPendingCall> m_glance; // the last glance, while it is unanswered
};


} // namespace zov
