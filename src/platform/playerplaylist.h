#pragma once

#include "platform/fileops.h"
#include "platform/interaction.h"
#include "platform/player.h"

#include <QSet>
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
    // The calls that write the copy give the platform's message in `error` when they fail.
    // "Play": the player's playlist becomes exactly these files, and playing starts.
    [[nodiscard]] bool play(const QStringList &files, QString *error = nullptr);
    // "Add": the files are appended to the player's playlist and to the copy, which is made
    // when there is none yet.
    [[nodiscard]] bool add(const QStringList &files, QString *error = nullptr);
    // The copy's halves of "Play" and "Add", for a caller that sends the player its commands
    // itself (without waiting). writeCopy makes the copy these files; appendToCopy appends
    // them, making it when there is none, and clears `addToPlayer` when a copy that is there
    // cannot be read (then it is not written over, and nothing is to be added).
    [[nodiscard]] bool writeCopy(const QStringList &files, QString *error = nullptr);
    [[nodiscard]] bool appendToCopy(const QStringList &files, QString *error, bool *addToPlayer);
    // After a rename of a file the playlist holds.
    [[nodiscard]] bool update(const QString &oldPath, const QString &newPath,
                              QString *error = nullptr);
    // Fills the player's playlist again and resumes `file` one second after `positionMs`.
    void reload(const QString &file, qint64 positionMs);
    [[nodiscard]] bool remove(QString *error = nullptr);

private:
    QString path() const;
    Player &m_player;
    QString m_workDir;
};

// The player during a batch that moves files (the rename run, Undo): a file it holds is let
// go of before it is moved, the playlist copy follows every move, and the file is played
// again at its new place when the operation ends.
class PlayerRelease {
public:
    PlayerRelease(Player &player, PlayerPlaylist *playlist, Interaction &interaction);

    // Asks the player which file it holds and reads the playlist copy; called once, when the
    // operation starts moving files.
    void begin();
    // Renames `from` to `to` (renameNoReplace). When the player holds `from`, it is let go of
    // first: its position is remembered, it is stopped and its playlist cleared. That happens
    // once in an operation, for the file the player holds only; an access-denied error is
    // retried once when the player turns out to hold `from`. `mayRelease` false leaves the
    // player alone. A failed update of the playlist copy is reported (once). `copyNamed` goes
    // to renameNoReplace.
    RenameOutcome rename(const QString &from, const QString &to, bool mayRelease = true,
                         const CopyNamed &copyNamed = {});
    bool released() const { return m_released; }
    // Where the released file is now.
    const QString &resumeAt() const { return m_resumeAt; }
    // At the end of the operation: fills the playlist again and resumes the released file.
    void resume();

    static QString playlistNotUpdatedMessage(const QString &error);

private:
    void release(const QString &file);
    void followInPlaylist(const QString &from, const QString &to);

    Player &m_player;
    PlayerPlaylist *m_playlist;
    Interaction &m_ui;
    QString m_held;                  // the file the player held when the operation began
    QSet<QString> m_playlistEntries; // the files of the playlist copy, under their names now
    bool m_playlistFailed = false;   // the copy could not be written: it is left alone
    bool m_released = false;
    QString m_resumeAt;
    qint64 m_position = 0;
};

} // namespace zov
