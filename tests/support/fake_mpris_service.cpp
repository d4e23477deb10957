// A fake MPRIS 2 player on the session bus of DBUS_SESSION_BUS_ADDRESS, for the tests of
// MprisPlayer. It keeps a playlist in memory, behaves like a simple player (no time passes: the
// position only changes when a call sets it) and records every method call it gets; the test
// takes the record with org.zov.FakePlayer.TakeCalls on the same object.
//
//   fake_mpris_service [--name NAME] [--no-tracklist] [--audacious] [--log-reads]
//
// NAME (default "fakeplayer") makes the bus name org.mpris.MediaPlayer2.NAME. --no-tracklist
// leaves out the TrackList interface (HasTrackList is false). --audacious plays Audacious: the
// name "audacious", no track list, and the playlist methods of org.atheme.audacious.
// --log-reads also records each read of the player's PlaybackStatus ("read
// Player.PlaybackStatus"), for a single Get and a GetAll alike.
//
// Prints "ready" once every name is registered. Like Audacious, a stopped player reports no
// file in its Metadata.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
constexpr qlonglong kLengthUs = 180'000'000; // every track is three minutes long

struct Track {
    QDBusObjectPath id;
    QString url;
};

// The player itself, shared by the interfaces.
class FakeModel {
public:
    QStringList calls;
    QList<Track> tracks;
    int current = -1;
    QString status = QStringLiteral("Stopped");
    qlonglong positionUs = 0;
    bool logReads = false;

    void log(const QString &line) { calls.append(line); }

    int indexOf(const QDBusObjectPath &id) const
    {
        for (int i = 0; i < tracks.size(); ++i) {
            if (tracks.at(i).id == id) {
                return i;
            }
        }
        return -1;
    }
    QDBusObjectPath newId()
    {
        return QDBusObjectPath(QStringLiteral("/org/zov/FakePlayer/Track%1").arg(++m_lastId));
    }
    void insert(int at, const QString &url) { tracks.insert(at, Track{newId(), url}); }
    void goTo(int index)
    {
        current = index;
        positionUs = 0;
    }
    void play()
    {
        if (current < 0 && !tracks.isEmpty()) {
            goTo(0);
        }
        if (current >= 0 && status != QLatin1String("Playing")) {
            status = QStringLiteral("Playing");
        }
    }
    void stop()
    {
        status = QStringLiteral("Stopped");
        positionUs = 0;
    }
    void remove(int index)
    {
        tracks.removeAt(index);
        if (index == current) {
            current = -1;
            stop();
        } else if (index < current) {
            --current;
        }
    }
    QVariantMap metadata() const
    {
        if (current < 0) {
            return {};
        }
        QVariantMap m{{QStringLiteral("mpris:trackid"), QVariant::fromValue(tracks[current].id)}};
        if (status != QLatin1String("Stopped")) {
            m.insert(QStringLiteral("xesam:url"), tracks[current].url);
            m.insert(QStringLiteral("mpris:length"), kLengthUs);
        }
        return m;
    }

private:
    int m_lastId = 0;
};

class RootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ no)
    Q_PROPERTY(bool CanRaise READ no)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ uriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ mimeTypes)
public:
    RootAdaptor(QObject *parent, FakeModel *model, bool hasTrackList)
        : QDBusAbstractAdaptor(parent), m_model(model), m_hasTrackList(hasTrackList)
    {
    }
    bool no() const { return false; }
    bool hasTrackList() const { return m_hasTrackList; }
    QString identity() const { return QStringLiteral("Fake Player"); }
    QStringList uriSchemes() const { return {QStringLiteral("file")}; }
    QStringList mimeTypes() const { return {QStringLiteral("audio/mpeg")}; }

public slots:
    void Raise() { m_model->log(QStringLiteral("Root.Raise")); }
    void Quit() { m_model->log(QStringLiteral("Root.Quit")); }

private:
    FakeModel *m_model;
    bool m_hasTrackList;
};

class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Rate READ one)
    Q_PROPERTY(double Volume READ one)
    Q_PROPERTY(bool CanControl READ yes)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ yes)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
public:
    PlayerAdaptor(QObject *parent, FakeModel *model) : QDBusAbstractAdaptor(parent), m_model(model)
    {
    }
    QString playbackStatus() const
    {
        if (m_model->logReads) {
            m_model->log(QStringLiteral("read Player.PlaybackStatus"));
        }
        return m_model->status;
    }
    qlonglong position() const { return m_model->positionUs; }
    QVariantMap metadata() const { return m_model->metadata(); }
    double one() const { return 1.0; }
    bool yes() const { return true; }

public slots:
    void Play()
    {
        m_model->log(QStringLiteral("Player.Play"));
        m_model->play();
    }
    void Pause()
    {
        m_model->log(QStringLiteral("Player.Pause"));
        if (m_model->status == QLatin1String("Playing")) {
            m_model->status = QStringLiteral("Paused");
        }
    }
    void PlayPause()
    {
        m_model->log(QStringLiteral("Player.PlayPause"));
        if (m_model->status == QLatin1String("Playing")) {
            m_model->status = QStringLiteral("Paused");
        } else {
            m_model->play();
        }
    }
    void Stop()
    {
        m_model->log(QStringLiteral("Player.Stop"));
        m_model->stop();
    }
    void Next()
    {
        m_model->log(QStringLiteral("Player.Next"));
        if (m_model->current >= 0 && m_model->current + 1 < m_model->tracks.size()) {
            m_model->goTo(m_model->current + 1);
        }
    }
    void Previous()
    {
        m_model->log(QStringLiteral("Player.Previous"));
        if (m_model->current > 0) {
            m_model->goTo(m_model->current - 1);
        }
    }
    void Seek(qlonglong offsetUs)
    {
        m_model->log(QStringLiteral("Player.Seek %1").arg(offsetUs));
        if (m_model->current >= 0) {
            m_model->positionUs = qBound(0LL, m_model->positionUs + offsetUs, kLengthUs);
        }
    }
    void SetPosition(const QDBusObjectPath &trackId, qlonglong positionUs)
    {
        m_model->log(
            QStringLiteral("Player.SetPosition %1 %2").arg(trackId.path()).arg(positionUs));
        if (m_model->current >= 0 && m_model->tracks[m_model->current].id == trackId &&
            positionUs >= 0 && positionUs <= kLengthUs) {
            m_model->positionUs = positionUs;
        }
    }
    void OpenUri(const QString &uri)
    {
        m_model->log(QStringLiteral("Player.OpenUri ") + uri);
        m_model->insert(int(m_model->tracks.size()), uri);
        m_model->goTo(int(m_model->tracks.size()) - 1);
        m_model->play();
    }

private:
    FakeModel *m_model;
};

class TrackListAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.TrackList")
    Q_PROPERTY(QList<QDBusObjectPath> Tracks READ tracks)
    Q_PROPERTY(bool CanEditTracks READ yes)
public:
    TrackListAdaptor(QObject *parent, FakeModel *model)
        : QDBusAbstractAdaptor(parent), m_model(model)
    {
    }
    QList<QDBusObjectPath> tracks() const
    {
        QList<QDBusObjectPath> ids;
        for (const Track &t : m_model->tracks) {
            ids.append(t.id);
        }
        return ids;
    }
    bool yes() const { return true; }

public slots:
    QList<QVariantMap> GetTracksMetadata(const QList<QDBusObjectPath> &ids)
    {
        m_model->log(QStringLiteral("TrackList.GetTracksMetadata"));
        QList<QVariantMap> out;
        for (const QDBusObjectPath &id : ids) {
            const int i = m_model->indexOf(id);
            if (i >= 0) {
                out.append({{QStringLiteral("mpris:trackid"), QVariant::fromValue(id)},
                            {QStringLiteral("xesam:url"), m_model->tracks[i].url}});
            }
        }
        return out;
    }
    void AddTrack(const QString &uri, const QDBusObjectPath &after, bool setAsCurrent)
    {
        m_model->log(QStringLiteral("TrackList.AddTrack %1 %2 %3")
                         .arg(uri, after.path(),
                              setAsCurrent ? QStringLiteral("true") : QStringLiteral("false")));
        int at = 0;
        if (after.path() != kNoTrack) {
            const int i = m_model->indexOf(after);
            if (i < 0) {
                return;
            }
            at = i + 1;
        }
        if (at <= m_model->current) {
            ++m_model->current;
        }
        m_model->insert(at, uri);
        if (setAsCurrent) {
            m_model->goTo(at);
            m_model->play();
        }
    }
    void RemoveTrack(const QDBusObjectPath &id)
    {
        m_model->log(QStringLiteral("TrackList.RemoveTrack ") + id.path());
        const int i = m_model->indexOf(id);
        if (i >= 0) {
            m_model->remove(i);
        }
    }
    void GoTo(const QDBusObjectPath &id)
    {
        m_model->log(QStringLiteral("TrackList.GoTo ") + id.path());
        const int i = m_model->indexOf(id);
        if (i >= 0) {
            m_model->goTo(i);
        }
    }

private:
    FakeModel *m_model;
};

// The test's own window into the fake.
class ControlAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.zov.FakePlayer")
public:
    ControlAdaptor(QObject *parent, FakeModel *model) : QDBusAbstractAdaptor(parent), m_model(model)
    {
    }

public slots:
    // The calls since the last TakeCalls, one line each: "Interface.Method arguments".
    QStringList TakeCalls()
    {
        QStringList calls;
        calls.swap(m_model->calls);
        return calls;
    }

private:
    FakeModel *m_model;
};

// Audacious' own playlist interface, the part that MprisPlayer uses.
class AudaciousAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.atheme.audacious")
public:
    AudaciousAdaptor(QObject *parent, FakeModel *model)
        : QDBusAbstractAdaptor(parent), m_model(model)
    {
    }

public slots:
    // A read, like the properties: not recorded.
    int Length() { return int(m_model->tracks.size()); }
    void AddUrl(const QString &url)
    {
        m_model->log(QStringLiteral("atheme.AddUrl ") + url);
        m_model->insert(int(m_model->tracks.size()), url);
    }
    void Clear()
    {
        m_model->log(QStringLiteral("atheme.Clear"));
        while (!m_model->tracks.isEmpty()) {
            m_model->remove(0);
        }
    }
    void Jump(uint pos)
    {
        m_model->log(QStringLiteral("atheme.Jump %1").arg(pos));
        if (pos < uint(m_model->tracks.size())) {
            m_model->goTo(int(pos));
        }
    }
    void Play()
    {
        m_model->log(QStringLiteral("atheme.Play"));
        m_model->play();
    }

private:
    FakeModel *m_model;
};

int fail(const char *what)
{
    std::fprintf(stderr, "fake_mpris_service: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString name = QStringLiteral("fakeplayer");
    bool hasTrackList = true;
    bool audacious = false;
    bool logReads = false;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--name") && i + 1 < args.size()) {
            name = args[++i];
        } else if (args[i] == QLatin1String("--no-tracklist")) {
            hasTrackList = false;
        } else if (args[i] == QLatin1String("--audacious")) {
            audacious = true;
            hasTrackList = false;
            name = QStringLiteral("audacious");
        } else if (args[i] == QLatin1String("--log-reads")) {
            logReads = true;
        } else {
            return fail("usage: fake_mpris_service [--name NAME] [--no-tracklist] [--audacious] "
                        "[--log-reads]");
        }
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return fail("no session bus");
    }
    qDBusRegisterMetaType<QList<QVariantMap>>();

    FakeModel model;
    model.logReads = logReads;
    QObject mpris;
    new RootAdaptor(&mpris, &model, hasTrackList);
    new PlayerAdaptor(&mpris, &model);
    if (hasTrackList) {
        new TrackListAdaptor(&mpris, &model);
    }
    new ControlAdaptor(&mpris, &model);
    if (!bus.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &mpris,
                            QDBusConnection::ExportAdaptors)) {
        return fail("cannot register the player object");
    }
    QObject atheme;
    if (audacious) {
        new AudaciousAdaptor(&atheme, &model);
        if (!bus.registerObject(QStringLiteral("/org/atheme/audacious"), &atheme,
                                QDBusConnection::ExportAdaptors) ||
            !bus.registerService(QStringLiteral("org.atheme.audacious"))) {
            return fail("cannot register org.atheme.audacious");
        }
    }
    if (!bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + name)) {
        return fail("cannot register the player's name");
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_mpris_service.moc"
