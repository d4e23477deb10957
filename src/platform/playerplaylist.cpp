#include "platform/playerplaylist.h"

#include "platform/fileops.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zov {
namespace {

QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines;
    for (const QByteArray &l : f.readAll().split('\n')) {
        if (!l.isEmpty()) {
            lines << QString::fromUtf8(l.endsWith('\r') ? l.chopped(1) : l);
        }
    }
    return lines;
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString &l : lines) {
        f.write(l.toUtf8() + '\n');
    }
    return f.commit();
}

QString entry(const QString &path)
{
    return QLatin1Char(' ') + path;
}

} // namespace

PlayerPlaylist::PlayerPlaylist(Player &player, QString workDir)
    : m_player(player), m_workDir(std::move(workDir))
{
}

QString PlayerPlaylist::path() const
{
    return m_workDir + QStringLiteral("/wpl.zov");
}

bool PlayerPlaylist::exists() const
{
    return QFile::exists(path());
}

QStringList PlayerPlaylist::entries() const
{
    QStringList out;
    for (const QString &l : readLines(path())) {
        out << l.mid(1);
    }
    return out;
}

void PlayerPlaylist::play(const QStringList &files)
{
    m_player.clearPlaylist();
    QDir().mkpath(m_workDir);
    setAttributesNormal(path());
    QStringList lines;
    for (const QString &f : files) {
        lines << entry(f);
        m_player.addFile(f);
    }
    writeLines(path(), lines);
    m_player.playFromStart();
}

void PlayerPlaylist::update(const QString &oldPath, const QString &newPath)
{
    if (!exists() || !m_player.isRunning()) {
        return;
    }
    QStringList lines = readLines(path());
    bool changed = false;
    for (QString &l : lines) {
        if (l == entry(oldPath)) {
            l = entry(newPath);
            changed = true;
        }
    }
    if (changed) {
        writeLines(path(), lines); // written aside and renamed into place
    }
}

void PlayerPlaylist::reload(const QString &file, qint64 positionMs)
{
    m_player.clearPlaylist();
    const QStringList lines = readLines(path());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        m_player.addFile(lines[i].mid(1));
        if (lines[i] == entry(file)) {
            m_player.stop();
            for (qsizetype k = 0; k < i; ++k) {
                m_player.next();
            }
            m_player.play();
            m_player.jumpTo(positionMs + 1000);
        }
    }
}

PlayerRelease::PlayerRelease(Player &player, PlayerPlaylist *playlist)
    : m_player(player), m_playlist(playlist)
{
}

void PlayerRelease::release(const QString &resumeAt)
{
    m_resumeAt = resumeAt;
    m_position = m_player.positionMs();
    m_player.stop();
    m_player.clearPlaylist();
}

void PlayerRelease::resume()
{
    if (released() && m_playlist && m_player.isRunning() && m_playlist->exists()) {
        m_playlist->reload(m_resumeAt, m_position);
    }
}

void PlayerPlaylist::remove()
{
    QFile::remove(path());
}

} // namespace zov
