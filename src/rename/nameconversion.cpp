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

// Locks the window's commands for the run and gives them back with fresh lists.
class HostLock {
public:
    explicit HostLock(Host &host) : m_host(host) { m_host.lockCommands(false); }
    ~HostLock()
    {
        m_host.refreshLists();
        m_host.unlockCommands();
    }
    HostLock(const HostLock &) = delete;
    HostLock &operator=(const HostLock &) = delete;

private:
    Host &m_host;
};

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

struct JournalLine {
    QByteArray oldPath;
    QString newPath;
    QString text; // the line as written, without its line end
};

} // namespace

// names.zov while a conversion writes it: made on the first names to convert (the previous
// conversion's list goes then), one chunk of lines appended and synced before their renames.
class NameConversion::Journal {
public:
    explicit Journal(QString path) : m_path(std::move(path)) {}

    [[nodiscard]] int append(const QStringList &lines)
    {
        if (!m_file) {
            m_file = std::make_unique<WritableFile>(m_path, WritableFile::Mode::Create);
            if (const int e = m_file->openError(); e != 0) {
                m_file.reset();
                return e;
            }
            if (const int e = syncDirectoryOf(m_path); e != 0) {
                return e;
            }
        }
        QByteArray bytes;
        for (const QString &line : lines) {
            bytes += line.toUtf8() + '\n';
        }
        if (const int e = m_file->writeAt(m_file->size(), bytes); e != 0) {
            return e;
        }
        return m_file->syncData();
    }

    [[nodiscard]] int close() { return m_file ? m_file->close() : 0; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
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
        Journal journal(workFilePath(m_in.workDir, workfile::kNameConversion));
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
        chosen.insert(name);
        e.newName = name;
        renames.append(i);
        lines << escapedName(from) + QLatin1Char('\t') + to;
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
    if (const int e = journal.append(lines); e != 0) {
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
    result.ran = true;
    {
        HostLock lock(host);
        // Backwards: the names below a directory go back while it still has its new name.
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const JournalLine &line = lines[i];
            const QByteArray now = QFile::encodeName(line.newPath);
            const QString former = escapedName(line.oldPath);
            progress.setFiles(int(lines.size()), int(lines.size() - i));
            progress.processPendingEvents();
            if (!pathBytesExist(now)) {
                if (!pathBytesExist(line.oldPath)) {
                    result.failed.append({line.newPath, NameConversion::notAtNewNameError()});
                    kept.prepend(line.text);
                }
                continue; // still under its old name: its rename never happened
            }
            const RenameOutcome r = renameBytesNoReplace(now, line.oldPath);
            if (r.ok()) {
                result.restored.append({line.newPath, former});
            } else {
                result.failed.append({line.newPath, fileErrorText(r.error, former)});
                kept.prepend(line.text);
            }
        }
    }
    // What could not go back stays in the list, so that a later undo can try again.
    QString error;
    const WorkFiles files(workDir);
    const bool written = kept.isEmpty() ? files.remove(workfile::kNameConversion, &error)
                                        : files.write(workfile::kNameConversion, kept, &error);
    if (!written) {
        interaction.inform(BoxKind::Error, NameConversion::journalErrorMessage(error));
    }
    if (!result.failed.isEmpty()) {
        interaction.inform(BoxKind::Warning,
                           listMessage(NameConversion::undoFailedMessage(), result.failed));
    }
    return result;
}

} // namespace zov
