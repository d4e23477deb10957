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
#include <QUrl>

#include <functional>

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

} // namespace

MprisPlayer::MprisPlayer(const QString &programPath, const QDBusConnection &bus) : m_bus(bus)
{
    const QString name = QFileInfo(programPath).completeBaseName();
    m_service = kMprisPrefix + name;
    m_isAudacious = name.compare(QLatin1String("audacious"), Qt::CaseInsensitive) == 0;
}

QDBusMessage MprisPlayer::call(const QString &service, const QString &path,
                               const QString &interface, const QString &method,
                               const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // Asking whether a player runs must never start one.
    message.setAutoStartService(false);
    return m_bus.call(message, QDBus::Block, kTimeoutMs);
}

QDBusMessage MprisPlayer::callMpris(const QString &interface, const QString &method,
                                    const QVariantList &arguments)
{
    return call(m_service, kObjectPath, interface, method, arguments);
}

QDBusMessage MprisPlayer::callAudacious(const QString &method, const QVariantList &arguments)
{
    return call(kAudaciousService, kAudaciousPath, kAudaciousService, method, arguments);
}

QVariant MprisPlayer::property(const QString &interface, const QString &name, QDBusMessage *reply)
{
    const QDBusMessage r = call(m_service, kObjectPath, kPropertiesInterface, QStringLiteral("Get"),
                                {interface, name});
    if (reply) {
        *reply = r;
    }
    if (!answered(r) || r.arguments().isEmpty()) {
        return {};
    }
    return r.arguments().constFirst().value<QDBusVariant>().variant();
}

QVariantMap MprisPlayer::metadata()
{
    return demarshalled<QVariantMap>(property(kPlayerInterface, QStringLiteral("Metadata")));
}

QStringList MprisPlayer::trackIds()
{
    const QVariant tracks = property(kTrackListInterface, QStringLiteral("Tracks"));
    QStringList ids;
    for (const QDBusObjectPath &id : demarshalled<QList<QDBusObjectPath>>(tracks)) {
        ids.append(id.path());
    }
    return ids;
}

MprisPlayer::PlaylistAccess MprisPlayer::playlistAccess()
{
    QDBusMessage reply;
    const QVariant hasTrackList = property(kRootInterface, QStringLiteral("HasTrackList"), &reply);
    if (answered(reply) && hasTrackList.toBool()) {
        return PlaylistAccess::TrackList;
    }
    if (!answered(reply) && !answeredWithError(reply)) {
        return PlaylistAccess::None; // not running
    }
    return m_isAudacious ? PlaylistAccess::Audacious : PlaylistAccess::None;
}

bool MprisPlayer::isRunning()
{
    QDBusMessage reply;
    property(kRootInterface, QStringLiteral("Identity"), &reply);
    return answered(reply);
}

bool MprisPlayer::takesCommands()
{
    if (!isRunning()) {
        return false;
    }
    return !m_isAudacious || answered(callAudacious(QStringLiteral("Length")));
}

void MprisPlayer::addFile(const QString &path)
{
    // Players may add in the background (Audacious does): the file is there once the playlist
    // has grown. Waiting for that keeps a playFromStart right after from finding it empty.
    const auto waitForGrowth = [](const std::function<qsizetype()> &length, qsizetype before) {
        const QDeadlineTimer deadline(kTimeoutMs);
        while (length() == before && !deadline.hasExpired()) {
            QThread::msleep(kPollMs);
        }
    };
    switch (playlistAccess()) {
    case PlaylistAccess::TrackList: {
        const QStringList ids = trackIds();
        const QString after = ids.isEmpty() ? kNoTrack : ids.constLast();
        const QDBusMessage reply =
            callMpris(kTrackListInterface, QStringLiteral("AddTrack"),
                      {fileUrl(path), QVariant::fromValue(QDBusObjectPath(after)), false});
        if (answered(reply)) {
            waitForGrowth([this] { return trackIds().size(); }, ids.size());
        }
        break;
    }
    case PlaylistAccess::Audacious: {
        const auto length = [this]() -> qsizetype {
            const QDBusMessage reply = callAudacious(QStringLiteral("Length"));
            return answered(reply) ? reply.arguments().value(0).toInt() : -1;
        };
        const qsizetype before = length();
        if (before >= 0 && answered(callAudacious(QStringLiteral("AddUrl"), {fileUrl(path)}))) {
            waitForGrowth(length, before);
        }
        break;
    }
    case PlaylistAccess::None:
        break;
    }
}

void MprisPlayer::clearPlaylist()
{
    const PlaylistAccess access = playlistAccess();
    if (access == PlaylistAccess::None) {
        return;
    }
    // A player may keep playing a track that left its track list; the file must be closed.
    stop();
    if (access == PlaylistAccess::TrackList) {
        for (const QString &id : trackIds()) {
            callMpris(kTrackListInterface, QStringLiteral("RemoveTrack"),
                      {QVariant::fromValue(QDBusObjectPath(id))});
        }
    } else {
        callAudacious(QStringLiteral("Clear"));
    }
}

void MprisPlayer::playFromStart()
{
    switch (playlistAccess()) {
    case PlaylistAccess::TrackList: {
        const QStringList ids = trackIds();
        if (ids.isEmpty()) {
            return;
        }
        callMpris(kTrackListInterface, QStringLiteral("GoTo"),
                  {QVariant::fromValue(QDBusObjectPath(ids.constFirst()))});
        play();
        break;
    }
    case PlaylistAccess::Audacious:
        callAudacious(QStringLiteral("Jump"), {QVariant::fromValue(0u)});
        callAudacious(QStringLiteral("Play"));
        break;
    case PlaylistAccess::None:
        break;
    }
}

int MprisPlayer::playState()
{
    return playStateOf(property(kPlayerInterface, QStringLiteral("PlaybackStatus")).toString());
}

qint64 MprisPlayer::positionMs()
{
    return property(kPlayerInterface, QStringLiteral("Position")).toLongLong() / 1000;
}

int MprisPlayer::lengthSeconds()
{
    return static_cast<int>(metadata().value(QStringLiteral("mpris:length")).toLongLong() /
                            1000000);
}

void MprisPlayer::jumpTo(qint64 ms)
{
    const QString trackId = objectPathText(metadata().value(QStringLiteral("mpris:trackid")));
    if (trackId.isEmpty()) {
        return;
    }
    callMpris(kPlayerInterface, QStringLiteral("SetPosition"),
              {QVariant::fromValue(QDBusObjectPath(trackId)), QVariant::fromValue(ms * 1000)});
}

void MprisPlayer::play()
{
    callMpris(kPlayerInterface, QStringLiteral("Play"));
}

void MprisPlayer::pauseResume()
{
    callMpris(kPlayerInterface, QStringLiteral("PlayPause"));
}

void MprisPlayer::stop()
{
    callMpris(kPlayerInterface, QStringLiteral("Stop"));
}

void MprisPlayer::next()
{
    callMpris(kPlayerInterface, QStringLiteral("Next"));
}

QString MprisPlayer::currentFile()
{
    return localFileOf(metadata());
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
