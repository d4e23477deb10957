#include "cleanup/cleanuprun.h"

#include "cleanup/cleanupengine.h"
#include "platform/batchlock.h"
#include "platform/fileops.h"
#include "rename/journal.h"
#include "rename/workfiles.h"

#include <QCoreApplication>

#include <cerrno>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(CleanupRun)
};

constexpr int kMaxCollisionSuffix = 9999;
constexpr JournalNames kCleanupJournal{workfile::kCleanupUndoOld, workfile::kCleanupUndoNew,
                                       nullptr, workfile::kCleanupUndoIdentities};

bool isMp3Name(const QString &name)
{
    return cleanupExtension(name).toUpper() == QLatin1String(".MP3");
}

QString listMessage(const QString &intro, const QList<CleanupFailure> &failed)
{
    QStringList lines;
    for (const CleanupFailure &f : failed) {
        lines << f.path + QStringLiteral(": ") + f.error;
    }
    return intro + lines.join(QLatin1Char('\n'));
}

} // namespace

CleanupRun::CleanupRun(CleanupInputs inputs, Interaction &interaction, Progress &progress,
                       Host &host)
    : m_in(std::move(inputs)), m_ui(interaction), m_progress(progress), m_host(host)
{
}

bool CleanupRun::chooseFiles(QStringList *files, CleanupRunResult *result)
{
    QStringList mp3;
    for (const QString &p : std::as_const(m_in.paths)) {
        if (isMp3Name(fileNameOf(p))) {
            mp3 << p;
        }
    }
    const auto others = static_cast<int>(m_in.paths.size() - mp3.size());
    bool all = m_in.allFiles.value_or(false);
    if (!m_in.allFiles && others > 0) {
        const Button b = m_ui.ask(BoxKind::Warning, notMp3Question(others),
                                  {Button::Yes, Button::Cancel, Button::Ignore});
        if (b == Button::Cancel) {
            result->cancelled = true;
            return false;
        }
        all = b == Button::Ignore;
    }
    *files = all ? m_in.paths : mp3;
    return true;
}

// The file under `base` + `extension` in its directory, " (n)" before the extension while the
// name is taken. The pair is journaled before each attempt and taken back when it fails.
bool CleanupRun::renameFile(JournalWriter &journal, const QString &from, const QString &base,
                            const QString &extension, CleanupRunResult *result, qsizetype aheadPair)
{
    const QString dir = directoryOf(from);
    if (!fitsJournalLine(from) || !fitsJournalLine(base) || !fitsJournalLine(extension)) {
        result->failed.append({from, lineBreakError()});
        return true;
    }
    QString error;
    for (int k = 0; k <= kMaxCollisionSuffix; ++k) {
        const QString to =
            dir + base + (k == 0 ? QString() : QStringLiteral(" (%1)").arg(k)) + extension;
        if (to == from) {
            return true; // its own name with a suffix: it keeps it
        }
        // The first name's pair came with the chunk, durable; a pair of its own is made
        // durable before its move too.
        const bool ahead = k == 0 && aheadPair >= 0;
        if (ahead) {
            journal.movingPair(aheadPair);
        } else if (!journal.append(from, to, &error) || !journal.commit(&error)) {
            m_ui.inform(BoxKind::Error, journalErrorMessage(error));
            result->stopped = true;
            return false;
        }
        const RenameOutcome r = renameNoReplace(from, to, journal.copyNamed());
        if (r.ok()) {
            m_touched.insert(dir);
            result->renamed.append({from, to});
            if (!journal.noteMoved(to, &error)) {
                m_ui.inform(BoxKind::Error, journalErrorMessage(error));
                result->stopped = true;
                return false;
            }
            return true;
        }
        if (!(ahead ? journal.voidPair(aheadPair, &error) : journal.takeBackLast(&error))) {
            // The pair names a move that did not happen: Undo passes over it.
            m_ui.inform(BoxKind::Error, journalErrorMessage(error));
            result->stopped = true;
            return false;
        }
        if (r.status != RenameStatus::NameExists) {
            result->failed.append({from, r.message()});
            return true;
        }
    }
    result->failed.append({from, fileErrorText(EEXIST, dir + base + extension)});
    return true;
}

CleanupRunResult CleanupRun::run()
{
    CleanupRunResult r;
    r.script = m_in.script;
    QStringList files;
    if (!chooseFiles(&files, &r)) {
        return r;
    }
    // A run holds WorkDir until its undo list is complete; the rows alone change nothing.
    std::optional<BatchLock> batch;
    if (m_in.apply) {
        batch.emplace(m_in.workDir, m_in.waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
        if (!batch->held()) {
            m_ui.inform(BoxKind::Error, batch->refusal());
            r.busy = true;
            return r;
        }
    }
    HostLock lock(m_host);
    const WorkFiles workFiles(m_in.workDir);
    JournalWriter journal(workFiles, kCleanupJournal);
    QString error;
    if (m_in.apply && !journal.create(&error)) {
        m_ui.inform(BoxKind::Error, journalErrorMessage(error));
        r.stopped = true;
        return r;
    }
    const auto total = static_cast<int>(files.size());
    struct Pending {
        QString path;
        QString base;
        QString extension;
        qsizetype pair = -1;
    };
    bool stopped = false;
    m_touched.clear();
    for (int first = 0, chunk = 0; first < total && !stopped;
         first = std::min(total, first + int(journalChunk(chunk++)))) {
        // A chunk of files: their clean names, then their pairs, durable, then their moves.
        const int last = std::min(total, first + int(journalChunk(chunk)));
        QList<Pending> pending;
        for (int i = first; i < last; ++i) {
            const QString &path = files[i];
            const QString name = fileNameOf(path);
            const QString extension = cleanupExtension(name);
            const QString sample = cleanupSample(name);
            const CleanNameResult c = cleanNameRefusing(sample, extension, r.script, m_in.options);
            for (int k = 0; k < c.refusals; ++k) {
                m_ui.inform(BoxKind::Error, refusalMessage());
            }
            r.script = c.script;
            if (c.name + extension == name || isRefusedCleanName(c.name, extension)) {
                continue;
            }
            r.rows.append({path, sample, c.name + extension});
            pending.append({path, c.name, extension});
        }
        if (!m_in.apply) {
            m_progress.setFiles(total, last);
            continue;
        }
        for (Pending &p : pending) {
            const QString to = directoryOf(p.path) + p.base + p.extension;
            if (!fitsJournalLine(p.path) || !fitsJournalLine(to) || to == p.path) {
                continue; // renameFile names it, or it keeps its name
            }
            if (!journal.append(p.path, to, &error)) {
                m_ui.inform(BoxKind::Error, journalErrorMessage(error));
                r.stopped = true;
                stopped = true;
                break;
            }
            p.pair = journal.pairCount() - 1;
        }
        if (!stopped && !journal.commit(&error)) {
            m_ui.inform(BoxKind::Error, journalErrorMessage(error));
            r.stopped = true;
            stopped = true;
        }
        for (qsizetype k = 0; k < pending.size() && !stopped; ++k) {
            m_progress.setFiles(total, first + int(k) + 1);
            m_progress.processPendingEvents();
            const Pending &p = pending[k];
            stopped = !renameFile(journal, p.path, p.base, p.extension, &r, p.pair);
        }
        (void)syncDirectories(m_touched); // a directory that cannot be synced holds its moves still
        m_touched.clear();
    }
    if (m_in.apply && !journal.finish(&error)) {
        m_ui.inform(BoxKind::Error, journalErrorMessage(error));
        r.stopped = true;
    }
    if (!r.failed.isEmpty()) {
        m_ui.inform(BoxKind::Warning, listMessage(failedMessage(), r.failed));
    }
    return r;
}

QString CleanupRun::refusalMessage()
{
    return Texts::tr("Sorry, you´re not allowed to eliminate the whole filename!");
}

QString CleanupRun::notMp3Question(int count)
{
    return QString::number(count) +
           (count == 1 ? Texts::tr(" file is not a mp3-file!\n\nShould ZOV only cleanup your "
                                   "mp3-files?")
                       : Texts::tr(" files are not mp3-files!\n\nShould ZOV only cleanup your "
                                   "mp3-files?"));
}

QString CleanupRun::failedMessage()
{
    return Texts::tr("These files could not be renamed and keep their names:\n\n");
}

QString CleanupRun::journalErrorMessage(const QString &error)
{
    return Texts::tr("The cleanup ends here: its undo list could not be written.\n\n") + error;
}

QString CleanupRun::lineBreakError()
{
    return Texts::tr("The name holds a line break or another control character, which the "
                     "undo list cannot hold.");
}

QString CleanupRun::undoFailedMessage()
{
    return Texts::tr("These files could not get their former names back:\n\n");
}

QString CleanupRun::undoLeftMessage()
{
    return Texts::tr("These files keep their names: the last cleanup did not give them these "
                     "names:\n\n");
}

QString CleanupRun::undoDamagedMessage(const QString &workDir)
{
    return Texts::tr("The cleanup's undo list cannot be read; nothing was moved and it is "
                     "kept:\n\n") +
           workFilePath(workDir, workfile::kCleanupUndoOld);
}

bool cleanupUndoAvailable(const QString &workDir)
{
    return !readJournal(WorkFiles(workDir), kCleanupJournal).pairs.isEmpty();
}

namespace {

// Moves the journal's files back, newest first; a move that fails is named and the others go
// on. A pair whose move never happened is passed over (pairUndo), and so is one whose file
// is not the one the cleanup renamed: that one is named.
void moveBack(const Journal &journal, Progress &progress, CleanupUndoResult *result,
              QList<JournalPair> *kept)
{
    const auto total = static_cast<int>(journal.pairs.size());
    for (int i = total - 1; i >= 0; --i) {
        progress.setFiles(total, total - i);
        progress.processPendingEvents();
        const JournalPair &p = journal.pairs[i];
        const PairUndo undo = pairUndo(journal, p, i == total - 1);
        if (undo == PairUndo::NotMovedBy) {
            result->left.append({p.newPath, p.oldPath});
        }
        if (undo == PairUndo::PassOver || undo == PairUndo::NotMovedBy) {
            continue;
        }
        // A file that is gone from both names fails below, named, and kept for a later Undo.
        const RenameOutcome r = renameNoReplace(p.newPath, p.oldPath);
        if (r.ok()) {
            result->restored.append({p.newPath, p.oldPath});
        } else {
            result->failed.append({p.newPath, r.message()});
            kept->prepend(p);
        }
    }
}

} // namespace

CleanupUndoResult undoCleanup(const QString &workDir, Interaction &interaction, Progress &progress,
                              Host &host, bool waitForBatch)
{
    CleanupUndoResult result;
    const BatchLock batch(workDir, waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
    if (!batch.held()) {
        interaction.inform(BoxKind::Error, batch.refusal());
        result.busy = true;
        return result;
    }
    const WorkFiles files(workDir);
    const Journal journal = readJournal(files, kCleanupJournal);
    if (journal.state == Journal::State::Damaged) {
        interaction.inform(BoxKind::Error, CleanupRun::undoDamagedMessage(workDir));
        return result;
    }
    if (journal.pairs.isEmpty()) {
        return result;
    }
    result.ran = true;
    HostLock lock(host);
    QList<JournalPair> kept;
    moveBack(journal, progress, &result, &kept);
    // What could not move back stays in the list, so that a later Undo can try again.
    QStringList oldPaths;
    QStringList newPaths;
    for (const JournalPair &p : std::as_const(kept)) {
        oldPaths << p.oldPath;
        newPaths << p.newPath;
    }
    QString error;
    // The identities of the pairs kept go with them, written first: until the paths follow, a
    // crash leaves identities that fit no pair, and no file moves by them.
    const bool identities = !kept.isEmpty() && journal.identitiesRecorded;
    const bool written = kept.isEmpty()
                             ? files.remove(workfile::kCleanupUndoNew, &error) &&
                                   files.remove(workfile::kCleanupUndoOld, &error) &&
                                   files.remove(workfile::kCleanupUndoIdentities, &error)
                             : (!identities || files.write(workfile::kCleanupUndoIdentities,
                                                           identityLines(kept), &error)) &&
                                   files.write(workfile::kCleanupUndoNew, newPaths, &error) &&
                                   files.write(workfile::kCleanupUndoOld, oldPaths, &error);
    if (!written) {
        interaction.inform(BoxKind::Error, CleanupRun::journalErrorMessage(error));
    }
    if (!result.failed.isEmpty()) {
        interaction.inform(BoxKind::Warning,
                           listMessage(CleanupRun::undoFailedMessage(), result.failed));
    }
    if (!result.left.isEmpty()) {
        QStringList lines;
        for (const RenamedFile &p : std::as_const(result.left)) {
            lines << p.from + QStringLiteral(" -> ") + p.to;
        }
        interaction.inform(BoxKind::Warning,
                           CleanupRun::undoLeftMessage() + lines.join(QLatin1Char('\n')));
    }
    return result;
}

} // namespace zov
