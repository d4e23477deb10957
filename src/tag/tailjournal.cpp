#include "tag/tailjournal.h"

#include "platform/fileops.h"
#include "platform/workfilenames.h"
#include "platform/writablefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

#include <algorithm>
#include <cerrno>

namespace zov {
namespace {

// The journal: a head line, the number of entries, each entry as a line of its cut offset and
// the byte lengths of its path (UTF-8) and old tail followed by those bytes and a line end,
// and a last line with the SHA-1 of everything before it. A journal without that line whole
// was cut short by a crash before any file changed.
constexpr char kHead[] = "ZOV tag journal 1\n";
constexpr char kEnd[] = "END ";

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

// "cut pathLength oldLength": three numbers of at least 0.
bool parseEntryHead(const QByteArray &line, qint64 numbers[3])
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toLongLong(&ok);
        if (!ok || numbers[i] < 0) {
            return false;
        }
    }
    return true;
}

bool parseEntry(Cursor &c, JournaledTail *t)
{
    QByteArray head;
    qint64 n[3];
    QByteArray path;
    QByteArray newline;
    if (!c.line(&head) || !parseEntryHead(head, n) || !c.take(n[1], &path) ||
        !c.take(n[2], &t->old) || !c.take(1, &newline) || newline != "\n") {
        return false;
    }
    t->cut = n[0];
    t->path = QString::fromUtf8(path);
    return true;
}

// The journal file whole: written, synced and closed; removed again when any step fails.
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
    if (e != 0 && file.openError() == 0) {
        (void)deleteFile(path); // a journal cut short is one no file depends on
    }
    return e;
}

// The journal replaced in one step by one of fewer entries, so that a crash leaves the old one
// or the new one whole.
int replaceJournal(const QString &path, const QList<JournaledTail> &tails)
{
    const QString fresh = path + QStringLiteral(".new");
    const int e = writeJournal(fresh, tails);
    return e != 0 ? e : replaceFile(fresh, path);
}

enum class PutBack { Done, Dropped, Kept };

// One file's old tail put back where it was. A file that is gone or now shorter than the cut
// has nothing that could be put back in place (dropped); any other failure keeps the entry.
PutBack putBack(const JournaledTail &t, QString *error)
{
    WritableFile file(t.path);
    int e = file.openError();
    if (e == 0 && file.size() < t.cut) {
        *error = Texts::tr("The file is shorter than where its tag began: %1").arg(t.path);
        return PutBack::Dropped;
    }
    if (e == 0) {
        QByteArray now;
        const bool same = file.size() == t.cut + t.old.size() &&
                          file.readAt(t.cut, t.old.size(), &now) == 0 && now == t.old;
        if (!same) {
            e = file.replaceEnd(t.cut, t.old);
        }
        const int closed = file.close();
        e = e != 0 ? e : closed;
    }
    if (e == 0) {
        return PutBack::Done;
    }
    *error = fileErrorText(e, t.path);
    return e == ENOENT ? PutBack::Dropped : PutBack::Kept;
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
    if (!parseTailJournal(bytes, &tails, &complete)) {
        if (complete) { // whole, yet not as written: touch no file by it
            r.status = TailRollback::Status::Failed;
            r.failed.append({QString(), Texts::tr("The journal is damaged: %1").arg(journal)});
            return r;
        }
        r.status = TailRollback::Status::Incomplete;
        if (const int e = deleteFile(journal); e != 0) {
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
        case PutBack::Dropped:
            r.failed.append({t.path, error});
            break;
        case PutBack::Kept:
            r.failed.append({t.path, error});
            kept << t;
            break;
        }
    }
    int e = 0;
    if (kept.isEmpty()) {
        e = deleteFile(journal);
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

QByteArray serializeTailJournal(const QList<JournaledTail> &tails)
{
    QByteArray out(kHead);
    out += QByteArray::number(tails.size()) + '\n';
    for (const JournaledTail &t : tails) {
        const QByteArray path = t.path.toUtf8();
        out += QByteArray::number(t.cut) + ' ' + QByteArray::number(path.size()) + ' ' +
               QByteArray::number(t.old.size()) + '\n';
        out += path;
        out += t.old;
        out += '\n';
    }
    const QByteArray sum = checksum(out);
    return out + kEnd + sum + '\n';
}

bool parseTailJournal(const QByteArray &bytes, QList<JournaledTail> *tails, bool *complete)
{
    tails->clear();
    *complete = false;
    Cursor c(bytes);
    QByteArray line;
    if (!c.line(&line) || line + '\n' != kHead || !c.line(&line)) {
        return false;
    }
    bool ok = false;
    const qint64 count = line.toLongLong(&ok);
    if (!ok || count < 0) {
        return false;
    }
    for (qint64 i = 0; i < count; ++i) {
        JournaledTail t;
        if (!parseEntry(c, &t)) {
            tails->clear();
            return false;
        }
        tails->append(std::move(t));
    }
    const qsizetype body = c.at();
    if (!c.line(&line) || !line.startsWith(kEnd) || line.size() != 4 + 40) {
        tails->clear();
        return false;
    }
    *complete = true;
    if (!c.atEnd() || line.mid(4) != checksum(QByteArrayView(bytes).first(body))) {
        tails->clear();
        return false;
    }
    return true;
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
    m_lock = std::make_unique<FileLock>(lockPath(m_workDir), FileLock::Wait::Yes);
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
    const int e = deleteFile(path());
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
    const FileLock lock(lockPath(workDir), FileLock::Wait::No);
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
}

} // namespace zov
