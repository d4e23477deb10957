#include "rename/renamerun.h"

#include "platform/batchlock.h"
#include "platform/fileops.h"
#include "platform/playerplaylist.h"
#include "rename/journal.h"
#include "rename/namecomposer.h"
#include "rename/workfiles.h"
#include "tag/readahead.h"
#include "tag/tagreader.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(RenameRun)
};

constexpr int kMaxCollisionSuffix = 9999;
const QString &kMark = kRenameMark;
const QString &kExtension = kRenameExtension;

} // namespace

QString RenameRun::notRenamedMessage(int count)
{
    return QString::number(count) +
           Texts::tr(" files are not renamed !\n\nID3-Tag contents are missing.\nFiles are stored "
                     "with old name and prefix \" ! \"");
}

RenameRun::RenameRun(RenameInputs inputs, RenameSession &session, Interaction &interaction,
                     Progress &progress, Host &host, Player &player, PlayerPlaylist *playlist,
                     StructureStep *structure)
    : m_in(std::move(inputs)), m_session(session), m_ui(interaction), m_progress(progress),
      m_host(host), m_player(player), m_playlist(playlist), m_structure(structure)
{
    m_in.directory = withSlash(QDir::cleanPath(m_in.directory));
}

QString RenameRun::workFileErrorMessage(const QString &error)
{
    return Texts::tr("The rename run ends here: a work file could not be written.\n\n") + error;
}

QString RenameRun::unreadableMessage(const QStringList &directories)
{
    return Texts::tr("These directories could not be read; their files are left out:\n\n") +
           directories.join(QLatin1Char('\n'));
}

QString RenameRun::failedMessage(const QStringList &kept, const QStringList &temporary)
{
    QString text;
    if (!kept.isEmpty()) {
        text = Texts::tr("These files could not be renamed and keep their names:\n\n") +
               kept.join(QLatin1Char('\n'));
    }
    if (!temporary.isEmpty()) {
        text += (text.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                Texts::tr("These files are left under a temporary name; Undo gives them their "
                          "old names:\n\n") +
                temporary.join(QLatin1Char('\n'));
    }
    return text;
}

QString RenameRun::notRemovedMessage(const QString &error)
{
    return Texts::tr("A work file could not be removed:\n\n") + error;
}

void RenameRun::endWithError(const QString &message)
{
    m_ui.inform(BoxKind::Error, message);
    m_lastError = message;
    m_aborted = true;
}

void RenameRun::removeWorkFile(const char *name)
{
    if (QString error; !m_files->remove(name, &error)) {
        m_ui.inform(BoxKind::Error, notRemovedMessage(error));
    }
}

bool RenameRun::collectFiles(QStringList *files, int *directories)
{
    WorkFiles &wf = *m_files;
    QString error;
    const RenameFileList list =
        listRenameFiles(m_in.directory, m_in.selection, m_in.includeSubdirectories);
    if (!wf.write(workfile::kDirectories, list.directories, &error)) {
        endWithError(workFileErrorMessage(error));
        return false;
    }
    *files = list.files;
    *directories = list.directoryCount;
    m_result.undecodable = list.undecodable;
    if (!list.unreadable.isEmpty()) {
        m_ui.inform(BoxKind::Warning, unreadableMessage(list.unreadable));
    }
    if (m_in.fromPreview && wf.exists(workfile::kApprovedInPreview)) {
        *files = wf.read(workfile::kApprovedInPreview, nullptr, &error);
        *directories = 1;
        if (!error.isEmpty()) {
            endWithError(workFileErrorMessage(error));
            return false;
        }
    }
    // A list approved in an earlier preview serves only the run started from it.
    removeWorkFile(workfile::kApprovedInPreview);

    *files = journalablePaths(*files, &m_result.failed);
    for (const QString &f : std::as_const(*files)) {
        setAttributesNormal(f); // the files this run renames; a rename shows what it did not mend
    }
    if (!wf.write(workfile::kFiles, *files, &error)) {
        endWithError(workFileErrorMessage(error));
        return false;
    }
    return true;
}

RenameOutcome RenameRun::journaledRename(const QString &from, const QString &to,
                                         bool mayReleasePlayer)
{
    QString error;
    // A pair of its own is durable before its move, as a chunk's are.
    if (!m_journal->append(from, to, &error) || !m_journal->commit(&error)) {
        endWithError(workFileErrorMessage(error));
        return {RenameStatus::Failed, 0};
    }
    const RenameOutcome r = m_release->rename(from, to, mayReleasePlayer, m_journal->copyNamed());
    if (r.ok()) {
        m_touched.insert(directoryOf(from));
        m_touched.insert(directoryOf(to));
    }
    if (!r.ok() && !m_journal->takeBackLast(&error)) {
        // The journal names a move that did not happen: Undo passes over such a pair.
        endWithError(workFileErrorMessage(error));
    }
    if (r.ok() && !m_journal->noteMoved(to, &error)) {
        // Undo leaves the file where it is now, and names it.
        endWithError(workFileErrorMessage(error));
    }
    return r;
}

RenameRun::MoveResult RenameRun::moveFile(const QString &from, const QString &directory,
                                          const QString &base, const QString &extension,
                                          bool mayReleasePlayer, QString *to, qsizetype aheadPair)
{
    for (int k = 1; k <= kMaxCollisionSuffix && !m_aborted; ++k) {
        const QString candidate =
            directory + base + (k == 1 ? QString() : QStringLiteral(" (%1)").arg(k)) + extension;
        if (candidate == from) {
            *to = from;
            return MoveResult::AlreadyNamed;
        }
        const RenameOutcome r = k == 1 && aheadPair >= 0
                                    ? aheadRename(from, candidate, aheadPair, mayReleasePlayer)
                                    : journaledRename(from, candidate, mayReleasePlayer);
        if (r.ok()) {
            *to = candidate;
            return MoveResult::Moved;
        }
        if (r.status != RenameStatus::NameExists) {
            break;
        }
    }
    return MoveResult::Failed;
}

RenameRun::MoveResult RenameRun::moveUserDefined(const QString &from, const QString &directory,
                                                 QString *to, const FilePlan &plan)
{
    for (int tries = 0; tries <= kMaxCollisionSuffix && !m_aborted; ++tries) {
        const QString candidate =
            directory + userDefinedName(m_counter, m_in.settings) + kExtension;
        // The chunk journaled the name this file gets when every one before it got its own;
        // when the count went otherwise, that pair is voided and the name has one of its own.
        const bool ahead = tries == 0 && plan.pair >= 0 && candidate == plan.aheadName;
        if (tries == 0 && plan.pair >= 0 && !ahead) {
            if (QString error; !m_journal->voidPair(plan.pair, &error)) {
                endWithError(workFileErrorMessage(error));
                return MoveResult::Failed;
            }
        }
        if (candidate == from) {
            ++m_counter;
            *to = from;
            return MoveResult::AlreadyNamed;
        }
        const RenameOutcome r = ahead ? aheadRename(from, candidate, plan.pair, true)
                                      : journaledRename(from, candidate, true);
        if (r.ok()) {
            ++m_counter;
            *to = candidate;
            return MoveResult::Moved;
        }
        if (r.status != RenameStatus::NameExists) {
            break;
        }
        ++m_counter; // the name is taken: this and later files go on from the next number
    }
    return MoveResult::Failed;
}

bool RenameRun::makeTemporaryNames(QStringList &files)
{
    QStringList temporary;
    const auto base = [](qsizetype i) { return QString::number(i + 1) + QStringLiteral("~_$$_~"); };
    QString error;
    for (qsizetype first = 0, chunk = 0; first < files.size() && !m_aborted; ++chunk) {
        // A chunk of temporary names, journaled and durable before its moves.
        const qsizetype last = std::min<qsizetype>(files.size(), first + journalChunk(chunk));
        std::vector<qsizetype> pairOf(size_t(last - first), -1);
        for (qsizetype i = first; i < last && !m_aborted; ++i) {
            const QString to = directoryOf(files[i]) + base(i) + kExtension;
            if (to == files[i]) {
                continue;
            }
            if (!m_journal->append(files[i], to, &error)) {
                endWithError(workFileErrorMessage(error));
                return false;
            }
            pairOf[size_t(i - first)] = m_journal->pairCount() - 1;
        }
        if (!m_journal->commit(&error)) {
            endWithError(workFileErrorMessage(error));
            return false;
        }
        for (qsizetype i = first; i < last && !m_aborted; ++i) {
            QString to;
            if (moveFile(files[i], directoryOf(files[i]), base(i), kExtension, true, &to,
                         pairOf[size_t(i - first)]) != MoveResult::Failed) {
                files[i] = to;
            }
            temporary << files[i];
        }
        syncTouchedDirectories();
        first = last;
    }
    if (!m_aborted && (!m_files->write(workfile::kTemporaryNames, temporary, &error) ||
                       !m_files->rename(workfile::kTemporaryNames, workfile::kFiles, &error))) {
        endWithError(workFileErrorMessage(error));
    }
    return !m_aborted;
}

RenameRun::MoveResult RenameRun::moveOne(const QString &path, const FilePlan &plan,
                                         bool counterNames, QString *to)
{
    const RenameSettings &s = m_in.settings;
    const QString directory = directoryOf(path);
    const QString name = fileNameOf(path);
    if (plan.name.alreadyNamed) {
        return MoveResult::AlreadyNamed;
    }
    if (counterNames) {
        return moveUserDefined(path, directory, to, plan);
    }
    if (s.userDefined) {
        return moveFile(path, directory, userDefinedName(0, s), kExtension, true, to, plan.pair);
    }
    if (plan.name.base) {
        return moveFile(path, directory, *plan.name.base, kExtension, true, to, plan.pair);
    }
    // Not composable: the mark, and no player involved.
    const QString unmarked = name.startsWith(kMark) ? name.mid(kMark.size()) : name;
    return moveFile(path, directory, kMark + unmarked.chopped(4), name.right(4), false, to,
                    plan.pair);
}

std::optional<QString> RenameRun::firstName(const QString &path, const FilePlan &plan) const
{
    const RenameSettings &s = m_in.settings;
    const QString directory = directoryOf(path);
    const QString name = fileNameOf(path);
    if (plan.name.alreadyNamed) {
        return std::nullopt;
    }
    if (s.userDefined) {
        return directory + userDefinedName(0, s) + kExtension;
    }
    if (plan.name.base) {
        return directory + *plan.name.base + kExtension;
    }
    const QString unmarked = name.startsWith(kMark) ? name.mid(kMark.size()) : name;
    return directory + kMark + unmarked.chopped(4) + name.right(4);
}

void RenameRun::journalAhead(const QStringList &paths, qsizetype first, QList<FilePlan> &plans,
                             bool counterNames)
{
    QString error;
    int counter = m_counter; // the count as it goes when every file gets its name
    for (qsizetype k = 0; k < plans.size() && !m_aborted; ++k) {
        const QString &path = paths[first + k];
        const std::optional<QString> to =
            counterNames
                ? std::optional<QString>(directoryOf(path) +
                                         userDefinedName(counter++, m_in.settings) + kExtension)
                : firstName(path, plans[k]);
        if (!to || *to == path) {
            continue;
        }
        plans[k].aheadName = *to;
        if (!m_journal->append(path, *to, &error)) {
            endWithError(workFileErrorMessage(error));
            return;
        }
        plans[k].pair = m_journal->pairCount() - 1;
    }
    if (!m_aborted && !m_journal->commit(&error)) {
        endWithError(workFileErrorMessage(error));
    }
}

RenameOutcome RenameRun::aheadRename(const QString &from, const QString &to, qsizetype pair,
                                     bool mayReleasePlayer)
{
    QString error;
    m_journal->movingPair(pair);
    const RenameOutcome r = m_release->rename(from, to, mayReleasePlayer, m_journal->copyNamed());
    if (!r.ok() && !m_journal->voidPair(pair, &error)) {
        // The pair names a move that did not happen: Undo passes over it.
        endWithError(workFileErrorMessage(error));
    }
    if (r.ok()) {
        m_touched.insert(directoryOf(from));
        m_touched.insert(directoryOf(to));
        if (!m_journal->noteMoved(to, &error)) {
            endWithError(workFileErrorMessage(error));
        }
    }
    return r;
}

void RenameRun::syncTouchedDirectories()
{
    (void)syncDirectories(m_touched); // a directory that cannot be synced holds its moves still
    m_touched.clear();
}

void RenameRun::noteFailure(const QString &path, const QString &original)
{
    if (path == original) {
        if (!m_aborted) { // else the move was not tried: the error said why the run ended
            m_result.failed.append(original);
        }
        return;
    }
    // Stuck under its temporary name: back to the name it had, or else say where it is.
    QString back;
    if (moveFile(path, directoryOf(original), fileNameOf(original).chopped(4), original.right(4),
                 true, &back) == MoveResult::Moved) {
        m_result.failed.append(back);
        return;
    }
    m_result.failed.append(path);
    m_leftTemporary.append(path);
}

RenameRun::FilePlan RenameRun::planFile(qsizetype i, const QString &path, TagReadAhead &reads)
{
    TagInfo tag = m_in.settings.userDefined ? TagInfo() : reads.take(i, m_ui);
    FilePlan plan;
    plan.name = planName(tag, path, m_in.settings);
    return plan;
}

void RenameRun::processFile(const QString &path, const QString &original, const FilePlan &plan,
                            bool counterNames)
{
    if (plan.name.marked) {
        ++m_result.notRenamedCount;
    }
    QString to;
    const MoveResult moved = moveOne(path, plan, counterNames, &to);
    if (moved == MoveResult::Moved) {
        m_result.renamed.append({original, to});
    } else if (moved == MoveResult::Failed) {
        noteFailure(path, original);
    }
}

void RenameRun::renameAll(QStringList paths, int directories, bool structureMode)
{
    const RenameSettings &s = m_in.settings;
    const QStringList originals = paths;
    m_progress.setFiles(int(paths.size()), 0);
    m_progress.setDirectories(directories, 0);
    m_release->begin();
    if (QString error;
        !(structureMode ? m_journal->openForAppending(&error) : m_journal->create(&error))) {
        endWithError(workFileErrorMessage(error));
    }
    const bool counterNames = s.userDefined && !s.keepNumbers;
    if (!m_aborted && counterNames) {
        makeTemporaryNames(paths);
    }

    const ByteReplacement replacement(s.replacementChars);
    TagReadOptions options;
    options.replacement = &replacement;
    TagReadAhead reads(paths, options);
    QString previousDirectory;
    int directoryPosition = 0;
    qsizetype i = 0;
    for (qsizetype chunk = 0; i < paths.size() && !m_aborted; ++chunk) {
        // A chunk of files: their first names are journaled, durable, before their moves (the
        // moves of user-defined counter names, and names tried after a taken one, have pairs
        // of their own).
        const qsizetype first = i;
        const qsizetype last = std::min<qsizetype>(paths.size(), first + journalChunk(chunk));
        QList<FilePlan> plans;
        for (qsizetype k = first; k < last; ++k) {
            plans.append(planFile(k, paths[k], reads));
        }
        journalAhead(paths, first, plans, counterNames);
        for (; i < last && !m_aborted; ++i) {
            m_progress.processPendingEvents();
            if (const QString directory = directoryOf(paths[i]); directory != previousDirectory) {
                previousDirectory = directory;
                m_progress.setDirectories(directories, ++directoryPosition);
            }
            processFile(paths[i], originals[i], plans[i - first], counterNames);
            m_progress.setFiles(int(paths.size()), int(i) + 1);
        }
        syncTouchedDirectories();
    }
    // The run ended early: what it left under a temporary name the journal takes back.
    for (; i < paths.size(); ++i) {
        if (paths[i] != originals[i]) {
            m_result.failed.append(paths[i]);
            m_leftTemporary.append(paths[i]);
        }
    }
}

void RenameRun::finishRun()
{
    m_progress.setFiles(0, 0);
    m_progress.setDirectories(0, 0);
    syncTouchedDirectories();
    // A journal that could not be synced ended the run already, with this very message.
    if (QString error;
        !m_journal->finish(&error) && !(m_aborted && m_lastError == workFileErrorMessage(error))) {
        endWithError(workFileErrorMessage(error));
    }
    m_release->resume();
    if (!m_aborted && m_result.notRenamedCount > 0) {
        m_ui.inform(BoxKind::Warning, notRenamedMessage(m_result.notRenamedCount));
    }
    if (!m_result.failed.isEmpty()) {
        QStringList kept = m_result.failed;
        for (const QString &t : std::as_const(m_leftTemporary)) {
            kept.removeOne(t);
        }
        m_ui.inform(BoxKind::Warning, failedMessage(kept, m_leftTemporary));
    }
    removeWorkFile(workfile::kDirectories);
    removeWorkFile(workfile::kFiles);
    m_host.unlockCommands();
    m_session.undoEnabled = true;
    m_host.refreshLists();
}

RenameRunResult RenameRun::run()
{
    // A run holds WorkDir from its structure step to its last rename.
    const BatchLock lock(m_in.workDir,
                         m_in.waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
    if (!lock.held()) {
        m_ui.inform(BoxKind::Error, lock.refusal());
        m_result = {};
        m_result.busy = true;
        return m_result;
    }
    WorkFiles files(m_in.workDir);
    JournalWriter journal(files);
    PlayerRelease release(m_player, m_playlist, m_ui);
    m_files = &files;
    m_journal = &journal;
    m_release = &release;
    m_result = {};
    m_leftTemporary.clear();
    m_touched.clear();
    m_lastError.clear();
    m_aborted = false;
    m_counter = 1;

    bool structureMode = false;
    const bool cancelled = (m_in.create || m_in.reorganize) && m_structure &&
                           !m_structure->run(m_in.reorganize);
    if (!cancelled) {
        structureMode = (m_in.create || m_in.reorganize) && m_structure;
        m_session.journalFromThisSession = true;
        m_session.undoDirectory = m_in.directory;
        m_progress.setStatus(Texts::tr("renaming files"));
        m_host.lockCommands(structureMode);
        QStringList paths;
        int directories = 0;
        if (collectFiles(&paths, &directories)) {
            renameAll(paths, directories, structureMode);
        }
        finishRun();
        m_result.completed = !m_aborted;
    }
    m_files = nullptr;
    m_journal = nullptr;
    m_release = nullptr;
    return m_result;
}

} // namespace zov
