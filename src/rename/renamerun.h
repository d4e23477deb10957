#pragma once

#include "platform/fileops.h"
#include "platform/host.h"
#include "platform/interaction.h"
#include "platform/player.h"
#include "platform/progress.h"
#include "rename/renamerunfiles.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zov {

class JournalWriter;
class PlayerPlaylist;
class PlayerRelease;
class TagReadAhead;
class WorkFiles;

// What the main window keeps between batch operations.
struct RenameSession {
    bool journalFromThisSession = false; // the journal on disk was written in this session
    QString undoDirectory;               // the directory shown when the last run started
    bool undoEnabled = false;
};

// The structure step that runs before the renames when "create" or "reorganize" is checked:
// it moves the files into their tree and writes the journal of those moves.
class StructureStep {
public:
    virtual ~StructureStep() = default;
    // Breaks the old tree first with `reorganize`. False: cancelled, nothing is renamed.
    virtual bool run(bool reorganize) = 0;
};

// The rename run: every MP3 file of a directory (with its subdirectories, or the selected
// ones) gets the name composed from its tag. Collisions get " (2)", " (3)" ...; files without
// the selected fields get the "! " mark. Every move is journaled for Undo. The preview is a
// type of its own (RenamePreviewRun) that shares the listing and the naming with this one.
class RenameRun {
public:
    RenameRun(RenameInputs inputs, RenameSession &session, Interaction &interaction,
              Progress &progress, Host &host, Player &player, PlayerPlaylist *playlist = nullptr,
              StructureStep *structure = nullptr);
    RenameRunResult run();

    // The status line texts and the messages, in the current language.
    static QString notRenamedMessage(int count);
    static QString workFileErrorMessage(const QString &error);
    static QString unreadableMessage(const QStringList &directories);
    // Files that kept their names, and files left under a temporary name.
    static QString failedMessage(const QStringList &kept, const QStringList &temporary);
    static QString notRemovedMessage(const QString &error);

private:
    enum class MoveResult { Moved, AlreadyNamed, Failed };
    // What the run makes of one file before it moves it: the name composed from its tag.
    struct FilePlan {
        PlannedName name;
        qsizetype pair = -1; // the pair journaled for its first name with the chunk
        QString aheadName;   // that name
    };
    bool collectFiles(QStringList *files, int *directories);
    void renameAll(QStringList paths, int directories, bool structureMode);
    FilePlan planFile(qsizetype i, const QString &path, TagReadAhead &reads);
    std::optional<QString> firstName(const QString &path, const FilePlan &plan) const;
    void journalAhead(const QStringList &paths, qsizetype first, QList<FilePlan> &plans,
                      bool counterNames);
    void processFile(const QString &path, const QString &original, const FilePlan &plan,
                     bool counterNames);
    MoveResult moveOne(const QString &path, const FilePlan &plan, bool counterNames, QString *to);
    void syncTouchedDirectories();
    void noteFailure(const QString &path, const QString &original);
    void finishRun();
    void removeWorkFile(const char *name);
    bool makeTemporaryNames(QStringList &files);
    MoveResult moveFile(const QString &from, const QString &directory, const QString &base,
                        const QString &extension, bool mayReleasePlayer, QString *to,
                        qsizetype aheadPair = -1);
    MoveResult moveUserDefined(const QString &from, const QString &directory, QString *to,
                               const FilePlan &plan);
    RenameOutcome journaledRename(const QString &from, const QString &to, bool mayReleasePlayer);
    // The move of a pair journaled with its chunk; a move that fails voids it.
    RenameOutcome aheadRename(const QString &from, const QString &to, qsizetype pair,
                              bool mayReleasePlayer);
    void endWithError(const QString &message);

    RenameInputs m_in;
    RenameSession &m_session;
    Interaction &m_ui;
    Progress &m_progress;
    Host &m_host;
    Player &m_player;
    PlayerPlaylist *m_playlist;
    StructureStep *m_structure;
    WorkFiles *m_files = nullptr; // during run()
    JournalWriter *m_journal = nullptr;
    PlayerRelease *m_release = nullptr;
    RenameRunResult m_result;
    QStringList m_leftTemporary; // files of m_result.failed under a temporary name
    QSet<QString> m_touched;     // the directories whose entries moves changed since a sync
    QString m_lastError;         // the message the run ended with
    int m_counter = 1;           // user-defined mode
    bool m_aborted = false;
};

} // namespace zov
