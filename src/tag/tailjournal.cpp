#include "tag/tailjournal.h"

#include "platform/fileops.h"
#include "platform/workfilenames.h"
#include "platform/writablefile.h"
#include "tag/tailformat.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace zov {
namespace {

// The journal: a head line, the number of entries, each entry as a line of its cut offset, the
// file's device and inode and the byte lengths of its path (UTF-8), old tail and new tail,
// followed by those bytes and a line end, and a last line with the SHA-1 of everything before
// it. A journal without that line whole was cut short by a crash before any file changed.
//
// The new tail is kept whole, not only a checksum of it: a kill or a full disk can leave a file
// with part of the new tail over part of the old one, and only both whole tell such a file, to
// be put back, from one that was changed otherwise since, to be left alone.
constexpr char kHead[] = "ZOV tag journal 2\n";
// The format of the versions before, whose entries hold the cut, the path and the old tail only.
// Such a journal is not put back: without the file's identity and new tail, a file replaced or
// rewritten after the crash cannot be told from one the batch left, and putting an old tail
// into it destroys it, where leaving a file alone at worst leaves its tag half written (its
// audio bytes are whole either way). Its files are named instead.
constexpr char kOlderHead[] = "ZOV tag journal 1\n";
constexpr char kEnd[] = "END ";
// No offset in a journal comes near this, so that no sum of two overflows.
constexpr qint64 kMostOffset = qint64(1) << 60;

class Texts {
    Q_DECLARE_TR_FUNCTIONS(TailJournal)
};

QByteArray checksum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Reads the journal's lines and runs of bytes in order.
class Cursor {
public:
    explicit Cursor(const QByteArray &bytes) : m_bytes(bytes) {}
    bool line(QByteArray *out)
    {
        const qsizetype end = m_bytes.indexOf('\n', m_at);
        if (end < 0) {
            return false;
        }
        *out = m_bytes.mid(m_at, end - m_at);
        m_at = end + 1;
        return true;
    }
    bool take(qint64 n, QByteArray *out)
    {
        if (n < 0 || n > m_bytes.size() - m_at) {
            return false;
        }
        *out = m_bytes.mid(m_at, n);
        m_at += n;
        return true;
    }
    qsizetype at() const { return m_at; }
    bool atEnd() const { return m_at == m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

// `count` numbers of at least 0, separated by one space.
bool parseNumbers(const QByteArray &line, qsizetype count, quint64 *numbers)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != count) {
        return false;
    }
    for (qsizetype i = 0; i < count; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toULongLong(&ok);
        // Digits only: no sign, no blank, no leading zero that could spell a number twice.
        if (!ok || parts[i].isEmpty() || (parts[i].size() > 1 && parts[i][0] == '0') ||
            !std::all_of(parts[i].cbegin(), parts[i].cend(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
    }
    return true;
}

// An entry's bytes as the head line says; false when they run past the end (cut short).
// `sane` tells whether the entry could have come from a batch.
bool parseEntry(Cursor &c, JournaledTail *t, bool *sane)
{
    QByteArray head;
    quint64 n[6];
    QByteArray path;
    QByteArray newline;
    if (!c.line(&head) || !parseNumbers(head, 6, n) ||
        !c.take(qint64(qMin<quint64>(n[3], kMostOffset)), &path) ||
        !c.take(qint64(qMin<quint64>(n[4], kMostOffset)), &t->old) ||
        !c.take(qint64(qMin<quint64>(n[5], kMostOffset)), &t->tail) || !c.take(1, &newline) ||
        newline != "\n") {
        return false;
    }
    t->cut = qint64(qMin<quint64>(n[0], kMostOffset));
    t->identity = {n[1], n[2]};
    t->path = QString::fromUtf8(path);
    *sane = n[0] < quint64(kMostOffset) && t->path.toUtf8() == path && isJournalablePath(t->path) &&
            t->old.size() <= tail::kMaxTailSize && t->tail.size() <= tail::kMaxTailSize;
    return true;
}

// The older format's entry: "cut pathLength oldLength", the path and the old tail.
bool parseOlderEntry(Cursor &c, QString *path)
{
    QByteArray head;
    quint64 n[3];
    QByteArray bytes;
    QByteArray old;
    QByteArray newline;
    if (!c.line(&head) || !parseNumbers(head, 3, n) ||
        !c.take(qint64(qMin<quint64>(n[1], kMostOffset)), &bytes) ||
        !c.take(qint64(qMin<quint64>(n[2], kMostOffset)), &old) || !c.take(1, &newline) ||
        newline != "\n") {
        return false;
    }
    *path = QString::fromUtf8(bytes);
    return true;
}

// The journal file whole: written, synced and closed, and its directory synced, so that its
// entries are on the disk before any file they cover changes; removed again when any step
// fails.
int writeJournal(const QString &path, const QList<JournaledTail> &tails)
{
    WritableFile file(path, WritableFile::Mode::Create);
    int e = file.openError();
    if (e == 0) {
        e = file.writeAt(0, serializeTailJournal(tails));
    }
    if (e == 0) {
        e = file.sync();
    }
    const int closed = file.close();
    e = e != 0 ? e : closed;
    if (e == 0) {
        e = syncDirectoryOf(path);
    }
    if (e != 0 && file.openError() == 0) {
        (void)deleteFile(path); // a journal cut short is one no file depends on
    }
    return e;
}

// The journal replaced in one step by one of fewer entries, so that a crash leaves the old one
// or the new one whole; the new name synced.
int replaceJournal(const QString &path, const QList<JournaledTail> &tails)
{
    const QString fresh = path + QStringLiteral(".new");
    int e = writeJournal(fresh, tails);
    if (e == 0) {
        e = replaceFile(fresh, path);
    }
    return e != 0 ? e : syncDirectoryOf(path);
}

// The journal removed, and its removal synced: a journal that came back after a power loss
// would put back the old tails of files that were written and synced.
int removeJournal(const QString &path)
{
    const int e = deleteFile(path);
    return e != 0 ? e : syncDirectoryOf(path);
}

// What a file holds from the cut on, against what the batch could have left there.
enum class State {
    Old,     // its old tail: nothing to put back
    Touched, // the new tail, or a mix of the old and the new one a write or a rollback cut
             // short leaves: to be put back
    Foreign, // neither: changed since by something else
};

// A write puts the new tail from the cut on and then cuts the file to its end; a failed write
// and a rollback cut it to its old end and put the old tail back. Whatever moment a kill or a
// full disk stops either, the file's size lies between its old and its new size, and each byte
// from the cut on is the old tail's or the new tail's byte at its place; beyond the old end it
// may also be 0, as a file system that lost the written bytes of a grown file in a power loss
// shows them. Anything else was not left by the batch.
State stateOf(const WritableFile &file, const JournaledTail &t, int *error)
{
    const qint64 size = file.size();
    const qint64 oldSize = t.cut + t.old.size();
    const qint64 newSize = t.cut + t.tail.size();
    if (size < std::min(oldSize, newSize) || size > std::max(oldSize, newSize)) {
        return State::Foreign;
    }
    QByteArray now;
    if (const int e = file.readAt(t.cut, size - t.cut, &now); e != 0) {
        *error = e;
        return State::Foreign;
    }
    if (now == t.old) {
        return State::Old;
    }
    for (qsizetype i = 0; i < now.size(); ++i) {
        const char c = now[i];
        const bool fits = (i < t.old.size() && c == t.old[i]) ||
                          (i < t.tail.size() && c == t.tail[i]) || (i >= t.old.size() && c == 0);
        if (!fits) {
            return State::Foreign;
        }
    }
    return State::Touched;
}

enum class PutBack {
    Done, // the file holds its old tail, synced
    Gone, // nothing is there to put back: the entry goes
    // Not the file the batch changed, or changed since: left alone, and its entry goes, since no
    // later start could find it in a state the batch left either.
    Left,
    Kept, // could not be put back now: its entry stays for the next start
};

// One file's old tail put back where it was: only into the very file the batch changed, in a
// state the batch could have left. Anything else is left alone and named.
PutBack putBack(const JournaledTail &t, QString *error)
{
    // Which file the path names is asked first, so that a file put in its place is left alone
    // also when it cannot be opened for writing.
    FileIdentity identity;
    int e = regularFileIdentity(t.path, &identity);
    if (e == ENOENT) {
        *error = fileErrorText(e, t.path);
        return PutBack::Gone;
    }
    if (e == ELOOP || e == EISDIR || e == ENXIO) {
        *error = tagFileErrorText(e, t.path); // no longer the regular file the batch changed
        return PutBack::Left;
    }
    if (e != 0) {
        *error = fileErrorText(e, t.path);
        return PutBack::Kept;
    }
    if (identity != t.identity) {
        *error = Texts::tr("This file was replaced after the tag write, so it was left as it "
                           "is: %1")
                     .arg(t.path);
        return PutBack::Left;
    }
    WritableFile file(t.path);
    e = file.openError();
    if (e == 0 && file.identity() != t.identity) {
        *error = Texts::tr("This file was replaced after the tag write, so it was left as it "
                           "is: %1")
                     .arg(t.path);
        return PutBack::Left;
    }
    State state = State::Foreign;
    if (e == 0) {
        state = stateOf(file, t, &e);
    }
    if (e == 0 && state == State::Foreign) {
        *error = Texts::tr("This file was changed after the tag write, so it was left as it is: "
                           "%1")
                     .arg(t.path);
        return PutBack::Left;
    }
    if (e == 0 && state == State::Touched) {
        e = file.putBackEnd(t.cut, t.old);
        if (e == 0) {
            e = file.sync(); // on the disk before the journal entry goes
        }
    }
    const int closed = file.close();
    e = e != 0 ? e : closed;
    if (e == 0) {
        return PutBack::Done;
    }
    *error = fileErrorText(e, t.path);
    return PutBack::Kept;
}

// The rollback with the lock held.
TailRollback rollBackHeld(const QString &journal)
{
    TailRollback r;
    const qint64 size = fileSize(journal);
    if (size < 0 && errno == ENOENT) {
        return r;
    }
    const ReadOnlyFile file(journal);
    QByteArray bytes(std::max<qint64>(size, 0), Qt::Uninitialized);
    if (size < 0 || !file.isOpen() || file.readAt(0, bytes.data(), size) != size) {
        r.status = TailRollback::Status::Failed;
        r.failed.append({QString(), fileErrorText(errno != 0 ? errno : EIO, journal)});
        return r;
    }
    QList<JournaledTail> tails;
    bool complete = false;
    QStringList older;
    if (!parseTailJournal(bytes, &tails, &complete, &older)) {
        if (complete) { // whole, yet not as written: touch no file by it
            r.status = TailRollback::Status::Failed;
            if (older.isEmpty()) {
                r.failed.append({QString(), Texts::tr("The journal is damaged: %1").arg(journal)});
                return r;
            }
            r.failed.append({QString(), Texts::tr("The journal was written by an older version "
                                                  "of ZOV, which did not record which files it "
                                                  "changed, so no file was put back. Check the "
                                                  "files it names, then remove it: %1")
                                            .arg(journal)});
            for (const QString &path : std::as_const(older)) {
                r.failed.append({path, path});
            }
            return r;
        }
        r.status = TailRollback::Status::Incomplete;
        if (const int e = removeJournal(journal); e != 0) {
            r.status = TailRollback::Status::Failed;
            r.failed.append({QString(), fileErrorText(e, journal)});
        }
        return r;
    }
    QList<JournaledTail> kept;
    for (const JournaledTail &t : tails) {
        QString error;
        switch (putBack(t, &error)) {
        case PutBack::Done:
            r.restored << t.path;
            break;
        case PutBack::Gone:
            r.failed.append({t.path, error});
            break;
        case PutBack::Left:
            r.left.append({t.path, error});
            break;
        case PutBack::Kept:
            r.failed.append({t.path, error});
            kept << t;
            break;
        }
    }
    int e = 0;
    if (kept.isEmpty()) {
        e = removeJournal(journal);
    } else if (kept.size() < tails.size()) {
        e = replaceJournal(journal, kept);
    }
    if (e != 0) {
        r.failed.append({QString(), fileErrorText(e, journal)});
    }
    r.status =
        kept.isEmpty() && e == 0 ? TailRollback::Status::RolledBack : TailRollback::Status::Failed;
    return r;
}

QString lockPath(const QString &workDir)
{
    return workFilePath(workDir, workfile::kTagJournalLock);
}

// At most this many files are named in one message.
constexpr qsizetype kNamedInMessage = 20;

QString failureLines(const QList<FailedFile> &failed)
{
    QStringList lines;
    for (qsizetype i = 0; i < failed.size() && i < kNamedInMessage; ++i) {
        lines << failed[i].error;
    }
    if (failed.size() > kNamedInMessage) {
        lines << Texts::tr("... and %1 more").arg(failed.size() - kNamedInMessage);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

namespace {

// A number and the character after it, appended without a string of its own: a batch writes six
// for each of its files.
void appendNumber(QByteArray &out, quint64 n, char after)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits - 1, n);
    *end = after;
    out.append(digits, end + 1 - digits);
}

} // namespace

QByteArray serializeTailJournal(const QList<JournaledTail> &tails)
{
    QList<QByteArray> paths;
    paths.reserve(tails.size());
    qsizetype size = qsizetype(sizeof kHead) + 24 + 4 + 40 + 1;
    for (const JournaledTail &t : tails) {
        paths.append(t.path.toUtf8());
        size += 6 * 21 + paths.last().size() + t.old.size() + t.tail.size() + 1;
    }
    QByteArray out;
    out.reserve(size);
    out += kHead;
    appendNumber(out, quint64(tails.size()), '\n');
    for (qsizetype i = 0; i < tails.size(); ++i) {
        const JournaledTail &t = tails[i];
        appendNumber(out, quint64(t.cut), ' ');
        appendNumber(out, t.identity.device, ' ');
        appendNumber(out, t.identity.inode, ' ');
        appendNumber(out, quint64(paths[i].size()), ' ');
        appendNumber(out, quint64(t.old.size()), ' ');
        appendNumber(out, quint64(t.tail.size()), '\n');
        out += paths[i];
        out += t.old;
        out += t.tail;
        out += '\n';
    }
    const QByteArray sum = checksum(out);
    out += kEnd;
    out += sum;
    out += '\n';
    return out;
}

namespace {

// The last line: the checksum of the `body` bytes before it, and nothing after it. False with
// `complete` false when the line is not there whole.
bool endsWithChecksum(Cursor &c, const QByteArray &bytes, bool *complete)
{
    const qsizetype body = c.at();
    QByteArray line;
    if (!c.line(&line) || !line.startsWith(kEnd) || line.size() != 4 + 40) {
        return false;
    }
    *complete = true;
    return c.atEnd() && line.mid(4) == checksum(QByteArrayView(bytes).first(body));
}

// The number of entries on its own line.
bool entryCount(Cursor &c, qint64 *count)
{
    QByteArray line;
    quint64 n = 0;
    if (!c.line(&line) || !parseNumbers(line, 1, &n) || n > quint64(kMostOffset)) {
        return false;
    }
    *count = qint64(n);
    return true;
}

// The paths of a whole journal of the older format.
bool parseOlderJournal(Cursor &c, const QByteArray &bytes, QStringList *paths, bool *complete)
{
    qint64 count = 0;
    if (!entryCount(c, &count)) {
        return false;
    }
    for (qint64 i = 0; i < count; ++i) {
        QString path;
        if (!parseOlderEntry(c, &path)) {
            return false;
        }
        paths->append(path);
    }
    return endsWithChecksum(c, bytes, complete);
}

} // namespace

bool parseTailJournal(const QByteArray &bytes, QList<JournaledTail> *tails, bool *complete,
                      QStringList *olderPaths)
{
    tails->clear();
    *complete = false;
    Cursor c(bytes);
    QByteArray line;
    if (!c.line(&line)) {
        return false;
    }
    if (line + '\n' == kOlderHead) {
        QStringList paths;
        if (parseOlderJournal(c, bytes, &paths, complete) && olderPaths) {
            *olderPaths = paths;
        }
        return false;
    }
    qint64 count = 0;
    if (line + '\n' != kHead || !entryCount(c, &count)) {
        return false;
    }
    bool sane = true;
    QSet<std::pair<quint64, quint64>> files;
    for (qint64 i = 0; i < count; ++i) {
        JournaledTail t;
        bool saneEntry = false;
        if (!parseEntry(c, &t, &saneEntry)) {
            tails->clear();
            return false;
        }
        const std::pair<quint64, quint64> file{t.identity.device, t.identity.inode};
        sane = sane && saneEntry && !files.contains(file);
        files.insert(file);
        tails->append(std::move(t));
    }
    if (!endsWithChecksum(c, bytes, complete) || !sane) {
        tails->clear();
        return false;
    }
    return true;
}

bool isJournalablePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/'))) {
        return false;
    }
    // The control characters: U+0000 to U+001F and U+007F to U+009F.
    return std::none_of(path.cbegin(), path.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || (u >= 0x7f && u <= 0x9f);
    });
}

QString tagFileErrorText(int error, const QString &path)
{
    switch (error) {
    case ELOOP:
        return Texts::tr("This is a symbolic link, and tags are not written through links: %1")
            .arg(path);
    case EISDIR:
    case ENXIO:
        return Texts::tr("This is not a regular file: %1").arg(path);
    default:
        return fileErrorText(error, path);
    }
}

TailJournal::TailJournal(QString workDir) : m_workDir(std::move(workDir)) {}

TailJournal::~TailJournal() = default;

QString TailJournal::path() const
{
    return workFilePath(m_workDir, workfile::kTagJournal);
}

bool TailJournal::begin(Interaction &interaction, QString *error)
{
    QDir().mkpath(m_workDir); // a failure shows in the lock's open
    // The lock file goes with the lock: nothing of a tag write stays in WorkDir but a journal
    // that a kill left.
    m_lock = std::make_unique<FileLock>(lockPath(m_workDir), FileLock::Wait::Yes,
                                        FileLock::Removal::OnUnlock);
    if (!m_lock->locked()) {
        *error = fileErrorText(m_lock->error(), lockPath(m_workDir));
        m_lock.reset();
        return false;
    }
    const TailRollback left = rollBackHeld(path());
    reportTailRollback(left, interaction);
    if (left.status == TailRollback::Status::Failed) {
        *error =
            Texts::tr("The journal of an interrupted tag write is still there: %1").arg(path());
        m_lock.reset();
        return false;
    }
    return true;
}

bool TailJournal::record(const QList<JournaledTail> &tails, QString *error)
{
    if (const int e = writeJournal(path(), tails); e != 0) {
        *error = fileErrorText(e, path());
        return false;
    }
    return true;
}

bool TailJournal::keepOnly(const QList<JournaledTail> &tails, QString *error)
{
    const int e = replaceJournal(path(), tails);
    m_lock.reset(); // from now on the journal is one for the next start
    if (e != 0) {
        *error = fileErrorText(e, path());
        return false;
    }
    return true;
}

bool TailJournal::end(QString *error)
{
    const int e = removeJournal(path());
    m_lock.reset();
    if (e != 0) {
        *error = fileErrorText(e, path());
        return false;
    }
    return true;
}

TailRollback rollBackTailJournal(const QString &workDir)
{
    const QString journal = workFilePath(workDir, workfile::kTagJournal);
    if (fileSize(journal) < 0 && errno == ENOENT) {
        return {}; // the common case: nothing to do, no lock file made
    }
    const FileLock lock(lockPath(workDir), FileLock::Wait::No, FileLock::Removal::OnUnlock);
    if (lock.heldElsewhere()) {
        TailRollback busy;
        busy.status = TailRollback::Status::Busy;
        return busy;
    }
    if (!lock.locked()) {
        TailRollback r;
        r.status = TailRollback::Status::Failed;
        r.failed.append({QString(), fileErrorText(lock.error(), lockPath(workDir))});
        return r;
    }
    return rollBackHeld(journal);
}

void reportTailRollback(const TailRollback &rollback, Interaction &interaction)
{
    if (!rollback.restored.isEmpty()) {
        interaction.inform(BoxKind::Information,
                           Texts::tr("A tag write was interrupted. The tags that %1 files had "
                                     "before it were put back.")
                               .arg(rollback.restored.size()));
    }
    if (!rollback.failed.isEmpty()) {
        interaction.inform(BoxKind::Error,
                           Texts::tr("A tag write was interrupted. These files could not get "
                                     "back the tags they had before it:\n\n") +
                               failureLines(rollback.failed));
    }
    if (!rollback.left.isEmpty()) {
        interaction.inform(BoxKind::Error,
                           Texts::tr("A tag write was interrupted. These files are not as it "
                                     "left them, so their tags were not put back:\n\n") +
                               failureLines(rollback.left));
    }
}

} // namespace zov
