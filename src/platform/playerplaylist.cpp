#include "platform/playerplaylist.h"

#include "platform/fileops.h"
#include "platform/textlines.h"
#include "platform/workfilenames.h"

#include <QDir>
#include <QFile>

namespace zov {
namespace {

// The entries of the copy; empty lines are none.
QStringList readLines(const QString &path)
{
    QStringList lines = readTextLines(path).value_or(QStringList());
    lines.removeAll(QString());
    return lines;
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
    return workFilePath(m_workDir, workfile::kPlaylist);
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
    writeTextLines(path(), lines);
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
        writeTextLines(path(), lines); // written aside and renamed into place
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
