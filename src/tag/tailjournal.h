#pragma once

#include "platform/filelock.h"
#include "platform/interaction.h"
#include "platform/writablefile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zov {

// One file of a batch of tag writes: which file it is (its absolute path and its identity, as
// it was when the batch was planned), the offset where the new tail goes (every byte before it
// stays as it is), the bytes that stood from there to the end, and the bytes the write puts
// there. A rollback puts the old bytes back only into that very file, and only when it is in a
// state the write could have left.
struct JournaledTail {
    QString path;
    FileIdentity identity;
    qint64 cut = 0;
    QByteArray old;
    QByteArray tail;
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
        RolledBack, // every file of the journal is done with: it holds its old tail again, is
                    // gone, or is not the file the batch changed (`left`)
        Incomplete, // the crash came while the journal was written, before any file changed
        Failed,     // some files (or the journal itself) could not be put back; kept for the next
    };
    Status status = Status::NoJournal;
    QStringList restored;
    QList<FailedFile> failed; // `path` empty: the journal itself
    // Files the journal names that are not as the batch left them: replaced, changed since,
    // or not a regular file any more. No rollback may touch them: each is left as it is and
    // its entry goes.
    QList<FailedFile> left;
};

// The journal of one batch of tag writes in WorkDir. Before the first file of the batch
// changes, the old and the new tail of every file to change are written to it and synced once,
// and so is its directory; then each file gets its new tail; when the changed files are synced,
// the journal is removed. A process killed at any moment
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
    // Writes the entries and syncs the journal and its directory. False when it could not:
    // change no file then.
    [[nodiscard]] bool record(const QList<JournaledTail> &tails, QString *error);
    // Ends the batch with the journal holding only `tails`, the files that the next start must
    // put back (a crash while this runs leaves the whole journal); the other files of the batch
    // must be synced before. Releases the lock.
    [[nodiscard]] bool keepOnly(const QList<JournaledTail> &tails, QString *error);
    // Removes the journal: every file of the batch is done, and synced. Releases the lock.
    [[nodiscard]] bool end(QString *error);

    QString path() const;

private:
    QString m_workDir;
    std::unique_ptr<FileLock> m_lock;
};

// The journal's bytes, and the entries read back from them. Reading fails for bytes that are
// not a whole journal (`complete` false: cut short; true: whole but damaged). A whole journal
// is damaged too when an entry could not have come from a batch: a path that is not absolute
// or holds a control character, a tail longer than any tail can be, a file named twice. A whole
// journal of the older format (version 1, without the files' identities) is not taken either:
// its paths go to `olderPaths`.
QByteArray serializeTailJournal(const QList<JournaledTail> &tails);
bool parseTailJournal(const QByteArray &bytes, QList<JournaledTail> *tails, bool *complete,
                      QStringList *olderPaths = nullptr);

// Whether a batch may change the file at `path`: its journal entry could be read back. False
// for a relative path and a path with a control character.
bool isJournalablePath(const QString &path);

// The text for an error of opening a file that a tag write changes: a link and what is not a
// regular file named as such, else fileErrorText.
QString tagFileErrorText(int error, const QString &path);

// Puts back the old tails of a journal that a crash left in `workDir`, unless another
// process's batch holds it. Idempotent: a second call finds nothing, or puts back the same
// bytes again. Files that could not be put back stay in the journal for the next start.
TailRollback rollBackTailJournal(const QString &workDir);

// Tells the user what a rollback did (nothing when there was nothing to do).
void reportTailRollback(const TailRollback &rollback, Interaction &interaction);

} // namespace zov
