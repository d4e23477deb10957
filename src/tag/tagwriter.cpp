#include "tag/tagwriter.h"

#include "platform/fileops.h"
#include "platform/parallel.h"
#include "platform/writablefile.h"
#include "tag/readahead.h"
#include "tag/tailformat.h"

#include <QCoreApplication>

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
    bool strip = false;
    qint64 size = 0; // the file's size when it was read: it must still have it
    qint64 cut = 0;  // where the old tail begins
    QByteArray old;  // the old tail, from the cut to the end
    QByteArray tail; // the new one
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
    }
    return detail;
}

void TagWriter::fail(TagWriteResult &result, const QString &path, Failure failure,
                     const QString &detail)
{
    m_interaction.inform(BoxKind::Error, failureMessage(failure, detail));
    result.failed.append({path, detail});
}

// Works out the change of one file: where its old tail begins, its bytes (as the reader kept
// them, else read now) and the new tail. False when there is nothing to do or it failed.
bool TagWriter::plan(Entry &e, Planned *p, TagWriteResult &result)
{
    const Failure failure = e.strip ? Failure::Strip : Failure::Write;
    if (e.read.fileSize < 0) {
        fail(result, e.path, failure, fileErrorText(EIO, e.path));
        return false;
    }
    p->path = e.path;
    p->strip = e.strip;
    p->size = e.read.fileSize;
    p->cut = e.read.tailOffset();
    if (e.strip && p->cut == p->size) {
        return false; // no tag: nothing to remove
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

// Replaces the old tail by the new one in one open, after checking that the file still is as
// it was read. A failure after the first byte was written puts the old tail back at once; when
// even that fails, the file is in doubt and its journal entry must stay. Returns 0, the errno,
// or -1 for a file that changed since it was read.
int TagWriter::change(const Planned &p, bool *inDoubt, bool *changed)
{
    *inDoubt = false;
    *changed = false;
    WritableFile file(p.path);
    if (const int e = file.openError(); e != 0) {
        return e;
    }
    QByteArray now;
    if (file.size() != p.size) {
        *changed = true;
        return -1;
    }
    if (const int e = file.readAt(p.cut, p.old.size(), &now); e != 0) {
        return e;
    }
    if (now != p.old) {
        *changed = true;
        return -1;
    }
    if (const int e = file.replaceEnd(p.cut, p.tail); e != 0) {
        *inDoubt = file.replaceEnd(p.cut, p.old) != 0;
        return e;
    }
    if (const int e = file.close(); e != 0) {
        *inDoubt = true; // what reached the file is not known: the next start puts it back
        return e;
    }
    return 0;
}

// Changes the planned files several at a time (each touches only its own file) and tells what
// each change did afterwards, in the order of the batch. Returns the journal entries of the
// files left in doubt.
QList<JournaledTail> TagWriter::changeAll(const QList<Planned> &planned,
                                          const QList<JournaledTail> &tails, TagWriteResult &result)
{
    struct Outcome {
        int error = 0;
        bool inDoubt = false;
        bool changed = false;
    };
    std::vector<Outcome> outcomes(std::size_t(planned.size()));
    forEachInParallel(0, planned.size(), [&](qsizetype i) {
        Outcome &o = outcomes[std::size_t(i)];
        o.error = change(planned[i], &o.inDoubt, &o.changed);
    });
    QList<JournaledTail> doubtful;
    for (qsizetype i = 0; i < planned.size(); ++i) {
        const Planned &p = planned[i];
        const Outcome &o = outcomes[std::size_t(i)];
        if (o.error == 0) {
            result.changed << p.path;
        } else if (o.changed) {
            fail(result, p.path, Failure::Changed, p.path);
        } else {
            fail(result, p.path, p.strip ? Failure::Strip : Failure::Write,
                 fileErrorText(o.error, p.path));
        }
        if (o.inDoubt) {
            doubtful.append(tails[i]);
        }
    }
    return doubtful;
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
    if (planned.isEmpty()) {
        return result;
    }
    QList<JournaledTail> tails;
    tails.reserve(planned.size());
    for (const Planned &p : planned) {
        tails.append({p.path, p.cut, p.old});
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
