#pragma once

#include "platform/interaction.h"
#include "tag/taginfo.h"
#include "tag/tagupdate.h"
#include "tag/tailjournal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zov {

struct TagWriteResult {
    QStringList changed;      // the files that end in their new tail, synced
    QList<FailedFile> failed; // the files that could not be changed
    // Those of `failed` that could not be brought back to their old bytes (or whose bytes could
    // not be synced): their journal entries stay, and the next start puts them back. Every other
    // file of `failed` is exactly as it was.
    QStringList inDoubt;
};

// The tag writer: the second half of the read-and-write operation, and the only place that
// changes the bytes of an MP3 file. Each file of a batch was read in the same operation
// (get_id3tag, best with TagReadOptions::keepTail); its old tail, from TagInfo::tailOffset() to
// the end, is replaced by the new one as a whole: a Lyrics3 block when the file had one or a
// title, artist or album is longer than 30 characters (the kept fields carried over, "ETT",
// "EAR" and "EAL" made anew, other fields dropped), then the 128-byte record. A strip replaces
// it by nothing. Every byte before the old tail stays as it is, and bytes the reader could not
// account for belong to it.
//
// The batch is journaled once (TailJournal): a process killed at any moment leaves every file
// with its complete old or complete new tail after the next start. A file that changed since
// it was read, that is not a regular file (a link is not followed), or that cannot be opened,
// written or cut, is named to the user through the interaction; the other files are still
// written. A file whose write failed part way (a full disk) is brought back to its old bytes
// and size at once, and read back; one that cannot be is named as such and left to the next
// start by its journal entry. The changed files are synced, one sync for each file system,
// before the journal goes.
class TagWriter {
public:
    TagWriter(QString workDir, Interaction &interaction);

    // Writes `update`; `read` is the reader's result for the file (TagFoundAtRead, the Lyrics3
    // block and its kept fields, the size it had). A later change of the same path in the batch
    // takes the place of this one.
    void write(const QString &path, const TagInfo &read, const TagUpdate &update);
    // Removes the ID3v1 record and the Lyrics3 block. A file without a tag stays as it is.
    void strip(const QString &path, const TagInfo &read);

    qsizetype size() const { return m_entries.size(); }

    // A batch of at most this many files syncs each file after its change, in the worker that
    // changed it, so that a few files never wait for all that other programs left unwritten on
    // their file system; a larger one syncs each file system once when all files are changed.
    static constexpr qsizetype kSyncEachFileUpTo = 64;

    // Carries out the batch and empties it.
    TagWriteResult run();

    // The text shown for a file that could not be changed.
    // The file keeps its bytes (Write, Strip, Changed), or it may not (WriteInDoubt,
    // StripInDoubt: the next start puts it back).
    enum class Failure { Write, Strip, Changed, WriteInDoubt, StripInDoubt };
    static QString failureMessage(Failure failure, const QString &detail);

private:
    struct Entry {
        QString path;
        TagInfo read;
        bool strip = false;
        TagUpdate update;
    };
    struct Planned;
    struct Outcome;
    void add(Entry entry);
    bool plan(Entry &entry, Planned *planned, TagWriteResult &result);
    QList<Planned> identify(QList<Planned> planned, TagWriteResult &result);
    static void change(const Planned &p, bool syncEach, Outcome *outcome);
    QList<JournaledTail> changeAll(const QList<Planned> &planned, const QList<JournaledTail> &tails,
                                   TagWriteResult &result);
    void fail(TagWriteResult &result, const QString &path, Failure failure, const QString &detail);

    QString m_workDir;
    Interaction &m_interaction;
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // path -> its entry
};

// Write tag (path, TagUpdate, reader result) and strip tags (path, reader result) for one
// file, as the tag editor's Save and "(Strip)" do: a batch of one. True when the file holds its
// new tail; a failure has been told to the user.
[[nodiscard]] bool writeTag(const QString &path, const TagUpdate &update, const TagInfo &read,
                            const QString &workDir, Interaction &interaction);
[[nodiscard]] bool stripTags(const QString &path, const TagInfo &read, const QString &workDir,
                             Interaction &interaction);

// The tag grid editor's "Keep changes!": each row's file is read, its generated update applied
// and written, always, whether the file had a tag or not; one journal for all of them.
struct GeneratedRow {
    QString path;
    GeneratedTag tag;
};
TagWriteResult storeGeneratedTags(const QList<GeneratedRow> &rows, const QString &workDir,
                                  Interaction &interaction);

} // namespace zov
