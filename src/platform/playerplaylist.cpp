#include "platform/playerplaylist.h"

#include "platform/fileops.h"
#include "platform/textlines.h"
#include "platform/workfilenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(PlayerRelease)
};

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

bool PlayerPlaylist::writeCopy(const QStringList &files, QString *error)
{
    setAttributesNormal(path()); // a copy that stays read-only is replaced all the same
    QStringList lines;
    for (const QString &f : files) {
        lines << entry(f);
    }
    return writeTextLines(path(), lines, error);
}

bool PlayerPlaylist::appendToCopy(const QStringList &files, QString *error, bool *addToPlayer)
{
    *addToPlayer = true;
    QStringList lines;
    if (exists()) {
        const std::optional<QStringList> read = readTextLines(path(), error);
        if (!read) {
            *addToPlayer = false;
            return false; // a copy that cannot be read is not written over
        }
        lines = *read;
        lines.removeAll(QString());
    }
    setAttributesNormal(path());
    for (const QString &f : files) {
        lines << entry(f);
    }
    return writeTextLines(path(), lines, error);
}

bool PlayerPlaylist::play(const QStringList &files, QString *error)
{
    m_player.clearPlaylist();
    const bool written = writeCopy(files, error);
    for (const QString &f : files) {
        m_player.addFile(f);
    }
    m_player.playFromStart();
    return written;
}

bool PlayerPlaylist::add(const QStringList &files, QString *error)
{
    bool addToPlayer = true;
    const bool written = appendToCopy(files, error, &addToPlayer);
    if (addToPlayer) {
        for (const QString &f : files) {
            m_player.addFile(f);
        }
    }
    return written;
}

bool PlayerPlaylist::update(const QString &oldPath, const QString &newPath, QString *error)
{
    if (!exists() || !m_player.isRunning()) {
        return true;
    }
    QStringList lines = readLines(path());
    bool changed = false;
    for (QString &l : lines) {
        if (l == entry(oldPath)) {
            l = entry(newPath);
            changed = true;
        }
    }
    // Written aside and renamed into place.
    return !changed || writeTextLines(path(), lines, error);
}

void PlayerPlaylist::reload(const QString &file, qint64 positionMs)
{
    m_player.clearPlaylist();
    const QStringList lines = readLines(path());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        m_player.addFile(lines[i].mid(1));
        if (lines[i] == entry(file)) {
            m_player.stop();
            if (i == 0) {
                m_player.play();
            } else {
                // An MPRIS player has no position in a playlist it has just been given, so
                // "next" from there goes nowhere: playing starts at the first entry and steps on.
                m_player.playFromStart();
                for (qsizetype k = 0; k < i; ++k) {
                    m_player.next();
                }
            }
            m_player.jumpTo(positionMs + 1000);
        }
    }
}

bool PlayerPlaylist::remove(QString *error)
{
    const int e = deleteFile(path());
    if (e != 0 && error) {
        *error = fileErrorText(e, path());
    }
    return e == 0;
}

PlayerRelease::PlayerRelease(Player &player, PlayerPlaylist *playlist, Interaction &interaction)
    : m_player(player), m_playlist(playlist), m_ui(interaction)
{
}

void PlayerRelease::begin()
{
    if (!m_player.isRunning()) {
        return;
    }
    m_held = m_player.currentFile();
    if (m_playlist && m_playlist->exists()) {
        const QStringList entries = m_playlist->entries();
        m_playlistEntries = QSet<QString>(entries.begin(), entries.end());
    }
}

void PlayerRelease::release(const QString &file)
{
    m_released = true;
    m_resumeAt = file;
    m_position = m_player.positionMs();
    m_player.stop();
    m_player.clearPlaylist();
}

RenameOutcome PlayerRelease::rename(const QString &from, const QString &to, bool mayRelease,
                                    const CopyNamed &copyNamed)
{
    if (mayRelease && !m_released && !m_held.isEmpty() && from == m_held) {
        // A player here keeps a renamed file playing: it is let go of before the move, as an
        // "in use" error would demand elsewhere.
        release(from);
    }
    RenameOutcome r = renameNoReplace(from, to, copyNamed);
    if (r.status == RenameStatus::AccessDenied && mayRelease && !m_released &&
        m_player.isRunning() && m_player.currentFile() == from) {
        release(from);
        r = renameNoReplace(from, to, copyNamed);
    }
    if (r.ok()) {
        if (m_released && m_resumeAt == from) {
            m_resumeAt = to;
        }
        followInPlaylist(from, to);
    }
    return r;
}

void PlayerRelease::followInPlaylist(const QString &from, const QString &to)
{
    if (m_playlistFailed || !m_playlistEntries.remove(from)) {
        return;
    }
    m_playlistEntries.insert(to);
    QString error;
    if (!m_playlist->update(from, to, &error)) {
        m_playlistFailed = true;
        m_ui.inform(BoxKind::Error, playlistNotUpdatedMessage(error));
    }
}

QString PlayerRelease::playlistNotUpdatedMessage(const QString &error)
{
    return Texts::tr("The player's playlist copy could not be updated; it keeps the old names, "
                     "and the player is not started again.\n\n") +
           error;
}

void PlayerRelease::resume()
{
    if (m_released && !m_playlistFailed && m_playlist && m_player.isRunning() &&
        m_playlist->exists()) {
        m_playlist->reload(m_resumeAt, m_position);
    }
}

} // namespace zov
