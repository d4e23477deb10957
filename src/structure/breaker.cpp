#include "structure/breaker.h"

#include "platform/bytenames.h"
#include "platform/fileops.h"
#include "platform/writablefile.h"
#include "rename/journal.h"
#include "structure/attachment.h"
#include "tag/readahead.h"
#include "tag/tagreader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(StructureBreaker)
};

constexpr int kMaxNumber = 9999;

// "song.mp3" as the n-th of its name: "song (2).mp3"; a name without a three-letter extension
// gets the number at its end.
QString numberedName(const QString &name, int n)
{
    if (n <= 1) {
        return name;
    }
    const QString number = QStringLiteral(" (%1)").arg(n);
    const bool extension = name.size() > 4 && name[name.size() - 4] == QLatin1Char('.');
    return extension ? name.chopped(4) + number + name.right(4) : name + number;
}

// The name the n-th file of that name gets in the directory.
QString targetName(const StructureBreaker::FileMove &m, int n)
{
    return m.tail.isEmpty() ? numberedName(fileNameOf(m.from), n)
                            : disguisedName(fileNameOf(m.from), n);
}

struct Listing {
    QStringList mp3;
    QStringList others;
    QStringList subdirectories;
    // The raw paths of the names that are not UTF-8: files, and directories (not hidden ones).
    QList<QByteArray> undecodableFiles;
    QList<QByteArray> undecodableDirectories;
    bool readable = true;
};

Listing listOf(const QString &dir)
{
    Listing l;
    l.readable = forEachDirEntry(dir, [&l, &dir](const RawDirEntry &e) {
        const bool hidden = e.name.front() == '.'; // hidden directories are not searched
        const std::optional<QString> name = e.decodedName();
        if (!name) {
            const QByteArray path =
                rawPath(dir, QByteArrayView(e.name.data(), qsizetype(e.name.size())));
            if (!e.isDirectory()) {
                l.undecodableFiles << path;
            } else if (!hidden) {
                l.undecodableDirectories << path;
            }
        } else if (e.isDirectory()) {
            if (!hidden) {
                l.subdirectories << *name;
            }
        } else {
            (isMp3Name(*name) ? l.mp3 : l.others) << dir + *name;
        }
    });
    for (QStringList *list : {&l.mp3, &l.others, &l.subdirectories}) {
        list->sort();
    }
    return l;
}

// Appends an attachment's tail to its file, never through a link and only to a regular file.
// When the append fails, whatever of it reached the file is cut off again: the file is left at
// `size`, its size before. Returns 0 or the errno of the failing step.
int appendTail(const QString &path, qint64 size, const QByteArray &tail)
{
    WritableFile file(path);
    int e = file.openError();
    if (e == 0) {
        e = file.writeAt(file.size(), tail);
        if (e != 0) {
            (void)file.truncate(size);
        }
    }
    const int closed = file.close();
    return e != 0 ? e : closed;
}

// A directory that the breaker could not remove because a file in it could not be moved: the
// failure itself names that file.
bool holdsAFailure(const QString &directory, const StructureReport &report)
{
    const QString inside = withSlash(directory);
    return std::any_of(report.failed.begin(), report.failed.end(),
                       [&](const StructureReport::Failure &f) { return f.path.startsWith(inside); });
}

// Cuts an appended tail off again, as appendTail opens the file. True when the file is at
// `size` again.
bool cutTail(const QString &path, qint64 size)
{
    WritableFile file(path);
    return file.openError() == 0 && file.truncate(size) == 0 && file.close() == 0;
}

} // namespace

StructureBreaker::StructureBreaker(QString directory, BreakMode mode)
    : m_dir(withSlash(std::move(directory))), m_mode(mode)
{
}

QString StructureBreaker::notAllMovedMessage()
{
    return Texts::tr("ZOV wasn´t able to move all MP3-files!\nDirectories contain not only "
                     "MP3-files or invalid ID3Tag were found.\n\nNo files from these directories "
                     "were moved.");
}

bool StructureBreaker::hasSubdirectories(const QString &directory)
{
    return !listOf(withSlash(directory)).subdirectories.isEmpty();
}

QStringList StructureBreaker::walk() const
{
    QStringList dirs{m_dir};
    QStringList level{m_dir};
    while (!level.isEmpty()) {
        QStringList next;
        for (const QString &d : std::as_const(level)) {
            for (const QString &sub : listOf(d).subdirectories) {
                next << d + sub + QLatin1Char('/');
            }
        }
        dirs += next;
        level = next;
    }
    return dirs;
}

void StructureBreaker::planDirectory(const QStringList &mp3, const QStringList &others,
                                     const QList<TagInfo> &tags, Plan &plan) const
{
    if (mp3.isEmpty()) {
        return;
    }
    const bool tagged =
        std::all_of(tags.begin(), tags.end(), [](const TagInfo &t) { return t.hasArtistOrAlbum; });
    const bool carried = std::all_of(others.begin(), others.end(), [](const QString &path) {
        return canCarryName(fileNameOf(path));
    });
    if ((m_mode == BreakMode::Safe && (!others.isEmpty() || !tagged)) ||
        (m_mode == BreakMode::Reorganize && (!tagged || !carried))) {
        plan.heldBack = true;
        return;
    }
    for (qsizetype i = 0; i < mp3.size(); ++i) {
        plan.moves.append({mp3[i], {}, {}, 0, tags.value(i), true});
    }
    const TagInfo &first = tags.value(0);
    for (const QString &path : others) {
        FileMove m{path, {}, {}, std::max<qint64>(fileSize(path), 0), {}, false};
        if (m_mode == BreakMode::Reorganize) {
            m.tail = composeAttachmentTail(fileNameOf(path), first.longArtist, first.longAlbum,
                                           attachmentComment(first.comment));
            m.tag = parseFileEnd(m.tail, m.tail.size()).info;
            m.tag.fileSize = m.size + m.tail.size();
        }
        plan.moves.append(m);
    }
}

StructureBreaker::Plan StructureBreaker::plan(Interaction &interaction, Progress &progress) const
{
    Plan plan;
    plan.directories = walk();
    QList<Listing> listings;
    QStringList toRead; // the MP3 files whose tags decide (all but the all mode's)
    for (const QString &d : std::as_const(plan.directories)) {
        listings.append(listOf(d));
        plan.heldBack = plan.heldBack || !listings.back().readable;
        // The files of the directory itself stay where they are, but in a reorganization.
        if (d != m_dir || m_mode == BreakMode::Reorganize) {
            plan.undecodable += listings.back().undecodableFiles;
        }
        plan.undecodable += listings.back().undecodableDirectories;
        if (m_mode != BreakMode::All && (d != m_dir || m_mode == BreakMode::Reorganize)) {
            toRead += listings.back().mp3;
        }
    }
    TagReadOptions options;
    options.keepAttributes = true;
    TagReadAhead reads(toRead, options);
    progress.setFiles(int(toRead.size()), 0);
    qsizetype next = 0;
    for (qsizetype i = 0; i < plan.directories.size(); ++i) {
        progress.processPendingEvents();
        const Listing &l = listings[i];
        QList<TagInfo> tags;
        if (m_mode != BreakMode::All && (i > 0 || m_mode == BreakMode::Reorganize)) {
            for (qsizetype k = 0; k < l.mp3.size(); ++k, ++next) {
                tags.append(reads.take(next, interaction));
            }
            progress.setFiles(int(toRead.size()), int(next));
        } else {
            tags.resize(l.mp3.size());
        }
        if (i == 0) { // the directory itself: its files stay
            plan.present = l.mp3;
            plan.presentTags = tags;
        } else {
            planDirectory(l.mp3, l.others, tags, plan);
        }
    }
    progress.setFiles(0, 0);

    // The names the files get up here, never one that is taken.
    QList<DirEntry> here;
    (void)listDirectory(m_dir, &here); // unreadable: the moves find out
    QSet<QString> taken;
    for (const DirEntry &e : std::as_const(here)) {
        taken.insert(e.name);
    }
    for (FileMove &m : plan.moves) {
        if (!fitsJournalLine(m.from)) {
            plan.refused.append({m.from, unjournaledNameMessage()});
            continue; // stays where it is, `to` empty
        }
        int n = 1;
        while (taken.contains(targetName(m, n)) && n < kMaxNumber) {
            ++n;
        }
        m.to = m_dir + targetName(m, n);
        taken.insert(targetName(m, n));
    }
    return plan;
}

bool StructureBreaker::moveOne(FileMove &m, qsizetype pair, JournalWriter &journal,
                               Interaction &interaction, StructureReport &report,
                               QSet<QString> *touched) const
{
    QString error;
    const auto end = [&]() {
        interaction.inform(BoxKind::Error, StructureBuilder::workFileErrorMessage(error));
        report.ended = true;
        return false;
    };
    if (m.to.isEmpty()) {
        return true; // refused by the plan
    }
    setAttributesNormal(m.from);
    if (!m.tail.isEmpty()) {
        // Journaled with the chunk: Undo cuts off whatever part of the tail was written.
        if (const int e = appendTail(m.from, m.size, m.tail); e != 0) {
            // The file stays where it is, without the tail (what of it could not be cut off
            // again, Undo cuts off from the record), and its move is no move of the batch.
            report.failed.append({m.from, fileErrorText(e, m.from)});
            m.to.clear();
            return pair < 0 || journal.voidPair(pair, &error) || end();
        }
    }
    const QString name = fileNameOf(m.to);
    int n = 1;
    while (n < kMaxNumber && targetName(m, n) != name) {
        ++n;
    }
    for (; n <= kMaxNumber; ++n) {
        const QString to = m_dir + targetName(m, n);
        // The first name's pair came with the chunk; one more after a name that is taken
        // is journaled and made durable on its own.
        const bool ahead = to == m.to && pair >= 0;
        if (ahead) {
            journal.movingPair(pair);
        } else if (!journal.append(m.from, to, &error) || !journal.commit(&error)) {
            return end();
        }
        const RenameOutcome moved = renameNoReplace(m.from, to, journal.copyNamed());
        if (moved.ok()) {
            m.to = to;
            touched->insert(directoryOf(m.from));
            report.moves.append({m.from, to, StructureReport::MoveKind::Break, EntryState::Stays,
                                 !m.tail.isEmpty()});
            return journal.noteMoved(to, &error) || end();
        }
        // A pair of the chunk is voided, one of its own taken back.
        if (!(ahead ? journal.voidPair(pair, &error) : journal.takeBackLast(&error))) {
            return end();
        }
        if (moved.status != RenameStatus::NameExists || n == kMaxNumber) {
            if (!m.tail.isEmpty() && !cutTail(m.from, m.size)) {
                report.failed.append({m.from, fileErrorText(errno, m.from)});
            }
            report.failed.append({m.from, moved.message()});
            m.to.clear();
            return true;
        }
    }
    return true;
}

bool StructureBreaker::apply(Plan &plan, JournalWriter &journal, Interaction &interaction,
                             Progress &progress, StructureReport &report) const
{
    const qsizetype n = plan.moves.size();
    report.failed += plan.refused;
    progress.setFiles(int(n), 0);
    QString error;
    for (qsizetype first = 0, chunk = 0; first < n;
         first = std::min(n, first + journalChunk(chunk++))) {
        const qsizetype last = std::min(n, first + journalChunk(chunk));
        // The chunk's tails and pairs are durable before the first of its changes.
        std::vector<qsizetype> pairOf(size_t(last - first), -1);
        for (qsizetype i = first; i < last; ++i) {
            const FileMove &m = plan.moves[i];
            if (m.to.isEmpty()) {
                continue;
            }
            if ((!m.tail.isEmpty() && !journal.appendTailChange(TailChange::Kind::Appended, m.from,
                                                                m.size, m.tail, &error)) ||
                !journal.append(m.from, m.to, &error)) {
                interaction.inform(BoxKind::Error, StructureBuilder::workFileErrorMessage(error));
                report.ended = true;
                return false;
            }
            pairOf[size_t(i - first)] = journal.pairCount() - 1;
        }
        if (!journal.commit(&error)) {
            interaction.inform(BoxKind::Error, StructureBuilder::workFileErrorMessage(error));
            report.ended = true;
            return false;
        }
        QSet<QString> touched{m_dir};
        for (qsizetype i = first; i < last; ++i) {
            progress.processPendingEvents();
            progress.setFiles(int(n), int(i) + 1);
            if (!moveOne(plan.moves[i], pairOf[size_t(i - first)], journal, interaction, report,
                         &touched)) {
                return false;
            }
        }
        (void)syncDirectories(touched); // a directory that cannot be synced holds its moves still
    }
    progress.setFiles(0, 0);
    // Deepest first; a directory that still holds something stays, and so do its parents.
    for (qsizetype i = plan.directories.size() - 1; i > 0; --i) {
        progress.processPendingEvents();
        const QString &d = plan.directories[i];
        if (QFileInfo::exists(d) && !QDir().rmdir(d) && !holdsAFailure(d, report)) {
            report.directoriesKept = true;
        }
    }
    return true;
}

QList<BuildItem> StructureBreaker::buildItems(const Plan &plan)
{
    QList<BuildItem> items;
    for (qsizetype i = 0; i < plan.present.size(); ++i) {
        items.append(
            buildItemFromTag(plan.present[i], plan.present[i], plan.presentTags.value(i), {}));
    }
    for (const FileMove &m : plan.moves) {
        if (!m.to.isEmpty() && (m.mp3 || !m.tail.isEmpty())) {
            items.append(buildItemFromTag(m.to, m.from, m.tag, m.tail));
        }
    }
    return items;
}

} // namespace zov
