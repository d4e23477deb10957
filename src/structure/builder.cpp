#include "structure/builder.h"

#include "platform/fileops.h"
#include "platform/namerules.h"
#include "rename/journal.h"
#include "structure/attachment.h"
#include "structure/multicd.h"
#include "tag/readahead.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(StructureBuilder)
};

constexpr qsizetype kMaxNameBytes = 255;

// The name an attachment gives back is a plain name of this directory.
bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    return !name.contains(QLatin1Char('/')) && fitsJournalLine(name);
}

// Makes `dir` and its missing parents; `made` gets the ones this made, outermost first.
bool makeDirectories(const QString &dir, QStringList *made)
{
    QStringList missing;
    for (QString d = QDir::cleanPath(dir); !d.isEmpty() && !QFileInfo::exists(d);
         d = d.left(d.lastIndexOf(QLatin1Char('/')))) {
        missing.prepend(d);
    }
    for (const QString &d : std::as_const(missing)) {
        if (!QDir().mkdir(d)) {
            return false;
        }
        made->append(d);
    }
    return QFileInfo(dir).isDir();
}

void removeDirectories(const QStringList &made)
{
    for (qsizetype i = made.size() - 1; i >= 0; --i) {
        (void)QDir().rmdir(made[i]); // what a failed move leaves empty
    }
}

QString cutToBytes(QString text, qsizetype bytes)
{
    // No UTF-16 unit takes more than three bytes of UTF-8.
    if (text.size() * 3 <= bytes) {
        return text;
    }
    while (text.toUtf8().size() > bytes) {
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    }
    return text;
}

} // namespace

QString directoryNameFromTag(const QString &text, const QString &replacements)
{
    QString name = text;
    for (QChar &c : name) {
        for (size_t i = 0; i < kForbiddenNameChars.size(); ++i) {
            if (c == QLatin1Char(kForbiddenNameChars[i])) {
                c = qsizetype(i) < replacements.size() ? replacements[qsizetype(i)]
                                                       : QLatin1Char('_');
                break;
            }
        }
        // A replacement character that is itself not allowed, or a control character (a
        // line break would split a line of the journal), becomes "_".
        if (isForbiddenNameChar(c.unicode()) || !fitsJournalLine(QStringView(&c, 1))) {
            c = QLatin1Char('_');
        }
    }
    unhideName(name);
    name = cutToBytes(name, kMaxNameBytes);
    // Windows never makes a name that ends in a space or a dot, and FAT, Joliet and Samba drop
    // or refuse one, so such a directory would not survive a copy or a burn: the trailing
    // spaces and dots go (after the cut, which may leave new ones), and a name left empty is
    // "_". Two names that differ only there make the same directory.
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == QLatin1Char(' ') || name[end - 1] == QLatin1Char('.'))) {
        --end;
    }
    name.truncate(end);
    if (name.isEmpty() && !text.isEmpty()) {
        name = QString(QLatin1Char(kHiddenNameLeadReplacement));
    }
    return name;
}

QList<BuildItem> readBuildItems(const QStringList &paths, const QStringList &origins,
                                bool keepAttributes, Interaction &interaction, Progress &progress)
{
    std::vector<QByteArray> tails(size_t(paths.size()));
    TagReadOptions options;
    options.keepAttributes = keepAttributes;
    TagReadAhead reads(paths, options,
                       [&](qsizetype i, const QString &path, const TagInfo &tag, std::string &) {
                           tails[size_t(i)] = breakerTailOf(path, tag);
                       });
    QList<BuildItem> items;
    items.reserve(paths.size());
    const int n = int(paths.size());
    progress.setFiles(n, 0);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        progress.processPendingEvents();
        const TagInfo tag = reads.take(i, interaction);
        progress.setFiles(n, int(i) + 1);
        items.append(buildItemFromTag(paths[i], origins.value(i, paths[i]), tag, tails[size_t(i)]));
    }
    return items;
}

BuildItem buildItemFromTag(const QString &path, const QString &origin, const TagInfo &tag,
                           const QByteArray &breakerTail)
{
    BuildItem item;
    item.path = path;
    item.origin = origin;
    item.movedByBreak = origin != path;
    item.usable = tag.tagPresent && tag.hasArtistOrAlbum;
    item.artist = tag.longArtist;
    item.album = tag.longAlbum;
    item.comment = tag.comment;
    item.size = std::max<qint64>(tag.fileSize, 0);
    if (!breakerTail.isEmpty() && isPlainName(tag.longTitle)) {
        item.tail = breakerTail;
        item.realName = tag.longTitle;
    }
    return item;
}

StructureBuilder::StructureBuilder(QString directory, StructureSettings settings,
                                   QString replacements)
    : m_dir(withSlash(std::move(directory))), m_settings(std::move(settings)),
      m_replacements(std::move(replacements)),
      m_various(directoryNameFromTag(m_settings.variousDir, m_replacements))
{
    // A blank name in ZOV.INI is no directory name: the Various directory keeps its own.
    if (m_settings.variousDir.trimmed().isEmpty()) {
        m_various = QStringLiteral("Various");
    }
}

QString StructureBuilder::overflowQuestion()
{
    return Texts::tr(
        "Selected structure size is to small for some albums/sampler!\nAlbums/sampler "
        "not fitting, won´t be stored under the \"CD\" directory.\n\nContinue anyway?");
}

QString StructureBuilder::targetDirectory(const StructureEntry &e, const QString &cdSubdir,
                                          EntryState state, const QString &cdr) const
{
    if (state == EntryState::Stays) {
        return m_dir;
    }
    const StructureSettings &s = m_settings;
    QString dir;
    dir.reserve(m_dir.size() + cdr.size() + e.artist.size() + e.album.size() + cdSubdir.size() +
                m_various.size() + 16);
    dir += m_dir;
    const auto part = [&dir](const QString &name) {
        if (!name.isEmpty()) {
            dir += name;
            dir += QLatin1Char('/');
        }
    };
    const auto prefix = [&](QLatin1StringView name) {
        if (s.albumAndSamplerDirs) {
            dir += name;
        }
    };
    const auto artist = [&] { part(s.createDirs == CreateDirs::Album ? QString() : e.artist); };
    const auto album = [&] { part(s.createDirs == CreateDirs::Artist ? QString() : e.album); };
    part(cdr);
    switch (state) {
    case EntryState::ArtistAlbum:
        prefix(QLatin1StringView("Album/"));
        artist();
        album();
        part(cdSubdir);
        break;
    case EntryState::ArtistVarious:
        prefix(QLatin1StringView("Album/"));
        artist();
        part(m_various);
        break;
    case EntryState::Sampler:
        prefix(QLatin1StringView("Sampler/"));
        album();
        part(cdSubdir);
        break;
    case EntryState::Various:
    case EntryState::Stays:
        part(m_various);
        break;
    }
    return dir;
}

namespace {

// What the tags' texts make, worked out once for each distinct text: most artists, albums and
// comments come with many files.
class TextCache {
public:
    // The number of `text` (from 0, in order of first appearance) and what `make` made of it.
    // `text` becomes the copy kept here, so that equal texts share one.
    template <typename Make>
    std::pair<int, const QString &> get(QString &text, const Make &make)
    {
        auto it = m_numbers.constFind(text);
        if (it == m_numbers.constEnd()) {
            it = m_numbers.insert(text, int(m_made.size()));
            m_made.push_back(make(text));
        } else {
            text = it.key();
        }
        return {*it, m_made[size_t(*it)]};
    }

    const QString &made(int number) const { return m_made[size_t(number)]; }

private:
    QHash<QString, int> m_numbers;
    std::vector<QString> m_made;
};

// A target directory is the same for all entries of one state with the same texts and CD-R.
struct DirectoryKey {
    quint64 names = 0; // artist << 32 | album, the numbers of their texts
    quint64 rest = 0;  // comment << 32 | CD-R << 3 | state
    bool operator==(const DirectoryKey &other) const
    {
        return names == other.names && rest == other.rest;
    }
};

size_t qHash(const DirectoryKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.names, key.rest);
}

struct Directory {
    QString path;
    bool fits = true; // fitsJournalLine
};

} // namespace

StructureBuilder::Plan StructureBuilder::plan(QList<BuildItem> items) const
{
    Plan p;
    p.items = std::move(items);
    const auto clean = [this](const QString &text) {
        return directoryNameFromTag(text, m_replacements);
    };
    const auto cdName = [this](const QString &comment) {
        return multiCdName(comment, m_settings.multiCd);
    };
    QList<StructureEntry> entries; // of the usable items, in their order
    TextCache artists, albums, comments;
    struct TextNumbers {
        int artist, album, comment;
    };
    std::vector<TextNumbers> numbers;
    std::vector<int> artistText, albumText; // of the entries
    numbers.reserve(size_t(p.items.size()));
    entries.reserve(p.items.size());
    for (qsizetype i = 0; i < p.items.size(); ++i) {
        BuildItem &item = p.items[i];
        if (!item.usable) {
            continue;
        }
        const auto [artist, artistName] = artists.get(item.artist, clean);
        const auto [album, albumName] = albums.get(item.album, clean);
        const int comment = comments.get(item.comment, cdName).first;
        entries.append({artistName, albumName, item.size, !item.attachment()});
        p.itemOf.push_back(i);
        numbers.push_back({artist, album, comment});
        artistText.push_back(artist);
        albumText.push_back(album);
    }
    const EntryKeys keys = entryKeys(entries, artistText, std::move(albumText));
    const std::vector<Classification> classes = classifyEntries(entries, keys, m_settings);
    const CdrPacking packing = packOnCdrs(entries, keys, classes, m_settings);
    const bool packed = m_settings.packOnCdr;
    p.overflow = packed && packing.overflow;
    QSet<int> used;
    std::vector<QString> cdrNames; // by number, made once each
    const auto cdrNameOf = [&](int cdr) -> const QString & {
        if (size_t(cdr) >= cdrNames.size()) {
            cdrNames.resize(size_t(cdr) + 1);
        }
        QString &name = cdrNames[size_t(cdr)];
        if (name.isEmpty()) {
            name = cdrDirectoryName(cdr, packing.totals.value(cdr - 1));
        }
        return name;
    };
    QHash<DirectoryKey, Directory> directories;
    p.targets.reserve(size_t(entries.size()));
    for (qsizetype e = 0; e < entries.size(); ++e) {
        const BuildItem &item = p.items[p.itemOf[size_t(e)]];
        const EntryState state = classes[size_t(e)].state;
        const int cdr = packed && state != EntryState::Stays ? packing.cdrNumber[size_t(e)] : -1;
        if (cdr > 0) {
            used.insert(cdr);
        }
        const TextNumbers &n = numbers[size_t(e)];
        const DirectoryKey key{quint64(quint32(n.artist)) << 32 | quint32(n.album),
                               quint64(quint32(n.comment)) << 32 |
                                   quint64(quint32(cdr + 1)) << 3 | quint64(state)};
        auto dir = directories.constFind(key);
        if (dir == directories.constEnd()) {
            QString path = targetDirectory(entries[e], comments.made(n.comment), state,
                                           cdr > 0 ? cdrNameOf(cdr) : QString());
            const bool fits = fitsJournalLine(path);
            dir = directories.insert(key, {std::move(path), fits});
        }
        // The path holds the name of a file that is no attachment, so it fits the journal
        // when the path and the directory do.
        const bool fits = fitsJournalLine(item.path) && dir->fits &&
                          (!item.attachment() || fitsJournalLine(item.realName));
        const QString name = item.attachment() ? item.realName : fileNameOf(item.path);
        Target t{state, dir->path + name};
        if (t.path == item.path && !item.attachment()) {
            t.path.clear();
        }
        if (!t.path.isEmpty() && !fits) {
            p.refused.append({item.path, unjournaledNameMessage()});
            t.path.clear();
        }
        p.targets.push_back(std::move(t));
    }
    QList<int> usedNumbers(used.begin(), used.end());
    std::sort(usedNumbers.begin(), usedNumbers.end());
    for (const int n : usedNumbers) {
        p.cdr.append({n, cdrNameOf(n), packing.totals.value(n - 1)});
    }
    return p;
}

namespace {

// For each item, the index of its entry, -1 for an item without a usable tag.
std::vector<qsizetype> entryIndexes(const StructureBuilder::Plan &plan)
{
    std::vector<qsizetype> entryOf(size_t(plan.items.size()), -1);
    for (size_t e = 0; e < plan.itemOf.size(); ++e) {
        entryOf[size_t(plan.itemOf[e])] = qsizetype(e);
    }
    return entryOf;
}

// An item the build leaves where it is: it stays (or was skipped) there, and when the break
// brought it there, that is its move.
void noteUnmoved(const BuildItem &item, bool skipped, StructureReport &report)
{
    if (item.movedByBreak) {
        report.moves.append(
            {item.origin, item.path, StructureReport::MoveKind::Break, EntryState::Stays, false});
    }
    (skipped ? report.skipped : report.stays).append(item.path);
}

} // namespace

void StructureBuilder::describe(const Plan &plan, StructureReport &report)
{
    report.cdr = plan.cdr;
    report.overflow = plan.overflow;
    report.failed += plan.refused;
    const std::vector<qsizetype> entryOf = entryIndexes(plan);
    report.moves.reserve(report.moves.size() + plan.items.size());
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        const BuildItem &item = plan.items[i];
        const qsizetype e = entryOf[size_t(i)];
        const Target *t = e >= 0 ? &plan.targets[size_t(e)] : nullptr;
        if (t && !t->path.isEmpty()) {
            report.moves.append({item.origin, t->path, StructureReport::MoveKind::Build, t->state,
                                 item.attachment()});
        } else {
            noteUnmoved(item, !t, report);
        }
    }
}

QString StructureBuilder::directoryNotMadeMessage(const QString &directory)
{
    return Texts::tr("The directory structure command ends here: this directory could not be "
                     "created:\n\n") +
           directory;
}

QString StructureBuilder::workFileErrorMessage(const QString &error)
{
    return Texts::tr("The directory structure command ends here: a work file could not be "
                     "written.\n\n") +
           error;
}

bool StructureBuilder::moveItem(const BuildItem &item, const Target &t, qsizetype pair,
                                JournalWriter &journal, Interaction &interaction,
                                StructureReport &report, QSet<QString> *touched) const
{
    const auto end = [&](const QString &message) {
        interaction.inform(BoxKind::Error, message);
        report.ended = true;
        return false;
    };
    QString error;
    // The pair is in the journal already, durable: a directory made for it is in the journal
    // whatever happens next, and Undo removes it again. A pair whose move fails is voided
    // (until then Undo finds its file at the old path and passes over it).
    QStringList made;
    if (!makeDirectories(directoryOf(t.path), &made)) {
        removeDirectories(made);
        if (!journal.voidPair(pair, &error)) {
            return end(workFileErrorMessage(error));
        }
        return end(directoryNotMadeMessage(directoryOf(t.path)));
    }
    for (const QString &d : std::as_const(made)) {
        touched->insert(directoryOf(d));
    }
    const RenameOutcome moved = renameNoReplace(item.path, t.path, journal.copyNamed());
    if (!moved.ok()) {
        removeDirectories(made);
        if (!journal.voidPair(pair, &error)) {
            return end(workFileErrorMessage(error));
        }
        report.failed.append({item.path, moved.message()});
        noteUnmoved(item, false, report);
        return true;
    }
    touched->insert(directoryOf(item.path));
    touched->insert(directoryOf(t.path));
    report.moves.append(
        {item.origin, t.path, StructureReport::MoveKind::Build, t.state, item.attachment()});
    if (!journal.noteMoved(t.path, &error)) {
        return end(workFileErrorMessage(error));
    }
    return true;
}

bool StructureBuilder::apply(const Plan &plan, JournalWriter &journal, Interaction &interaction,
                             Progress &progress, StructureReport &report) const
{
    report.cdr = plan.cdr;
    report.overflow = plan.overflow;
    report.failed += plan.refused;
    const std::vector<qsizetype> entryOf = entryIndexes(plan);
    const qsizetype n = plan.items.size();
    const auto targetOf = [&](qsizetype i) -> const Target * {
        const qsizetype e = entryOf[size_t(i)];
        const Target *t = e >= 0 ? &plan.targets[size_t(e)] : nullptr;
        return t && !t->path.isEmpty() ? t : nullptr;
    };
    const auto end = [&](const QString &error) {
        interaction.inform(BoxKind::Error, workFileErrorMessage(error));
        report.ended = true;
        return false;
    };
    QString error;
    progress.setFiles(int(n), 0);
    for (qsizetype first = 0, chunk = 0; first < n;
         first = std::min(n, first + journalChunk(chunk++))) {
        const qsizetype last = std::min(n, first + journalChunk(chunk));
        // The chunk's pairs are durable before the first of its moves.
        std::vector<qsizetype> pairOf(size_t(last - first), -1);
        for (qsizetype i = first; i < last; ++i) {
            if (const Target *t = targetOf(i)) {
                if (!journal.append(plan.items[i].path, t->path, &error)) {
                    return end(error);
                }
                pairOf[size_t(i - first)] = journal.pairCount() - 1;
            }
        }
        if (!journal.commit(&error)) {
            return end(error);
        }
        QSet<QString> touched;
        QList<qsizetype> cuts;
        for (qsizetype i = first; i < last; ++i) {
            progress.processPendingEvents();
            progress.setFiles(int(n), int(i) + 1);
            const BuildItem &item = plan.items[i];
            const Target *t = targetOf(i);
            if (!t) {
                const qsizetype e = entryOf[size_t(i)];
                noteUnmoved(item, e < 0, report);
                continue;
            }
            const qsizetype pair = pairOf[size_t(i - first)];
            journal.movingPair(pair);
            const qsizetype movesBefore = report.moves.size();
            if (!moveItem(item, *t, pair, journal, interaction, report, &touched)) {
                return false;
            }
            if (item.attachment() && report.moves.size() > movesBefore) {
                cuts.append(i);
            }
        }
        // The attachments' tails go after the moves; the journal holds them first, durably,
        // and Undo puts them back whether or not the cut happened.
        for (const qsizetype i : std::as_const(cuts)) {
            const BuildItem &item = plan.items[i];
            if (!journal.appendTailChange(TailChange::Kind::Cut, targetOf(i)->path,
                                          item.contentSize(), item.tail, &error)) {
                return end(error);
            }
        }
        if (!cuts.isEmpty() && !journal.commit(&error)) {
            return end(error);
        }
        for (const qsizetype i : std::as_const(cuts)) {
            const QString &path = targetOf(i)->path;
            if (!truncateFile(path, plan.items[i].contentSize())) {
                report.failed.append({path, fileErrorText(errno, path)});
            }
        }
        // The chunk's renames are durable before the next chunk's.
        (void)syncDirectories(touched); // a directory that cannot be synced holds its moves still
    }
    progress.setFiles(0, 0);
    return true;
}

} // namespace zov
