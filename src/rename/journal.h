#pragma once

#include "platform/fileops.h"
#include "rename/workfiles.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace zov {

// The undo journal: line k of undo1.zov is where file k was, line k of undo2.zov where it
// went. Pairs are written, and made durable (commit), before the moves they describe: a batch
// journals a chunk of them, commits, then moves the chunk's files. A failed move takes its
// pair back when it is the last one written, and voids it otherwise, so after a crash at any
// moment (or a power loss) the journal describes every file that was moved; a pair whose move
// never happened finds its file still at its old path, and is passed over by Undo.
// Bytes that an operation appended to the end of a file, or cut from it, as part of the
// journal: a structure break disguises a cover picture as an MP3 file by appending a tag, the
// build cuts it off again. `afterPairs` is the number of pairs the journal held when the
// change was made, so Undo takes it back between the right moves; `path` is where the file
// was then, `size` its size without the tail.
struct TailChange {
    enum class Kind { Appended, Cut };
    Kind kind = Kind::Appended;
    qsizetype afterPairs = 0;
    qint64 size = 0;
    QByteArray tail;
    QString path;
};

// The work files of one journal: the rename run's undo1.zov/undo2.zov with its tail changes,
// or another operation's own pair. `tails` is nullptr for a journal that records no tails.
// `identities` names the file beside the pair that records which file each pair moves (see
// JournalWriter::append); the two files of paths keep their form of one path a line.
struct JournalNames {
    const char *oldPaths;
    const char *newPaths;
    const char *tails;
    const char *identities;
};
inline constexpr JournalNames kRenameJournal{workfile::kUndoOld, workfile::kUndoNew,
                                             workfile::kTailChanges, workfile::kUndoIdentities};

// Whether a path can stand on a line of a journal and be read back as it was: it holds no line
// feed, carriage return, NUL nor any other control character (U+0000 to U+001F, U+007F). Every
// batch leaves a file whose path cannot (named, with unjournaledNameMessage()), and the writer
// refuses it as well.
bool fitsJournalLine(QStringView path);
QString unjournaledNameMessage();

// The pairs a batch journals (and makes durable) at a time before it makes their moves: the
// first chunk holds kFirstJournalChunk, so that the first moves come soon, and each one after
// twice as many as the one before, up to kJournalChunk. A batch of 20,000 files syncs its
// journal eight times, not 20,000 times.
inline constexpr qsizetype kFirstJournalChunk = 256;
inline constexpr qsizetype kJournalChunk = 4096;
constexpr qsizetype journalChunk(qsizetype chunk)
{
    return chunk >= 4 ? kJournalChunk : std::min(kJournalChunk, kFirstJournalChunk << chunk);
}

class JournalWriter {
public:
    explicit JournalWriter(const WorkFiles &files, JournalNames names = kRenameJournal);
    ~JournalWriter();
    JournalWriter(const JournalWriter &) = delete;
    JournalWriter &operator=(const JournalWriter &) = delete;

    // Each call gives the platform's message in `error` when it fails.
    // Creates both files empty (the previous journal is gone then).
    [[nodiscard]] bool create(QString *error);
    // Goes on with the journal that an earlier step of the same operation wrote.
    [[nodiscard]] bool openForAppending(QString *error);
    // Appends the pair, one line to each file, each in one write to the file system: first
    // the identity of the file at `oldPath` (the file about to be moved), then the paths. A
    // path that fitsJournalLine refuses is not written (false). When a write fails the pair is
    // taken back.
    [[nodiscard]] bool append(const QString &oldPath, const QString &newPath, QString *error);
    // Makes what was written so far durable (a sync of each file written to since the last
    // one). A batch journals a chunk of pairs (and tail changes), commits, and only then makes
    // the moves and changes they describe: one sync per chunk, not per file.
    [[nodiscard]] bool commit(QString *error);
    // The number of pairs written so far; the index of the next one.
    qsizetype pairCount() const { return m_pairs; }
    // The pair whose move comes next, when it is not the last one appended (a chunk journaled
    // ahead); noteMoved and copyNamed then record for it. Appending makes the new pair the one.
    void movingPair(qsizetype pair);
    // Voids a pair of a chunk whose move failed: readJournal leaves it out. (The last pair
    // appended is taken back instead, with takeBackLast.)
    [[nodiscard]] bool voidPair(qsizetype pair, QString *error);
    // After the move of the current pair: when the file at `newPath` is no longer the one
    // recorded (a move to another file system copies it), its new identity is recorded too.
    [[nodiscard]] bool noteMoved(const QString &newPath, QString *error);
    // For the move of the current pair (renameNoReplace): records the identity of a copy on
    // another file system, durably, before its source goes.
    CopyNamed copyNamed();
    // Takes the last pair back (its move failed); only right after its append, with no pair
    // appended since.
    [[nodiscard]] bool takeBackLast(QString *error);
    // Records a tail that is about to be appended, or that was just cut, after the pairs
    // written so far.
    [[nodiscard]] bool appendTailChange(TailChange::Kind kind, const QString &path, qint64 size,
                                        const QByteArray &tail, QString *error);
    // Flushes both files to the disk and closes them.
    [[nodiscard]] bool finish(QString *error);

private:
    void close();

    [[nodiscard]] bool writeIdentity(qsizetype pair, const FileIdentity &identity, QString *error);
    // One line of the identities file: a pair's identity, or a pair voided.
    [[nodiscard]] bool appendIdentityLine(const QByteArray &line, QString *error);

    const WorkFiles &m_files;
    JournalNames m_names;
    int m_old = -1;
    int m_new = -1;
    int m_tails = -1;
    int m_ids = -1;
    qsizetype m_pairs = 0;
    qint64 m_oldSize = 0;
    qint64 m_newSize = 0;
    qint64 m_idsSize = 0;
    qint64 m_oldBefore = 0;
    qint64 m_newBefore = 0;
    qint64 m_idsBefore = 0;
    qsizetype m_pairsBefore = 0;
    qsizetype m_current = -1;                   // the pair whose move comes next
    std::optional<FileIdentity> m_lastIdentity; // of the current pair
    // The identities recorded for the latest pairs, by index, for movingPair.
    QHash<qsizetype, std::optional<FileIdentity>> m_recent;
    bool m_dirty[4] = {false, false, false, false}; // old, new, tails, ids written since a sync
};

struct JournalPair {
    QString oldPath;
    QString newPath;
    // The file the pair moved, when recorded; the last one recorded for the pair counts.
    std::optional<FileIdentity> identity;
};

struct Journal {
    enum class State {
        Missing,  // one of the files is not there
        Complete, // both hold the same number of lines
        CutShort, // a run ended between the two writes of its last pair: that pair is left out
        Damaged,  // the files differ by more than one line
    };
    State state = State::Missing;
    QList<JournalPair> pairs;
    QList<TailChange> tails; // in the order they were made
    // The identities file is there: a journal of this program, not of an older one.
    bool identitiesRecorded = false;
};

// Both files as they are. A file that cannot be read, a pair that is not of two absolute paths
// or holds a control character, or a line of identities that is not one, makes the journal
// damaged: Undo then moves nothing and keeps it.
Journal readJournal(const WorkFiles &files, JournalNames names = kRenameJournal);
bool isJournalPath(const QString &path);

// What Undo does with one pair of a journal read with readJournal. A journal with identities
// moves a pair back only when the file at the new path is the very file the batch moved there;
// one without (from an older program) only when the new path holds a regular file or a
// directory itself. The move back never replaces a file at the old path.
enum class PairUndo {
    MoveBack,
    PassOver,   // the move never happened, or the file is back at its old path
    Missing,    // neither path holds the file any more
    NotMovedBy, // the new path holds a file that the batch did not move there: left alone
};
// `last`: the journal's last pair, which a crash may have left while its move was tried.
PairUndo pairUndo(const Journal &journal, const JournalPair &pair, bool last);

// The lines of an identities file for `pairs` (index, device and inode), for a journal
// written anew with fewer pairs.
QStringList identityLines(const QList<JournalPair> &pairs);

// Takes one tail change back on the file at its path: an appended tail (or the part of it that
// was written before a crash) is cut off, a cut tail appended again. A file that shows neither
// the change nor its absence is left alone: false.
[[nodiscard]] bool undoTailChange(const TailChange &change);

} // namespace zov
