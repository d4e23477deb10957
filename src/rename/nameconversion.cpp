#include "rename/nameconversion.h"

#include "platform/batchlock.h"
#include "platform/bytenames.h"
#include "platform/cp1252.h"
#include "platform/fileops.h"
#include "platform/workfilenames.h"
#include "platform/writablefile.h"
#include "rename/workfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>
#include <optional>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(NameConversion)
};

constexpr int kMaxCollisionSuffix = 9999;

QByteArray joinBytes(const QByteArray &dir, const QByteArray &name)
{
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

bool decodable(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// The name with " (n)" added: before the extension of a file, at the end of a directory.
QString numberedName(const QString &name, bool directory, int n)
{
    const qsizetype dot = directory ? -1 : name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    return dot > 0 ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
}

bool holdsLineBreakOrTab(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
           text.contains(QLatin1Char('\t'));
}

QString listMessage(const QString &intro, const QList<NameConversionFailure> &failed)
{
    QStringList lines;
    for (const NameConversionFailure &f : failed) {
        lines << f.path + QStringLiteral(": ") + f.error;
    }
    return intro + lines.join(QLatin1Char('\n'));
}

// One line of namesid.zov: the device and the inode of the file, a tab, its old path as in its
// line of names.zov. The path ties the two together, whatever a kill left of either file.
QString identityLine(const FileIdentity &identity, const QString &escapedOldPath)
{
    return QStringLiteral("%1 %2\t%3").arg(identity.device).arg(identity.inode).arg(escapedOldPath);
}

struct JournalLine {
    QByteArray oldPath;
    QString newPath;
    QString text; // the line as written, without its line end
};

} // namespace

// names.zov while a conversion writes it, and beside it namesid.zov with the identity of each
// file it names: both made on the first names to convert (the previous conversion's lists go
// then, the identities first, so that names.zov is never there without them), one chunk of
// lines appended to both and synced before their renames.
class NameConversion::Journal {
public:
    Journal(QString path, QString identities)
        : m_path(std::move(path)), m_idsPath(std::move(identities))
    {
    }

    [[nodiscard]] int append(const QStringList &lines, const QStringList &identities)
    {
        if (!m_file) {
            m_ids = std::make_unique<WritableFile>(m_idsPath, WritableFile::Mode::Create);
            if (const int e = m_ids->openError(); e != 0) {
                m_ids.reset();
                m_failedPath = m_idsPath;
                return e;
            }
            m_file = std::make_unique<WritableFile>(m_path, WritableFile::Mode::Create);
            if (const int e = m_file->openError(); e != 0) {
                m_file.reset();
                return e;
            }
            if (const int e = syncDirectoryOf(m_path); e != 0) {
                return e;
            }
        }
        if (const int e = appendTo(*m_ids, identities); e != 0) {
            m_failedPath = m_idsPath;
            return e;
        }
        return appendTo(*m_file, lines);
    }

    [[nodiscard]] int close()
    {
        const int e = m_ids ? m_ids->close() : 0;
        if (e != 0) {
            m_failedPath = m_idsPath;
        }
        const int f = m_file ? m_file->close() : 0;
        return e != 0 ? e : f;
    }
    // The file whose write failed last.
    const QString &path() const { return m_failedPath.isEmpty() ? m_path : m_failedPath; }

private:
    [[nodiscard]] static int appendTo(WritableFile &file, const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &line : lines) {
            bytes += line.toUtf8() + '\n';
        }
        if (const int e = file.writeAt(file.size(), bytes); e != 0) {
            return e;
        }
        return file.syncData();
    }

    QString m_path;
    QString m_idsPath;
    QString m_failedPath;
    std::unique_ptr<WritableFile> m_ids;
    std::unique_ptr<WritableFile> m_file;
};

struct NameConversion::Entry {
    QByteArray name;
    bool directory = false;
    QString newName; // empty: keeps its name (it is UTF-8 already, or it could not be converted)
};

NameConversion::NameConversion(NameConversionInputs inputs, Interaction &interaction,
                               Progress &progress, Host &host)
    : m_in(std::move(inputs)), m_ui(interaction), m_progress(progress), m_host(host)
{
}

NameConversionResult NameConversion::run()
{
    m_result = {};
    // A conversion holds WorkDir while it writes its list; a dry run changes nothing.
    std::optional<BatchLock> batch;
    if (m_in.apply) {
        batch.emplace(m_in.workDir, m_in.waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
        if (!batch->held()) {
            m_ui.inform(BoxKind::Error, batch->refusal());
            m_result.busy = true;
            return m_result;
        }
    }
    {
        HostLock lock(m_host);
        Journal journal(workFilePath(m_in.workDir, workfile::kNameConversion),
                        workFilePath(m_in.workDir, workfile::kNameConversionIdentities));
        convertDirectory(journal, QFile::encodeName(m_in.directory), m_in.directory);
        if (const int e = journal.close(); e != 0 && !m_result.stopped) {
            m_result.stopped = true;
            m_ui.inform(BoxKind::Error, journalErrorMessage(fileErrorText(e, journal.path())));
        }
    }
    if (!m_result.failed.isEmpty()) {
        m_ui.inform(BoxKind::Warning, listMessage(failedMessage(), m_result.failed));
    }
    if (m_in.apply && !m_result.stopped) {
        m_ui.inform(BoxKind::Information, convertedMessage(int(m_result.renamed.size())));
    }
    return m_result;
}

void NameConversion::convertDirectory(Journal &journal, const QByteArray &actual,
                                      const QString &target)
{
    m_progress.setStatus(target);
    m_progress.setDirectories(0, ++m_directories);
    m_progress.processPendingEvents();
    QList<Entry> entries;
    bool listed = false;
    if (decodable(actual)) {
        // The one listing of the program, which hands over the names it leaves out.
        const QString dir = QFile::decodeName(actual);
        QStringList files;
        QStringList directories;
        QList<QByteArray> oddFiles;
        QList<QByteArray> oddDirectories;
        // A directory whose own name is not UTF-8 is converted like a file, also without
        // `recursive`.
        listed = listSortedEntries(dir, EntryKind::Files, &files, &oddFiles) &&
                 listSortedEntries(dir, EntryKind::Subdirectories, &directories, &oddDirectories);
        for (const QByteArray &name : std::as_const(oddFiles)) {
            entries.append({name, false, {}});
        }
        for (const QByteArray &name : std::as_const(oddDirectories)) {
            entries.append({name, true, {}});
        }
        for (const QString &name : std::as_const(directories)) {
            entries.append({QFile::encodeName(name), true, name});
        }
    } else {
        // Only a dry run comes here: a directory not renamed yet, its names as they are.
        QList<QByteArray> files;
        QList<QByteArray> directories;
        listed = listDirectoryBytes(actual, &files, &directories);
        for (const QByteArray &name : std::as_const(files)) {
            if (!decodable(name)) {
                entries.append({name, false, {}});
            }
        }
        for (const QByteArray &name : std::as_const(directories)) {
            entries.append({name, true, decodable(name) ? QFile::decodeName(name) : QString()});
        }
    }
    if (!listed) {
        m_result.failed.append({escapedName(actual), fileErrorText(errno, target)});
        return;
    }
    if (!convertEntries(journal, actual, target, entries) || !m_in.recursive) {
        return;
    }
    // The directories below, each through its name after the conversion, in the order of those
    // names.
    QList<Entry> below;
    for (const Entry &e : std::as_const(entries)) {
        if (e.directory && !e.newName.isEmpty()) {
            below.append(e);
        }
    }
    std::sort(below.begin(), below.end(),
              [](const Entry &a, const Entry &b) { return a.newName < b.newName; });
    for (const Entry &e : std::as_const(below)) {
        const QString path = joinPath(target, e.newName);
        convertDirectory(journal, m_in.apply ? QFile::encodeName(path) : joinBytes(actual, e.name),
                         path);
        if (m_result.stopped) {
            return;
        }
    }
}

bool NameConversion::convertEntries(Journal &journal, const QByteArray &actual,
                                    const QString &target, QList<Entry> &entries)
{
    // The new names first, each checked against the names taken on disk and those chosen
    // before it, then all of them journaled at once, then the renames.
    QSet<QString> chosen;
    QStringList lines;
    QStringList identities;
    QList<qsizetype> renames;
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return a.name < b.name; });
    for (qsizetype i = 0; i < entries.size(); ++i) {
        Entry &e = entries[i];
        if (!e.newName.isEmpty()) {
            continue;
        }
        const QByteArray from = joinBytes(actual, e.name);
        const QString decoded = decodeCp1252(e.name);
        QString name = decoded;
        for (int n = 2; n <= kMaxCollisionSuffix &&
                        (chosen.contains(name) ||
                         pathBytesExist(joinBytes(actual, QFile::encodeName(name))));
             ++n) {
            name = numberedName(decoded, e.directory, n);
        }
        const QString to = joinPath(target, name);
        if (holdsLineBreakOrTab(to)) {
            m_result.failed.append({escapedName(from), lineBreakError()});
            continue;
        }
        if (chosen.contains(name) || pathBytesExist(joinBytes(actual, QFile::encodeName(name)))) {
            m_result.failed.append({escapedName(from), fileErrorText(EEXIST, to)});
            continue;
        }
        const std::optional<FileIdentity> identity = fileIdentityBytes(from);
        if (!identity) {
            const int error = errno;
            m_result.failed.append({escapedName(from), fileErrorText(error, escapedName(from))});
            continue;
        }
        chosen.insert(name);
        e.newName = name;
        renames.append(i);
        lines << escapedName(from) + QLatin1Char('\t') + to;
        identities << identityLine(*identity, escapedName(from));
    }
    if (renames.isEmpty()) {
        return true;
    }
    if (!m_in.apply) {
        for (const qsizetype i : std::as_const(renames)) {
            m_result.renamed.append({escapedName(joinBytes(actual, entries[i].name)),
                                     joinPath(target, entries[i].newName)});
        }
        return true;
    }
    if (const int e = journal.append(lines, identities); e != 0) {
        m_result.stopped = true;
        m_ui.inform(BoxKind::Error, journalErrorMessage(fileErrorText(e, journal.path())));
        return false;
    }
    for (qsizetype k = 0; k < renames.size(); ++k) {
        Entry &e = entries[renames[k]];
        const QByteArray from = joinBytes(actual, e.name);
        const QString to = joinPath(target, e.newName);
        const RenameOutcome r = renameBytesNoReplace(from, QFile::encodeName(to));
        if (r.ok()) {
            m_result.renamed.append({escapedName(from), to});
        } else {
            // Its line stays: the undo finds the file under its old name and passes it over.
            m_result.failed.append({escapedName(from), fileErrorText(r.error, to)});
            e.newName.clear();
        }
        m_progress.processPendingEvents();
    }
    if (const int e = syncDirectory(target); e != 0) {
        m_result.failed.append({target, fileErrorText(e, target)});
    }
    return true;
}

QString NameConversion::convertedMessage(int count)
{
    return Texts::tr("%n file name(s) converted to UTF-8.", nullptr, count);
}

QString NameConversion::failedMessage()
{
    return Texts::tr("These file names could not be converted:\n");
}

QString NameConversion::journalErrorMessage(const QString &error)
{
    return Texts::tr("The list of the conversion could not be written, the conversion "
                     "stopped: %1")
        .arg(error);
}

QString NameConversion::lineBreakError()
{
    return Texts::tr("the name holds a line break or a tab, which the list of the conversion "
                     "cannot hold");
}

QString NameConversion::nothingToUndoMessage()
{
    return Texts::tr("There is no conversion to undo.");
}

QString NameConversion::undoFailedMessage()
{
    return Texts::tr("These files could not get their former names back:\n");
}

QString NameConversion::notAtNewNameError()
{
    return Texts::tr("the file is no longer at its new name");
}

namespace {

// The lines of names.zov; a last line without its line end was cut off by a kill before it
// was synced, and so before its rename: it is passed over. A line that cannot be read is
// named in `failed` and kept.
QList<JournalLine> readJournalLines(const QString &path, QList<NameConversionFailure> *failed,
                                    QStringList *damaged, bool *exists)
{
    QList<JournalLine> lines;
    QFile file(path);
    *exists = file.exists();
    if (!*exists) {
        return lines;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        failed->append({path, fileErrorText(EACCES, path)});
        return lines;
    }
    const QByteArray all = file.readAll();
    QList<QByteArray> pieces = all.split('\n');
    pieces.removeLast(); // after the last line end: empty, or a line cut off
    for (QByteArray piece : std::as_const(pieces)) {
        if (piece.endsWith('\r')) {
            piece.chop(1);
        }
        if (piece.isEmpty()) {
            continue;
        }
        const QString text = QString::fromUtf8(piece);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const std::optional<QByteArray> oldPath =
            tab > 0 ? unescapedName(QStringView(text).left(tab)) : std::nullopt;
        const QString newPath = tab > 0 ? text.mid(tab + 1) : QString();
        if (!oldPath || newPath.isEmpty() || oldPath->contains('\0')) {
            failed->append({text, Texts::tr("a line of the list of the conversion is damaged")});
            damaged->append(text);
            continue;
        }
        lines.append({*oldPath, newPath, text});
    }
    return lines;
}

} // namespace

bool nameConversionUndoAvailable(const QString &workDir)
{
    return QFile::exists(workFilePath(workDir, workfile::kNameConversion));
}

namespace {

// The identities of namesid.zov by the old path they belong to; a line cut off by a kill (its
// renames never happened) or that cannot be read is passed over: its file is never moved.
QHash<QString, FileIdentity> readIdentities(const QString &path, bool *exists)
{
    QHash<QString, FileIdentity> identities;
    QFile file(path);
    *exists = file.exists();
    if (!*exists || !file.open(QIODevice::ReadOnly)) {
        return identities;
    }
    QList<QByteArray> pieces = file.readAll().split('\n');
    pieces.removeLast(); // after the last line end: empty, or a line cut off
    for (const QByteArray &piece : std::as_const(pieces)) {
        const QString text = QString::fromUtf8(piece);
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        const QStringList numbers = text.left(tab).split(QLatin1Char(' '));
        bool deviceOk = false;
        bool inodeOk = false;
        const FileIdentity identity{numbers.value(0).toULongLong(&deviceOk),
                                    numbers.value(1).toULongLong(&inodeOk)};
        if (tab > 0 && numbers.size() == 2 && deviceOk && inodeOk) {
            identities.insert(text.mid(tab + 1), identity);
        }
    }
    return identities;
}

// What the undo does with one line.
enum class LineUndo {
    MoveBack,   // the file the conversion renamed is at the new name
    PassOver,   // the rename never happened, or the file is back: the line goes
    Missing,    // the file is neither at its new nor at its old name
    NotRenamed, // another file is at the new name: it stays where it is
};

// Where a line's file is now and where it goes back to, as bytes: the paths of its line, with
// a directory above it that has its former name already (an undo cut off before, or one whose
// sync failed) taken by that name.
struct LinePaths {
    QByteArray now;    // the new path
    QByteArray former; // the old path
};

LineUndo lineUndo(const LinePaths &paths, const std::optional<FileIdentity> &identity)
{
    if (!identity) {
        // Only a line whose chunk was cut off by a kill has none, and its renames never ran.
        return LineUndo::PassOver;
    }
    if (fileIdentityBytes(paths.former) == identity) {
        return LineUndo::PassOver;
    }
    const std::optional<FileIdentity> atNew = fileIdentityBytes(paths.now);
    if (atNew == identity) {
        return LineUndo::MoveBack;
    }
    return atNew ? LineUndo::NotRenamed : LineUndo::Missing;
}

// Each line's paths, in the journal's order (a directory before the names below it): a
// directory found at its former name passes its former name on to the lines below it.
QList<LinePaths> currentPaths(const QList<JournalLine> &lines,
                              const QList<std::optional<FileIdentity>> &identities)
{
    QList<std::pair<QByteArray, QByteArray>> back; // a directory's new path, its former one
    const auto resolve = [&back](const QByteArray &path) {
        for (qsizetype k = back.size() - 1; k >= 0; --k) {
            const QByteArray &from = back[k].first;
            if (path.size() > from.size() && path.startsWith(from) && path[from.size()] == '/') {
                return back[k].second + path.mid(from.size());
            }
        }
        return path;
    };
    QList<LinePaths> paths;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LinePaths p{resolve(QFile::encodeName(lines[i].newPath)), resolve(lines[i].oldPath)};
        if (identities[i] && fileIdentityBytes(p.former) == identities[i]) {
            back.append({QFile::encodeName(lines[i].newPath), p.former});
        }
        paths.append(p);
    }
    return paths;
}

QByteArray directoryOfBytes(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? path.left(slash + 1) : path.left(slash);
}

bool isWithin(const QByteArray &path, const QByteArray &directory)
{
    return path == directory || (path.size() > directory.size() && path.startsWith(directory) &&
                                 path[directory.size()] == '/');
}

} // namespace

QString NameConversion::notRenamedByConversionError()
{
    return Texts::tr("the file at the new name is not the one the conversion renamed");
}

QString NameConversion::identitiesMissingMessage()
{
    return Texts::tr("The list of the last conversion does not tell which files it renamed; "
                     "it is not undone.");
}

NameUndoResult undoNameConversion(const QString &workDir, Interaction &interaction,
                                  Progress &progress, Host &host, bool waitForBatch)
{
    NameUndoResult result;
    const BatchLock batch(workDir, waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
    if (!batch.held()) {
        interaction.inform(BoxKind::Error, batch.refusal());
        result.busy = true;
        return result;
    }
    bool exists = false;
    QStringList kept;
    const QString path = workFilePath(workDir, workfile::kNameConversion);
    const QList<JournalLine> lines = readJournalLines(path, &result.failed, &kept, &exists);
    if (!exists) {
        interaction.inform(BoxKind::Information, NameConversion::nothingToUndoMessage());
        return result;
    }
    bool identitiesExist = false;
    const QHash<QString, FileIdentity> identities = readIdentities(
        workFilePath(workDir, workfile::kNameConversionIdentities), &identitiesExist);
    if (!identitiesExist && !lines.isEmpty()) {
        // A list from before the identities were recorded: which file is whose is unknown.
        interaction.inform(BoxKind::Error, NameConversion::identitiesMissingMessage());
        return result;
    }
    result.ran = true;
    QList<std::optional<FileIdentity>> lineIdentities;
    for (const JournalLine &line : lines) {
        const auto it = identities.constFind(escapedName(line.oldPath));
        lineIdentities.append(it != identities.cend() ? std::optional(*it) : std::nullopt);
    }
    const QList<LinePaths> paths = currentPaths(lines, lineIdentities);
    QStringList keptIdentities;
    int syncError = 0;
    {
        HostLock lock(host);
        // The directories renames went back in, synced before the list goes. A directory is
        // synced by its path, so those within a directory are synced before it gets its former
        // name back.
        QSet<QByteArray> touched;
        const auto syncTouched = [&](const QByteArray &within) {
            for (auto it = touched.begin(); it != touched.end();) {
                if (within.isEmpty() || isWithin(*it, within)) {
                    if (const int e = syncDirectoryBytes(*it); e != 0 && syncError == 0) {
                        syncError = e;
                    }
                    it = touched.erase(it);
                } else {
                    ++it;
                }
            }
        };
        // Backwards: the names below a directory go back while it still has its new name.
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const JournalLine &line = lines[i];
            const QString former = escapedName(line.oldPath);
            const std::optional<FileIdentity> &identity = lineIdentities[i];
            progress.setFiles(int(lines.size()), int(lines.size() - i));
            progress.processPendingEvents();
            const auto keep = [&](const QString &error) {
                result.failed.append({line.newPath, error});
                kept.prepend(line.text);
                keptIdentities.prepend(identityLine(*identity, former));
            };
            switch (lineUndo(paths[i], identity)) {
            case LineUndo::PassOver:
                continue;
            case LineUndo::Missing:
                keep(NameConversion::notAtNewNameError());
                continue;
            case LineUndo::NotRenamed:
                keep(NameConversion::notRenamedByConversionError());
                continue;
            case LineUndo::MoveBack:
                break;
            }
            syncTouched(paths[i].now);
            const RenameOutcome r = renameBytesNoReplace(paths[i].now, paths[i].former);
            if (r.ok()) {
                result.restored.append({line.newPath, former});
                touched.insert(directoryOfBytes(paths[i].now));
            } else {
                keep(fileErrorText(r.error, former));
            }
        }
        syncTouched({});
    }
    if (syncError != 0) {
        // The renames back may not survive a power loss yet: the list stays, and a later undo
        // passes over the files that are back.
        interaction.inform(BoxKind::Error,
                           NameConversion::journalErrorMessage(fileErrorText(syncError, workDir)));
    } else {
        // What could not go back stays in the list, so that a later undo can try again. The
        // identities are written first and removed last: names.zov is never without them.
        QString error;
        const WorkFiles files(workDir);
        const bool written =
            kept.isEmpty()
                ? files.remove(workfile::kNameConversion, &error) &&
                      files.remove(workfile::kNameConversionIdentities, &error)
                : files.write(workfile::kNameConversionIdentities, keptIdentities, &error) &&
                      files.write(workfile::kNameConversion, kept, &error);
        if (!written) {
            interaction.inform(BoxKind::Error, NameConversion::journalErrorMessage(error));
        }
    }
    if (!result.failed.isEmpty()) {
        interaction.inform(BoxKind::Warning,
                           listMessage(NameConversion::undoFailedMessage(), result.failed));
    }
    return result;
}

} // namespace zov
