#pragma once

#include "platform/sortedlisting.h"
#include "rename/preview.h"
#include "rename/renamesettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zov {

struct TagInfo;

// What one rename run (or its preview) works on.
struct RenameInputs {
    QString directory;     // the directory shown
    QStringList selection; // selected file names in it; they win over the walk
    bool includeSubdirectories = false;
    RenameSettings settings;
    bool fromPreview = false; // the run confirmed in the preview: take fl_pre.zov
    bool create = false;      // structure step before the renames
    bool reorganize = false;
    QString workDir;
    // A run waits for another batch on WorkDir to end (see BatchLock) instead of stopping.
    bool waitForBatch = false;
};

struct RenamedFile {
    QString from;
    QString to;
    bool operator==(const RenamedFile &) const = default;
};

struct RenameRunResult {
    QList<RenamedFile> renamed;
    int notRenamedCount = 0;
    QList<PreviewRow> rows; // preview only
    QStringList failed;     // files a rename failed for (a preview: set aside), as named now
    bool completed = false; // false: cancelled, or ended by an error on a work file
    bool busy = false;      // another batch held WorkDir: nothing was done
    QList<QByteArray> undecodable; // raw paths the listing left out (names not UTF-8)
};

// What the rename run and its preview share. None of it changes anything on disk: the walk
// over the directories, the listing of their MP3 files, and the name planned for each file.

// The mark of a file that its tag cannot name, and the extension of every composed name.
inline const QString kRenameMark = QStringLiteral("! ");
inline const QString &kRenameExtension = kMp3Extension;

// The files of a run: the selected ones, or every MP3 file over kSmallestRunFile bytes of the
// directory shown (and, with "include subdirectories", of every directory below it, level by
// level). Sizes come from the file system's entry; no file is opened or changed.
inline constexpr qint64 kSmallestRunFile = 144; // a walk takes the files larger than this
struct RenameFileList {
    QStringList directories; // the walk, for dl.zov
    QStringList files;
    int directoryCount = 0;  // directories that hold files of the list
    QStringList unreadable;  // directories that could not be listed
    // With SizeCheck::Later a walk's files are every MP3 file found, and the caller drops
    // those of at most kSmallestRunFile bytes (directoryCount then counts the directories
    // with any MP3 file); a selection is taken whole either way.
    bool sizesToCheck = false;
    // The files and directories left out as their names are not UTF-8, as raw paths.
    QList<QByteArray> undecodable;
};
// Now: one stat per file, in turn. Later: the caller has the sizes from its own reads of the
// files, made many at a time (on a network share the stats one after another would take
// longer than all the reads).
enum class SizeCheck { Now, Later };
// `directory` ends in '/'.
RenameFileList listRenameFiles(const QString &directory, const QStringList &selection,
                               bool includeSubdirectories, SizeCheck sizes = SizeCheck::Now);

// The paths that a line of a work file holds; the others go to `setAside`.
QStringList journalablePaths(const QStringList &paths, QStringList *setAside);

// The name a file gets from its tag (cut for the rename by this call), or why it gets none.
struct PlannedName {
    std::optional<QString> base; // composed from the tag, without extension
    bool alreadyNamed = false;   // it carries that name already, with a collision suffix
    bool marked = false;         // not composable: it gets the "! " mark
};
PlannedName planName(TagInfo &tag, const QString &path, const RenameSettings &settings);

// The name a preview shows for the `index`-th file (from 0) of a run.
QString previewedName(qsizetype index, const QString &path, const PlannedName &plan,
                      const RenameSettings &settings);
// The row of a preview; without `tag` (user-defined mode) its info stays empty.
PreviewRow previewRowOf(const QString &path, const QString &newName, const TagInfo *tag,
                        const QString &delimiter);

} // namespace zov
