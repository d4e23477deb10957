#pragma once

#include "platform/host.h"
#include "platform/interaction.h"
#include "platform/player.h"
#include "platform/progress.h"
#include "rename/renamerun.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zov {

struct Journal;
class PlayerPlaylist;
class PlayerRelease;

struct UndoResult {
    QList<RenamedFile> restored; // from the new path back to the old one
    QStringList failed;          // new paths of files that stay where they are
    // Pairs left alone, from the new path to the old one: the file at the new path is not the
    // one the batch moved there (see pairUndo).
    QList<RenamedFile> left;
    bool ran = false;     // false: the button was disabled, or the question cancelled
    bool damaged = false; // the journal could not be trusted; nothing was moved
    bool busy = false;    // another batch held WorkDir: nothing was done
};

// "&Undo": moves every file of the journal back, newest move first, re-creating directories
// that are gone and removing the ones that the move left empty. A file whose old name is
// taken meanwhile stays where it is; such files are named in one message at the end.
class UndoRun {
public:
    UndoRun(QString workDir, RenameSession &session, Interaction &interaction, Progress &progress,
            Host &host, Player &player, PlayerPlaylist *playlist = nullptr);
    // Wait for another batch on WorkDir to end (see BatchLock) instead of stopping.
    void setWaitForBatch(bool wait) { m_waitForBatch = wait; }
    UndoResult run();

    static QString lastSessionQuestion();
    static QString notMovedBackMessage(const QStringList &paths);
    static QString leftMessage(const QList<RenamedFile> &pairs);
    static QString damagedMessage();

private:
    bool begin();
    // False when it leaves the pair alone (UndoResult::left).
    bool moveBack(const Journal &journal, const std::vector<qsizetype> &earlier, qsizetype index,
                  PlayerRelease &release, UndoResult &result,
                  QHash<QString, qsizetype> &restoredTo);

    QString m_workDir;
    RenameSession &m_session;
    Interaction &m_ui;
    Progress &m_progress;
    Host &m_host;
    Player &m_player;
    PlayerPlaylist *m_playlist;
    bool m_waitForBatch = false;
};

} // namespace zov
