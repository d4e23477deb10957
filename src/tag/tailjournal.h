#pragma once

#include "platform/filelock.h"
#include "platform/interaction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zov {

// The end of one file as it was before a tag write changed it: the offset where the new tail
// goes (every byte before it stays as it is) and the bytes that stood from there to the end.
struct JournaledTail {
    QString path;
    qint64 cut = 0;
    QByteArray old;
    bool operator==(const JournaledTail &) const = default;
};

// A file whose old tail could not be put back, and why.
struct FailedFile {
    QString path;
    QString error;
};

// What putting back the old tails of a journal left by a crash did.
struct TailRollback {
    enum class Status {
        NoJournal,  // nothing was left
        Busy,       // another process's tag write is running: its journal is its own
        RolledBack, // every file of the journal holds its old tail again (or is gone)
        Incomplete, // the crash came while the journal was written, before any file changed
        Failed,     // some files (or the journal itself) could not be put back; kept for the next
    };
    Status status = Status::NoJournal;
    QStringList restored;
    QList<FailedFile> failed; // `path` empty: the journal itself
};

// The journal of one batch of tag writes in WorkDir. Before the first file of the batch
// changes, the old tail of every file to change is written to it and synced once; then each
// file gets its new tail; at the end the journal is removed. A process killed at any moment
// leaves the audio bytes untouched and the journal behind, and the next start of either
// program puts every old tail back (rollBackTailJournal), so that each file ends in its
// complete old tail or its complete new one. One batch runs at a time: the batch holds a lock
// in WorkDir from begin() to end().
class TailJournal {
public:
    explicit TailJournal(QString workDir);
    ~TailJournal(); // releases the lock; a journal still there is left for the next start
    TailJournal(const TailJournal &) = delete;
    TailJournal &operator=(const TailJournal &) = delete;

    // Takes the lock (waiting while another process's batch runs) and puts back a journal that
    // a crash left, telling the user what it did. False (with `error`) when the lock cannot be
    // taken or the left journal could not be put back: nothing may be written then.
    [[nodiscard]] bool begin(Interaction &interaction, QString *error);
    // Writes the old tails and syncs the journal. False when it could not: change no file then.
    [[nodiscard]] bool record(const QList<JournaledTail> &tails, QString *error);
    // Ends the batch with the journal holding only `tails`, the files that the next start must
    // put back (a crash while this runs leaves the whole journal). Releases the lock.
    [[nodiscard]] bool keepOnly(const QList<JournaledTail> &tails, QString *error);
    // Removes the journal: every file of the batch is done. Releases the lock.
    [[nodiscard]] bool end(QString *error);

    QString path() const;

private:
    QString m_workDir;
    std::unique_ptr<FileLock> m_lock;
};

// The journal's bytes, and the entries read back from them. Reading fails for bytes that are
// not a whole journal (`complete` false: cut short; true: whole but damaged).
QByteArray serializeTailJournal(const QList<JournaledTail> &tails);
bool parseTailJournal(const QByteArray &bytes, QList<JournaledTail> *tails, bool *complete);

// Puts back the old tails of a journal that a crash left in `workDir`, unless another
// process's batch holds it. Idempotent: a second call finds nothing, or puts back the same
// bytes again. Files that could not be put back stay in the journal for the next start.
TailRollback rollBackTailJournal(const QString &workDir);

// Tells the user what a rollback did (nothing when there was nothing to do).
void reportTailRollback(const TailRollback &rollback, Interaction &interaction);

} // namespace zov
