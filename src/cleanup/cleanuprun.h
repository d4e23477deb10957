#pragma once

#include "cleanup/cleanupoptions.h"
#include "platform/host.h"
#include "platform/interaction.h"
#include "platform/progress.h"
#include "rename/renamerun.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zov {

class JournalWriter;

struct CleanupInputs {
    QStringList paths; // the selected files, full paths, in the file list's order
    QString script;    // the script field's text
    CleanupOptions options;
    QString workDir;
    bool apply = true; // false: only the rows of the files that would be renamed
    // Whether the files that are not MP3 files are renamed too; empty: the question decides.
    std::optional<bool> allFiles;
    bool waitForBatch = false; // wait for another batch on WorkDir to end (see BatchLock)
};

struct CleanupRow {
    QString path;
    QString sample;
    QString newName; // with its extension
};

struct CleanupFailure {
    QString path;
    QString error;
};

struct CleanupRunResult {
    QList<CleanupRow> rows;
    QList<RenamedFile> renamed;
    QList<CleanupFailure> failed;
    QString script; // the script field's text after any refusal
    bool cancelled = false;
    bool stopped = false; // the undo list could not be written: the run ended there
    bool busy = false;    // another batch held WorkDir: nothing was renamed
};

// "&Go!" of the cleanup page: every selected file (or its MP3 files only) gets the name the
// script and the options give its sample, " (n)" before the extension when the name is taken,
// never replacing a file. The renames are journaled in the cleanup's own undo list in WorkDir,
// each pair before its rename.
class CleanupRun {
public:
    CleanupRun(CleanupInputs inputs, Interaction &interaction, Progress &progress, Host &host);
    CleanupRunResult run();

    static QString refusalMessage();
    static QString notMp3Question(int count);
    static QString failedMessage();                           // then the files, one a line
    static QString journalErrorMessage(const QString &error); // the run or Undo stopped
    static QString lineBreakError();                          // a name the undo list cannot hold
    static QString undoFailedMessage();                       // then the files, one a line
    static QString undoLeftMessage();                         // then the pairs, one a line
    static QString undoDamagedMessage(const QString &workDir);

private:
    bool chooseFiles(QStringList *files, CleanupRunResult *result);
    // `aheadPair`: the pair journaled for the first name with its chunk (-1: none).
    bool renameFile(JournalWriter &journal, const QString &from, const QString &base,
                    const QString &extension, CleanupRunResult *result, qsizetype aheadPair = -1);

    CleanupInputs m_in;
    Interaction &m_ui;
    Progress &m_progress;
    Host &m_host;
    QSet<QString> m_touched; // the directories whose entries moves changed since a sync
};

struct CleanupUndoResult {
    QList<RenamedFile> restored; // from the new name back to the former one
    QList<CleanupFailure> failed;
    // Pairs left alone, from the new name to the former one: the file there is not the one the
    // cleanup renamed (see pairUndo).
    QList<RenamedFile> left;
    bool ran = false;  // false: there was nothing to undo
    bool busy = false; // another batch held WorkDir: nothing was done
};

// The cleanup page's "&Undo": the files of the last cleanup get their former names back, also
// after a crash or a restart; a file whose move fails keeps its name and is named at the end.
bool cleanupUndoAvailable(const QString &workDir);
CleanupUndoResult undoCleanup(const QString &workDir, Interaction &interaction, Progress &progress,
                              Host &host, bool waitForBatch = false);

} // namespace zov
