#pragma once

#include "platform/host.h"
#include "platform/interaction.h"
#include "platform/progress.h"
#include "rename/renamerunfiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zov {

struct NameConversionInputs {
    QString directory;      // the directory shown
    bool recursive = false; // also every directory below it
    bool apply = false;     // false: only what would be renamed, nothing changes on disk
    QString workDir;
    bool waitForBatch = false; // wait for another batch on WorkDir to end (see BatchLock)
};

struct NameConversionFailure {
    QString path; // with "\xNN" escapes where it is not UTF-8
    QString error;
};

struct NameConversionResult {
    // `from` the old path with "\xNN" escapes, `to` the new path; in the order of the run (a
    // directory before the names below it).
    QList<RenamedFile> renamed;
    QList<NameConversionFailure> failed;
    bool stopped = false; // the list of the conversion could not be written: the run ended there
    bool busy = false;    // another batch held WorkDir: nothing was renamed
};

// "Convert file names to UTF-8": every name in the directory (with `recursive` also in every
// directory below) that is not valid UTF-8 gets the name its bytes give read as code page
// 1252, " (n)" added where that name is taken, never replacing a file. A directory's own name
// is converted before the names below it, which are then reached through its new name. The
// names of a directory are journaled in WorkDir's names.zov, and the list made durable, before
// any of them is renamed, so that a kill leaves each file under its old or its new name and
// the undo finds it either way.
class NameConversion {
public:
    NameConversion(NameConversionInputs inputs, Interaction &interaction, Progress &progress,
                   Host &host);
    NameConversionResult run();

    static QString convertedMessage(int count);
    static QString failedMessage();                           // then the files, one a line
    static QString journalErrorMessage(const QString &error); // the run or the undo stopped
    static QString lineBreakError(); // a name the list of the conversion cannot hold
    static QString nothingToUndoMessage();
    static QString undoFailedMessage(); // then the files, one a line
    static QString notAtNewNameError();
    static QString notRenamedByConversionError();
    static QString identitiesMissingMessage();

private:
    class Journal;
    struct Entry;
    // `actual`: where the directory is now, as its bytes; `target`: its path after the run.
    void convertDirectory(Journal &journal, const QByteArray &actual, const QString &target);
    bool convertEntries(Journal &journal, const QByteArray &actual, const QString &target,
                        QList<Entry> &entries);

    NameConversionInputs m_in;
    Interaction &m_ui;
    Progress &m_progress;
    Host &m_host;
    NameConversionResult m_result;
    int m_directories = 0;
};

struct NameUndoResult {
    QList<RenamedFile> restored; // from the new path to the former one (with "\xNN" escapes)
    QList<NameConversionFailure> failed;
    bool ran = false;  // false: there was nothing to undo
    bool busy = false; // another batch held WorkDir: nothing was done
};

// "Undo the last conversion": the files of the last conversion get their former names back,
// also after a kill (a name whose rename had not happened yet is passed over). A file that is
// no longer at its new name, or whose former name is taken, is named and stays in the list.
bool nameConversionUndoAvailable(const QString &workDir);
NameUndoResult undoNameConversion(const QString &workDir, Interaction &interaction,
                                  Progress &progress, Host &host, bool waitForBatch = false);

} // namespace zov
