#include "tag/tagwriter.h"

#include "platform/fileops.h"
#include "platform/parallel.h"
#include "platform/writablefile.h"
#include "tag/readahead.h"
#include "tag/tailformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <cerrno>
#include <vector>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(TagWriter)
};

} // namespace

// One file's change, worked out before the first file changes.
struct TagWriter::Planned {
    QString path;
    QString absolutePath;  // as the journal names it
    FileIdentity identity; // the file at the path when it was planned: it must still be there
    bool strip = false;
    qint64 size = 0; // the file's size when it was read: it must still have it
    qint64 cut = 0;  // where the old tail begins
    QByteArray old;  // the old tail, from the cut to the end
    QByteArray tail; // the new one
};

// What one file's change did.
struct TagWriter::Outcome {
    int error = 0;        // 0, or the errno of the step that failed
    bool changed = false; // the file is not as it was read: nothing was written
    bool touched = false; // bytes were written to it (its file system is synced at the end)
    bool inDoubt = false; // it may not hold its old bytes: its journal entry must stay
};

TagWriter::TagWriter(QString workDir, Interaction &interaction)
    : m_workDir(std::move(workDir)), m_interaction(interaction)
{
}

void TagWriter::write(const QString &path, const TagInfo &read, const TagUpdate &update)
{
    add({path, read, false, update});
}

void TagWriter::strip(const QString &path, const TagInfo &read)
{
    add({path, read, true, {}});
}

// A file is changed once per batch (its changes run side by side with the others'): a second
// change of the same path takes the place of the first.
void TagWriter::add(Entry entry)
{
    const auto at = m_index.constFind(entry.path);
    if (at != m_index.cend()) {
        m_entries[*at] = std::move(entry);
        return;
    }
    m_index.insert(entry.path, m_entries.size());
    m_entries.append(std::move(entry));
}

QString TagWriter::failureMessage(Failure failure, const QString &detail)
{
    switch (failure) {
    case Failure::Write:
        return Texts::tr("The tag could not be written to this file, which keeps its "
                         "bytes:\n\n") +
               detail;
    case Failure::Strip:
        return Texts::tr("The tags could not be removed from this file, which keeps its "
                         "bytes:\n\n") +
               detail;
    case Failure::Changed:
        return Texts::tr("This file changed after its tag was read, so nothing was written to "
                         "it:\n\n") +
               detail;
    case Failure::WriteInDoubt:
        return Texts::tr("The tag could not be written to this file, and the file could not be "
                         "brought back to its old bytes either. The next start of ZOV puts "
                         "them back from the journal:\n\n") +
               detail;
    case Failure::StripInDoubt:
        return Texts::tr("The tags could not be removed from this file, and the file could not "
                         "be brought back to its old bytes either. The next start of ZOV puts "
                         "them back from the journal:\n\n") +
               detail;
    }
    return detail;
}

void TagWriter::fail(TagWriteResult &result, const QString &path, Failure failure,
                     const QString &detail)
{
    m_interaction.inform(BoxKind::Error, failureMessage(failure, detail));
    result.failed.append({path, detail});
    if (failure == Failure::WriteInDoubt || failure == Failure::StripInDoubt) {
        result.inDoubt << path;
    }
}

namespace {

// The path as the journal must name it: a relative one taken from the current directory, as
// the open that changes the file takes it.
QString absolute(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) ? path : joinPath(QDir::currentPath(), path);
}

} // namespace

// Works out the change of one file: where its old tail begins, its bytes (as the reader kept
// them, else read now) and the new tail. False when there is nothing to do or it failed. Which
// file the path names is asked afterwards, for all files at once (identify).
bool TagWriter::plan(Entry &e, Planned *p, TagWriteResult &result)
{
    const Failure failure = e.strip ? Failure::Strip : Failure::Write;
    if (e.read.fileSize < 0) {
        fail(result, e.path, failure, fileErrorText(EIO, e.path));
        return false;
    }
    p->path = e.path;
    p->absolutePath = absolute(e.path);
    p->strip = e.strip;
    p->size = e.read.fileSize;
    p->cut = e.read.tailOffset();
    if (e.strip && p->cut == p->size) {
        return false; // no tag: nothing to remove
    }
    if (!isJournalablePath(p->absolutePath)) {
        fail(result, e.path, failure,
             Texts::tr("The name holds a control character (such as a line break), which the "
                       "journal that protects the file cannot hold: %1")
                 .arg(e.path));
        return false;
    }
    const qint64 oldSize = p->size - p->cut;
    if (e.read.tail.size() == oldSize) {
        p->old = std::move(e.read.tail);
    } else {
        const ReadOnlyFile file(e.path);
        if (file.isOpen() && file.size() != p->size) {
            fail(result, e.path, Failure::Changed, e.path);
            return false;
        }
        p->old.resize(oldSize);
        if (!file.isOpen() || file.readAt(p->cut, p->old.data(), oldSize) != oldSize) {
            fail(result, e.path, failure, fileErrorText(errno != 0 ? errno : EIO, e.path));
            return false;
        }
    }
    if (!e.strip) {
        p->tail = composeTail(e.update, e.read.keptFields, e.read.hasLyrics3);
    }
    return true;
}

// Replaces the old tail by the new one in one open, after checking that the file still is the
// one planned and as it was read. A failure after the first byte was written brings the file
// back to its old bytes and size at once; when even that fails, the file is in doubt and its
// journal entry must stay. With `syncEach` the file is synced before it is closed, whatever
// bytes it ends with; else its writeback is started, and its file system synced later.
void TagWriter::change(const Planned &p, bool syncEach, Outcome *o)
{
    WritableFile file(p.path);
    if (const int e = file.openError(); e != 0) {
        o->error = e;
        return;
    }
    QByteArray now;
    if (file.identity() != p.identity || file.size() != p.size) {
        o->changed = true;
        return;
    }
    if (const int e = file.readAt(p.cut, p.old.size(), &now); e != 0) {
        o->error = e;
        return;
    }
    if (now != p.old) {
        o->changed = true;
        return;
    }
    o->touched = true;
    if (const int e = file.replaceEnd(p.cut, p.tail); e != 0) {
        o->error = e;
        o->inDoubt = file.putBackEnd(p.cut, p.old) != 0 || (syncEach && file.syncData() != 0);
        return;
    }
    if (syncEach) {
        if (const int e = file.syncData(); e != 0) {
            o->error = e;
            o->inDoubt = true; // the new bytes may not be on the disk: the next start puts it back
            return;
        }
    } else {
        file.startWriteback(); // while the other files are changed; the batch's sync waits
    }
    if (const int e = file.close(); e != 0) {
        o->error = e;
        o->inDoubt = true; // what reached the file is not known: the next start puts it back
    }
}

// Changes the planned files several at a time (each touches only its own file), syncs the files
// written to (each one, or for a large batch each file system once), and tells what each change
// did afterwards, in the order of the batch. Returns the journal entries of the files left in
// doubt.
QList<JournaledTail> TagWriter::changeAll(const QList<Planned> &planned,
                                          const QList<JournaledTail> &tails, TagWriteResult &result)
{
    // A large batch: each file system is watched from before the first write, so that its sync
    // tells of every write error on it.
    const bool syncEach = planned.size() <= kSyncEachFileUpTo;
    FileSystemSyncs syncs;
    for (qsizetype i = 0; !syncEach && i < planned.size(); ++i) {
        (void)syncs.watch(planned[i].identity.device, planned[i].path);
    }
    std::vector<Outcome> outcomes(std::size_t(planned.size()));
    forEachInParallel(0, planned.size(), [&](qsizetype i) {
        change(planned[i], syncEach, &outcomes[std::size_t(i)]);
    });
    // A change is durable before its journal entry goes. A file system whose sync fails leaves
    // every file written there in doubt.
    QHash<quint64, int> synced; // device -> the sync's errno
    for (qsizetype i = 0; i < planned.size(); ++i) {
        Outcome &o = outcomes[std::size_t(i)];
        const quint64 device = planned[i].identity.device;
        if (syncEach || !o.touched) {
            continue;
        }
        if (!synced.contains(device)) {
            (void)syncs.watch(device, planned[i].path); // when no file could be opened before
            synced.insert(device, syncs.sync(device));
        }
        if (const int e = synced.value(device); e != 0 && !o.inDoubt) {
            o.inDoubt = true;
            o.error = o.error != 0 ? o.error : e;
        }
    }
    QList<JournaledTail> doubtful;
    for (qsizetype i = 0; i < planned.size(); ++i) {
        const Planned &p = planned[i];
        const Outcome &o = outcomes[std::size_t(i)];
        if (o.inDoubt) {
            fail(result, p.path, p.strip ? Failure::StripInDoubt : Failure::WriteInDoubt,
                 fileErrorText(o.error, p.path));
            doubtful.append(tails[i]);
        } else if (o.error == 0 && !o.changed) {
            result.changed << p.path;
        } else if (o.changed) {
            fail(result, p.path, Failure::Changed, p.path);
        } else {
            fail(result, p.path, p.strip ? Failure::Strip : Failure::Write,
                 tagFileErrorText(o.error, p.path));
        }
    }
    return doubtful;
}

// Which file each planned path names, asked for several files at a time. A path that is not a
// regular file of its own (a link, a pipe) fails. Two paths of one file (a hard link, another
// spelling) are one file: the later change takes the place of the earlier, as for one path, so
// that the file is changed once.
QList<TagWriter::Planned> TagWriter::identify(QList<Planned> planned, TagWriteResult &result)
{
    std::vector<int> errors(std::size_t(planned.size()));
    forEachInParallel(0, planned.size(), [&](qsizetype i) {
        errors[std::size_t(i)] = regularFileIdentity(planned[i].path, &planned[i].identity);
    });
    QList<Planned> out;
    out.reserve(planned.size());
    QHash<std::pair<quint64, quint64>, qsizetype> byFile; // identity -> its place in `out`
    for (qsizetype i = 0; i < planned.size(); ++i) {
        Planned &p = planned[i];
        if (const int e = errors[std::size_t(i)]; e != 0) {
            fail(result, p.path, p.strip ? Failure::Strip : Failure::Write,
                 tagFileErrorText(e, p.path));
            continue;
        }
        const std::pair<quint64, quint64> file{p.identity.device, p.identity.inode};
        if (const auto at = byFile.constFind(file); at != byFile.cend()) {
            out[*at] = std::move(p);
            continue;
        }
        byFile.insert(file, out.size());
        out.append(std::move(p));
    }
    return out;
}

TagWriteResult TagWriter::run()
{
    TagWriteResult result;
    QList<Entry> entries = std::move(m_entries);
    m_entries.clear();
    m_index.clear();
    QList<Planned> planned;
    planned.reserve(entries.size());
    for (Entry &e : entries) {
        Planned p;
        if (plan(e, &p, result)) {
            planned.append(std::move(p));
        }
    }
    planned = identify(std::move(planned), result);
    if (planned.isEmpty()) {
        return result;
    }
    QList<JournaledTail> tails;
    tails.reserve(planned.size());
    for (const Planned &p : planned) {
        tails.append({p.absolutePath, p.identity, p.cut, p.old, p.tail});
    }
    TailJournal journal(m_workDir);
    QString error;
    if (!journal.begin(m_interaction, &error) || !journal.record(tails, &error)) {
        // Not one file was touched.
        m_interaction.inform(BoxKind::Error,
                             Texts::tr("No tag was written, because the journal that protects "
                                       "the files could not be written:\n\n") +
                                 error);
        for (const Planned &p : planned) {
            result.failed.append({p.path, error});
        }
        return result;
    }
    const QList<JournaledTail> doubtful = changeAll(planned, tails, result);
    if (!doubtful.isEmpty()) {
        // Only these files are put back by the next start.
        if (!journal.keepOnly(doubtful, &error)) {
            m_interaction.inform(BoxKind::Error, error);
        }
        return result;
    }
    if (!journal.end(&error)) {
        m_interaction.inform(BoxKind::Error, error);
    }
    return result;
}

bool writeTag(const QString &path, const TagUpdate &update, const TagInfo &read,
              const QString &workDir, Interaction &interaction)
{
    TagWriter writer(workDir, interaction);
    writer.write(path, read, update);
    return writer.run().failed.isEmpty();
}

bool stripTags(const QString &path, const TagInfo &read, const QString &workDir,
               Interaction &interaction)
{
    TagWriter writer(workDir, interaction);
    writer.strip(path, read);
    return writer.run().failed.isEmpty();
}

TagWriteResult storeGeneratedTags(const QList<GeneratedRow> &rows, const QString &workDir,
                                  Interaction &interaction)
{
    QStringList paths;
    paths.reserve(rows.size());
    for (const GeneratedRow &r : rows) {
        paths << r.path;
    }
    TagReadOptions options;
    options.keepTail = true;
    TagReadAhead reads(paths, options);
    TagWriter writer(workDir, interaction);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TagInfo info = reads.take(i, interaction);
        const TagUpdate update = applyGeneratedTag(rows[i].tag, info);
        writer.write(paths[i], info, update);
    }
    return writer.run();
}

} // namespace zov
