#pragma once

#include "platform/player.h"

#include <QString>
#include <QStringList>

namespace zov {

// The player's playlist as ZOV last built it, kept in wpl.zov in WorkDir (a blank, then the
// full path, a line per entry), so that a file the player had to let go of for a rename can
// be played again under its new name.
class PlayerPlaylist {
public:
    PlayerPlaylist(Player &player, QString workDir);

    bool exists() const;
    // The paths of the playlist copy.
    QStringList entries() const;
    // "Play": the player's playlist becomes exactly these files, and playing starts.
    void play(const QStringList &files);
    // After a rename of a file the playlist holds.
    void update(const QString &oldPath, const QString &newPath);
    // Fills the player's playlist again and resumes `file` one second after `positionMs`.
    void reload(const QString &file, qint64 positionMs);
    void remove();

private:
    QString path() const;
    Player &m_player;
    QString m_workDir;
};

// A file the player holds is let go of before it is moved, and played again at its new place
// when the operation ends.
class PlayerRelease {
public:
    PlayerRelease(Player &player, PlayerPlaylist *playlist);

    // Remembers its position, stops the player and clears its playlist; `resumeAt` is the
    // path the file will have.
    void release(const QString &resumeAt);
    bool released() const { return !m_resumeAt.isEmpty(); }
    const QString &resumeAt() const { return m_resumeAt; }
    void setResumeAt(const QString &path) { m_resumeAt = path; }
    // At the end of the operation: fills the playlist again and resumes the file.
    void resume();

private:
    Player &m_player;
    PlayerPlaylist *m_playlist;
    QString m_resumeAt;
    qint64 m_position = 0;
};

} // namespace zov
