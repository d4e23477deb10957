#include "rename/journal.h"

#include "platform/fileops.h"
#include "platform/parallel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Journal)
};

// Opened for appending: after a pair is taken back (truncated) the next line still goes to
// the end, never past it.
int openJournalFile(const QString &path, int flags, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | flags, 0644);
    if (fd < 0 && error) {
        *error = fileErrorText(errno, path);
    }
    return fd;
}

// The tail changes file, one change a line: pairs before it, "A" or "C", the size without
// the tail, the tail in hexadecimal, the path. A missing file holds none.
bool readTailChanges(const WorkFiles &files, const char *name, qsizetype pairs,
                     QList<TailChange> *changes)
{
    bool exists = false;
    QString error;
    const QStringList lines = files.read(name, &exists, &error);
    if (!error.isEmpty()) {
        return false;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Only the last line can be cut short, by a crash while it was written; the change
        // it announced had not begun.
        const bool last = i == lines.size() - 1;
        const qsizetype p1 = line.indexOf(QLatin1Char('\t'));
        const qsizetype p2 = line.indexOf(QLatin1Char('\t'), p1 + 1);
        const qsizetype p3 = line.indexOf(QLatin1Char('\t'), p2 + 1);
        const qsizetype p4 = line.indexOf(QLatin1Char('\t'), p3 + 1);
        if (p1 < 0 || p2 < 0 || p3 < 0 || p4 < 0) {
            return last;
        }
        TailChange c;
        bool countOk = false;
        bool sizeOk = false;
        c.afterPairs = line.left(p1).toLongLong(&countOk);
        const QString kind = line.mid(p1 + 1, p2 - p1 - 1);
        c.kind = kind == QLatin1String("C") ? TailChange::Kind::Cut : TailChange::Kind::Appended;
        c.size = line.mid(p2 + 1, p3 - p2 - 1).toLongLong(&sizeOk);
        c.tail = QByteArray::fromHex(line.mid(p3 + 1, p4 - p3 - 1).toLatin1());
        c.path = line.mid(p4 + 1);
        if (!countOk || !sizeOk || c.afterPairs < 0 || c.afterPairs > pairs || c.size < 0 ||
            (kind != QLatin1String("A") && kind != QLatin1String("C")) || !isJournalPath(c.path) ||
            !fitsJournalLine(c.path) || c.tail.toHex().size() != p4 - p3 - 1) {
            return last;
        }
        changes->append(c);
    }
    return true;
}

// The identities file, one record a line: the pair's index, the device, the inode. A later
// line for the same pair wins (a move that copied the file gave it a new identity); the index
// and "-" void the pair (its move failed after its chunk was journaled), which goes to
// `voided`. Only the last line can be cut short by a crash, while the pair it announced was
// not yet written.
bool readIdentities(const WorkFiles &files, const char *name, Journal *journal,
                    QSet<qsizetype> *voided)
{
    bool exists = false;
    QString error;
    const QStringList lines = files.read(name, &exists, &error);
    if (!error.isEmpty()) {
        return false;
    }
    journal->identitiesRecorded = exists;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(QLatin1Char(' '));
        if (parts.size() == 2 && parts[1] == QLatin1String("-")) {
            bool ok = false;
            const qlonglong pair = parts[0].toLongLong(&ok);
            if (!ok || pair < 0) {
                return i == lines.size() - 1;
            }
            voided->insert(qsizetype(pair));
            continue;
        }
        bool ok = parts.size() == 3;
        qlonglong pair = 0;
        FileIdentity identity;
        for (qsizetype k = 0; ok && k < 3; ++k) {
            if (k == 0) {
                pair = parts[k].toLongLong(&ok);
                ok = ok && pair >= 0;
            } else {
                (k == 1 ? identity.device : identity.inode) = parts[k].toULongLong(&ok);
            }
        }
        if (!ok) {
            return i == lines.size() - 1;
        }
        if (pair < journal->pairs.size()) {
            journal->pairs[pair].identity = identity;
        }
    }
    return true;
}

} // namespace

bool fitsJournalLine(QStringView path)
{
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return false;
        }
    }
    return true;
}

QString unjournaledNameMessage()
{
    return Texts::tr("The name holds a line break or another control character, which the "
                     "journal cannot hold.");
}

JournalWriter::JournalWriter(const WorkFiles &files, JournalNames names)
    : m_files(files), m_names(names)
{
}

JournalWriter::~JournalWriter()
{
    close(); // only after an operation that ended early and said why
}

void JournalWriter::close()
{
    for (int *fd : {&m_old, &m_new, &m_tails, &m_ids}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

bool JournalWriter::create(QString *error)
{
    close();
    QDir().mkpath(m_files.directory()); // a failure shows in the open below
    m_old = openJournalFile(m_files.path(m_names.oldPaths), O_TRUNC, error);
    m_new = m_old < 0 ? -1 : openJournalFile(m_files.path(m_names.newPaths), O_TRUNC, error);
    m_oldSize = m_newSize = m_idsSize = 0;
    m_pairs = 0;
    m_current = -1;
    m_recent.clear();
    if (m_old < 0 || m_new < 0) {
        return false;
    }
    // Emptied after the paths: a crash in between leaves identities of no pair, which count
    // for nothing.
    if (m_names.identities != nullptr &&
        (m_ids = openJournalFile(m_files.path(m_names.identities), O_TRUNC, error)) < 0) {
        close();
        return false;
    }
    if (m_names.tails == nullptr) {
        return true;
    }
    // The tail changes of an earlier journal go with it; this one's file comes with its first.
    const QString tails = m_files.path(m_names.tails);
    if (const int e = deleteFile(tails); e != 0) {
        *error = fileErrorText(e, tails);
        close();
        return false;
    }
    return true;
}

bool JournalWriter::openForAppending(QString *error)
{
    close();
    const QString oldPath = m_files.path(m_names.oldPaths);
    const QString newPath = m_files.path(m_names.newPaths);
    m_old = openJournalFile(oldPath, 0, error);
    m_new = m_old < 0 ? -1 : openJournalFile(newPath, 0, error);
    if (m_old < 0 || m_new < 0) {
        close();
        return false;
    }
    QString readError;
    m_pairs = m_files.read(m_names.oldPaths, nullptr, &readError).size();
    if (!readError.isEmpty()) {
        *error = readError;
        close();
        return false;
    }
    int e = seekToEnd(m_old, oldPath, &m_oldSize);
    const QString &failed = e != 0 ? oldPath : newPath;
    if (e == 0) {
        e = seekToEnd(m_new, newPath, &m_newSize);
    }
    if (e != 0) {
        *error = fileErrorText(e, failed);
        close();
        return false;
    }
    if (m_names.identities != nullptr) {
        const QString ids = m_files.path(m_names.identities);
        m_ids = openJournalFile(ids, 0, error);
        if (m_ids < 0) {
            close();
            return false;
        }
        if (const int s = seekToEnd(m_ids, ids, &m_idsSize); s != 0) {
            *error = fileErrorText(s, ids);
            close();
            return false;
        }
    }
    return true;
}

bool JournalWriter::writeIdentity(qsizetype pair, const FileIdentity &identity, QString *error)
{
    return appendIdentityLine(QByteArray::number(pair) + ' ' +
                                  QByteArray::number(identity.device) + ' ' +
                                  QByteArray::number(identity.inode) + '\n',
                              error);
}

bool JournalWriter::appendIdentityLine(const QByteArray &line, QString *error)
{
    const QString file = m_files.path(m_names.identities);
    if (const int e = writeAll(m_ids, line.constData(), line.size(), file); e != 0) {
        *error = fileErrorText(e, file);
        return false;
    }
    m_idsSize += line.size();
    m_dirty[3] = true;
    return true;
}

bool JournalWriter::commit(QString *error)
{
    const std::pair<int, const char *> files[] = {{m_old, m_names.oldPaths},
                                                  {m_new, m_names.newPaths},
                                                  {m_tails, m_names.tails},
                                                  {m_ids, m_names.identities}};
    // Synced together: the file system commits the syncs that wait at once in one go. The
    // fault seam is asked first, on this thread.
    int errors[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        if (m_dirty[k] && files[k].first >= 0) {
            errors[k] = injectedFault(FileStep::Sync, m_files.path(files[k].second));
        }
    }
    forEachInParallel(0, 4, [&](qsizetype k) {
        if (m_dirty[k] && files[k].first >= 0 && errors[k] == 0 && ::fsync(files[k].first) != 0) {
            errors[k] = errno;
        }
    });
    for (int k = 0; k < 4; ++k) {
        if (errors[k] != 0) {
            *error = fileErrorText(errors[k], m_files.path(files[k].second));
            return false;
        }
        if (files[k].first >= 0) {
            m_dirty[k] = false;
        }
    }
    return true;
}

void JournalWriter::movingPair(qsizetype pair)
{
    m_current = pair;
    m_lastIdentity = m_recent.value(pair);
}

bool JournalWriter::append(const QString &oldPath, const QString &newPath, QString *error)
{
    // The last guard: a line the reader could not give back as it was is never written.
    for (const QString *path : {&oldPath, &newPath}) {
        if (!fitsJournalLine(*path)) {
            *error = unjournaledNameMessage() + QLatin1Char('\n') + *path;
            return false;
        }
    }
    const QByteArray oldLine = oldPath.toUtf8() + '\n';
    const QByteArray newLine = newPath.toUtf8() + '\n';
    m_oldBefore = m_oldSize;
    m_newBefore = m_newSize;
    m_idsBefore = m_idsSize;
    m_pairsBefore = m_pairs;
    // The identity goes first: a pair in the journal always has it. A file that is not there
    // gets none; its move fails and takes the pair back.
    m_lastIdentity = m_ids >= 0 ? fileIdentity(oldPath) : std::nullopt;
    if (m_lastIdentity && !writeIdentity(m_pairs, *m_lastIdentity, error)) {
        QString second;
        if (!takeBackLast(&second)) {
            *error += QLatin1Char('\n') + second;
        }
        return false;
    }
    const QString oldFile = m_files.path(m_names.oldPaths);
    const QString newFile = m_files.path(m_names.newPaths);
    int e = writeAll(m_old, oldLine.constData(), oldLine.size(), oldFile);
    const QString &failed = e != 0 ? oldFile : newFile;
    if (e == 0) {
        e = writeAll(m_new, newLine.constData(), newLine.size(), newFile);
    }
    if (e != 0) {
        *error = fileErrorText(e, failed);
        QString second;
        if (!takeBackLast(&second)) {
            *error += QLatin1Char('\n') + second;
        }
        return false;
    }
    m_oldSize += oldLine.size();
    m_newSize += newLine.size();
    m_dirty[0] = m_dirty[1] = true;
    m_current = m_pairs;
    if (m_recent.size() >= 4 * kJournalChunk) {
        // Only the pairs of the chunk under way are moved still.
        for (auto it = m_recent.begin(); it != m_recent.end();) {
            it = it.key() < m_pairs - 2 * kJournalChunk ? m_recent.erase(it) : std::next(it);
        }
    }
    m_recent.insert(m_pairs, m_lastIdentity);
    ++m_pairs;
    return true;
}

bool JournalWriter::voidPair(qsizetype pair, QString *error)
{
    if (m_ids < 0 || pair < 0 || pair >= m_pairs) {
        return true; // a pair that stays is passed over by Undo all the same
    }
    return appendIdentityLine(QByteArray::number(pair) + " -\n", error);
}

bool JournalWriter::noteMoved(const QString &newPath, QString *error)
{
    if (m_ids < 0 || m_current < 0 || m_current >= m_pairs) {
        return true;
    }
    const std::optional<FileIdentity> now = fileIdentity(newPath);
    if (!now || now == m_lastIdentity) {
        return true;
    }
    m_lastIdentity = now;
    return writeIdentity(m_current, *now, error);
}

CopyNamed JournalWriter::copyNamed()
{
    return [this](const FileIdentity &copy) {
        if (m_ids < 0 || m_current < 0 || m_current >= m_pairs) {
            return 0;
        }
        const QByteArray line = QByteArray::number(m_current) + ' ' +
                                QByteArray::number(copy.device) + ' ' +
                                QByteArray::number(copy.inode) + '\n';
        const QString file = m_files.path(m_names.identities);
        if (const int e = writeAll(m_ids, line.constData(), line.size(), file); e != 0) {
            return e;
        }
        m_idsSize += line.size();
        m_lastIdentity = copy;
        m_dirty[3] = true;
        QString error;
        return commit(&error) ? 0 : EIO;
    };
}

bool JournalWriter::appendTailChange(TailChange::Kind kind, const QString &path, qint64 size,
                                     const QByteArray &tail, QString *error)
{
    if (!fitsJournalLine(path)) {
        *error = unjournaledNameMessage() + QLatin1Char('\n') + path;
        return false;
    }
    const QByteArray line =
        QByteArray::number(m_pairs) + '\t' + (kind == TailChange::Kind::Appended ? "A" : "C") +
        '\t' + QByteArray::number(size) + '\t' + tail.toHex() + '\t' + path.toUtf8() + '\n';
    if (m_names.tails == nullptr) {
        *error = QStringLiteral("this journal records no tail changes");
        return false;
    }
    const QString file = m_files.path(m_names.tails);
    if (m_tails < 0 && (m_tails = openJournalFile(file, 0, error)) < 0) {
        return false;
    }
    if (const int e = writeAll(m_tails, line.constData(), line.size(), file); e != 0) {
        *error = fileErrorText(e, file);
        return false;
    }
    m_dirty[2] = true;
    return true;
}

bool JournalWriter::takeBackLast(QString *error)
{
    if (m_old < 0) {
        return true;
    }
    // The new-path line goes first, so that the files never differ by more than one line.
    if (::ftruncate(m_new, m_newBefore) != 0) {
        *error = fileErrorText(errno, m_files.path(m_names.newPaths));
        return false;
    }
    m_newSize = m_newBefore;
    if (::ftruncate(m_old, m_oldBefore) != 0) {
        *error = fileErrorText(errno, m_files.path(m_names.oldPaths));
        return false;
    }
    m_oldSize = m_oldBefore;
    m_pairs = m_pairsBefore;
    m_current = m_pairs - 1;
    m_recent.remove(m_pairs);
    // An identity left over would name no pair, or the next pair's index until that pair's
    // own line comes after it: it is taken back as well.
    if (m_ids >= 0 && ::ftruncate(m_ids, m_idsBefore) != 0) {
        *error = fileErrorText(errno, m_files.path(m_names.identities));
        return false;
    }
    m_idsSize = m_idsBefore;
    return true;
}

bool JournalWriter::finish(QString *error)
{
    bool ok = true;
    for (const auto &[fd, name] :
         {std::pair{&m_old, m_names.oldPaths}, std::pair{&m_new, m_names.newPaths},
          std::pair{&m_tails, m_names.tails}, std::pair{&m_ids, m_names.identities}}) {
        if (*fd < 0) {
            continue;
        }
        int e = syncFile(*fd, m_files.path(name));
        if (::close(*fd) != 0 && e == 0) {
            e = errno;
        }
        *fd = -1;
        if (e != 0 && ok) {
            *error = fileErrorText(e, m_files.path(name));
            ok = false;
        }
    }
    return ok;
}

Journal readJournal(const WorkFiles &files, JournalNames names)
{
    Journal journal;
    bool oldExists = false;
    bool newExists = false;
    QString oldError;
    QString newError;
    const QStringList oldLines = files.read(names.oldPaths, &oldExists, &oldError);
    const QStringList newLines = files.read(names.newPaths, &newExists, &newError);
    if (!oldExists || !newExists) {
        return journal;
    }
    // A file that is there but cannot be read is no empty journal: it must not be deleted.
    if (!oldError.isEmpty() || !newError.isEmpty()) {
        journal.state = Journal::State::Damaged;
        return journal;
    }
    const qsizetype difference = oldLines.size() - newLines.size();
    if (difference == 0) {
        journal.state = Journal::State::Complete;
    } else if (difference == 1 || difference == -1) {
        journal.state = Journal::State::CutShort;
    } else {
        journal.state = Journal::State::Damaged;
        return journal;
    }
    const qsizetype n = std::min(oldLines.size(), newLines.size());
    journal.pairs.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        // The run journals absolute paths only; a relative one would move files wherever
        // Undo happens to run. No run writes a control character either: a NUL would cut the
        // path short.
        if (!isJournalPath(oldLines[i]) || !isJournalPath(newLines[i]) ||
            !fitsJournalLine(oldLines[i]) || !fitsJournalLine(newLines[i])) {
            journal.state = Journal::State::Damaged;
            journal.pairs.clear();
            return journal;
        }
        journal.pairs.append({oldLines[i], newLines[i], std::nullopt});
    }
    QSet<qsizetype> voided;
    if ((names.tails != nullptr && !readTailChanges(files, names.tails, n, &journal.tails)) ||
        (names.identities != nullptr &&
         !readIdentities(files, names.identities, &journal, &voided))) {
        journal.state = Journal::State::Damaged;
        journal.pairs.clear();
        journal.tails.clear();
        return journal;
    }
    if (!voided.isEmpty()) {
        // The voided pairs go; the tail changes count the pairs that stay before them.
        std::vector<qsizetype> keptBefore(size_t(n) + 1, 0);
        QList<JournalPair> kept;
        for (qsizetype i = 0; i < n; ++i) {
            keptBefore[size_t(i) + 1] = keptBefore[size_t(i)] + (voided.contains(i) ? 0 : 1);
            if (!voided.contains(i)) {
                kept.append(journal.pairs[i]);
            }
        }
        journal.pairs = kept;
        for (TailChange &t : journal.tails) {
            t.afterPairs = keptBefore[size_t(t.afterPairs)];
        }
    }
    return journal;
}

PairUndo pairUndo(const Journal &journal, const JournalPair &pair, bool last)
{
    const std::optional<FileIdentity> atNew = fileIdentity(pair.newPath);
    const std::optional<FileIdentity> atOld = fileIdentity(pair.oldPath);
    if (journal.identitiesRecorded) {
        if (pair.identity && atOld == pair.identity) {
            return PairUndo::PassOver; // it never left, or it is back
        }
        if (!atNew) {
            return atOld ? PairUndo::PassOver : PairUndo::Missing;
        }
        return pair.identity && atNew == pair.identity ? PairUndo::MoveBack : PairUndo::NotMovedBy;
    }
    // A journal of an older program tells no identities.
    if (!atNew) {
        return atOld ? PairUndo::PassOver : PairUndo::Missing;
    }
    if (last && atOld) {
        // A run that ended while it tried a name that another file holds: the attempt was not
        // taken back yet, and its file never left the old name.
        return PairUndo::PassOver;
    }
    return isRegularFileOrDirectory(pair.newPath) ? PairUndo::MoveBack : PairUndo::NotMovedBy;
}

QStringList identityLines(const QList<JournalPair> &pairs)
{
    QStringList lines;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (const std::optional<FileIdentity> &id = pairs[i].identity) {
            lines << QStringLiteral("%1 %2 %3").arg(i).arg(id->device).arg(id->inode);
        }
    }
    return lines;
}

bool undoTailChange(const TailChange &change)
{
    const qint64 size = fileSize(change.path);
    const qint64 full = change.size + change.tail.size();
    if (size < change.size || size > full) {
        return false;
    }
    QFile file(change.path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(change.size)) {
        return false;
    }
    const QByteArray present = file.read(size - change.size);
    if (!change.tail.startsWith(present)) {
        return false;
    }
    if (change.kind == TailChange::Kind::Appended) {
        return present.isEmpty() || file.resize(change.size);
    }
    // A cut tail goes back whole; one that is there already (the cut never happened) stays.
    return size == full ||
           (size == change.size && file.write(change.tail) == change.tail.size() && file.flush());
}

bool isJournalPath(const QString &path)
{
    return path.startsWith(QLatin1Char('/'));
}

} // namespace zov
