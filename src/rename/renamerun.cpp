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
#include <QRegularExpression>

#include <algorithm>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(RenameRun)
};

constexpr int kMaxCollisionSuffix = 9999;
const QString kMark = QStringLiteral("! ");
const QString kExtension = QStringLiteral(".mp3");

// A name built from outside text is used only when it is a plain name of this directory.
bool isUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    return !name.contains(QLatin1Char('/')) && fitsJournalLine(name);
}

// A name that an earlier run gave with a collision suffix, "name (2).mp3": the suffix is no
// track number to keep, and the file is named as this run would name it.
bool carriesCollisionSuffixOf(const TagInfo &tag, const QString &name, const RenameSettings &s)
{
    static const QRegularExpression suffix(QStringLiteral("^(.*) \\(([0-9]+)\\)(\\.mp3)$"));
    const QRegularExpressionMatch m = suffix.match(name);
    if (!m.hasMatch()) {
        return false;
    }
    const std::optional<QString> base = composeRunName(tag, m.captured(1) + m.captured(3), s);
    return base && *base + QStringLiteral(" (") + m.captured(2) + QStringLiteral(").mp3") == name;
}

// The sorted MP3 files (or subdirectories) of one directory; one that cannot be read is
// noted in `unreadable` and gives none.
QStringList entriesOf(const QString &dir, bool directories, QStringList *unreadable)
{
    QStringList names;
    if (!listSortedEntries(dir, directories ? EntryKind::Subdirectories : EntryKind::Mp3Files,
                           &names) &&
        !unreadable->contains(dir)) {
        unreadable->append(dir);
    }
    return names;
}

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

QStringList RenameRun::walk(QStringList *unreadable) const
{
    QStringList dirs{m_in.directory};
    if (m_in.includeSubdirectories && m_in.selection.isEmpty()) {
        // Level by level: the start directory, its subdirectories, theirs, ...
        QStringList level{m_in.directory};
        while (!level.isEmpty()) {
            QStringList next;
            for (const QString &d : level) {
                for (const QString &sub : entriesOf(d, true, unreadable)) {
                    next << d + sub + QLatin1Char('/');
                }
            }
            dirs += next;
            level = next;
        }
    }
    return dirs;
}

QStringList RenameRun::filesOf(const QStringList &dirs, int *directories,
                               QStringList *unreadable) const
{
    QStringList files;
    *directories = 0;
    if (!m_in.selection.isEmpty()) {
        for (const QString &name : m_in.selection) {
            const QString path = QDir::isAbsolutePath(name) ? name : m_in.directory + name;
            if (!m_in.preview) {
                setAttributesNormal(path); // a rename shows what it did not mend
            }
            files << path;
        }
        *directories = 1;
        return files;
    }
    for (const QString &d : dirs) {
        bool any = false;
        for (const QString &name : entriesOf(d, false, unreadable)) {
            const QString path = d + name;
            // A preview changes nothing on disk, not even the attributes.
            if ((m_in.preview ? fileSize(path) : setAttributesNormalAndGetSize(path)) > 144) {
                files << path;
                any = true;
            }
        }
        *directories += any ? 1 : 0;
    }
    return files;
}

bool RenameRun::collectFiles(QStringList *files, int *directories)
{
    WorkFiles &wf = *m_files;
    QString error;
    QStringList unreadable;
    const QStringList dirs = walk(&unreadable);
    if (!wf.write(workfile::kDirectories, dirs, &error)) {
        endWithError(workFileErrorMessage(error));
        return false;
    }
    *files = filesOf(dirs, directories, &unreadable);
    if (!unreadable.isEmpty()) {
        m_ui.inform(BoxKind::Warning, unreadableMessage(unreadable));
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

    QStringList usable;
    for (const QString &f : std::as_const(*files)) {
        if (fitsJournalLine(f)) { // a path a line of a work file holds
            usable << f;
        } else {
            m_result.failed << f;
        }
    }
    *files = usable;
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

PreviewRow RenameRun::previewRow(const QString &path, const QString &newName,
                                 const TagInfo *tag) const
{
    QString info;
    MissingFields missing;
    if (tag && !tag->tagPresent) {
        missing.tag = true;
        info = QCoreApplication::translate("RenamePreview", "NoID3Tag");
    } else if (tag) {
        missing = {false, tag->longArtist.isEmpty(), tag->longAlbum.isEmpty(),
                   tag->longTitle.isEmpty()};
        info = missingFieldsText(missing.artist, missing.album, missing.title,
                                 m_in.settings.delimiter);
    }
    return {PreviewStatus::Renamed, info, missing, fileNameOf(path), newName, path};
}

RenameRun::MoveResult RenameRun::moveOne(const QString &path, const FilePlan &plan,
                                         bool counterNames, QString *to)
{
    const RenameSettings &s = m_in.settings;
    const QString directory = directoryOf(path);
    const QString name = fileNameOf(path);
    if (plan.alreadyNamed) {
        return MoveResult::AlreadyNamed;
    }
    if (counterNames) {
        return moveUserDefined(path, directory, to, plan);
    }
    if (s.userDefined) {
        return moveFile(path, directory, userDefinedName(0, s), kExtension, true, to, plan.pair);
    }
    if (plan.base) {
        return moveFile(path, directory, *plan.base, kExtension, true, to, plan.pair);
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
    if (plan.alreadyNamed) {
        return std::nullopt;
    }
    if (s.userDefined) {
        return directory + userDefinedName(0, s) + kExtension;
    }
    if (plan.base) {
        return directory + *plan.base + kExtension;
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

RenameRun::FilePlan RenameRun::planFile(qsizetype i, const QString &path, TagReadAhead &reads,
                                        TagInfo *tag)
{
    const RenameSettings &s = m_in.settings;
    const QString name = fileNameOf(path);
    FilePlan plan;
    plan.tag = tag;
    *tag = TagInfo();
    if (!s.userDefined) {
        *tag = reads.take(i, m_ui);
        cutLongFieldsForRename(*tag);
        plan.base = composeRunName(*tag, name, s);
        if (plan.base && !isUsableName(*plan.base + kExtension)) {
            plan.base.reset();
        }
        plan.alreadyNamed = plan.base && carriesCollisionSuffixOf(*tag, name, s);
    }
    plan.marked = !s.userDefined && !plan.base;
    return plan;
}

void RenameRun::processFile(qsizetype i, const QString &path, const QString &original,
                            const FilePlan &plan, bool counterNames)
{
    const RenameSettings &s = m_in.settings;
    const QString name = fileNameOf(path);
    const TagInfo &tag = *plan.tag;
    const bool alreadyNamed = plan.alreadyNamed;
    const bool marked = plan.marked;
    if (marked) {
        ++m_result.notRenamedCount;
    }
    if (m_in.preview) {
        const QString unmarked = name.startsWith(kMark) ? name.mid(kMark.size()) : name;
        const QString newName = s.userDefined  ? userDefinedName(int(i) + 1, s) + kExtension
                                : marked       ? kMark + unmarked
                                : alreadyNamed ? name
                                               : *plan.base + kExtension;
        m_result.rows.append(previewRow(path, newName, s.userDefined ? nullptr : &tag));
        return;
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
    if (!m_in.preview) {
        m_release->begin();
        QString error;
        if (!(structureMode ? m_journal->openForAppending(&error) : m_journal->create(&error))) {
            endWithError(workFileErrorMessage(error));
        }
    }
    const bool counterNames = s.userDefined && !s.keepNumbers;
    if (!m_in.preview && !m_aborted && counterNames) {
        makeTemporaryNames(paths);
    }

    const ByteReplacement replacement(s.replacementChars);
    TagReadOptions options;
    options.replacement = &replacement;
    options.keepAttributes = m_in.preview;
    TagReadAhead reads(paths, options);
    QString previousDirectory;
    int directoryPosition = 0;
    qsizetype i = 0;
    std::vector<TagInfo> tags(size_t(std::min<qsizetype>(paths.size(), kJournalChunk)));
    for (qsizetype chunk = 0; i < paths.size() && !m_aborted; ++chunk) {
        // A chunk of files: their first names are journaled, durable, before their moves (the
        // moves of user-defined counter names, and names tried after a taken one, have pairs
        // of their own).
        const qsizetype first = i;
        const qsizetype last = std::min<qsizetype>(paths.size(), first + journalChunk(chunk));
        QList<FilePlan> plans;
        for (qsizetype k = first; k < last; ++k) {
            plans.append(planFile(k, paths[k], reads, &tags[size_t(k - first)]));
        }
        if (!m_in.preview) {
            journalAhead(paths, first, plans, counterNames);
        }
        for (; i < last && !m_aborted; ++i) {
            m_progress.processPendingEvents();
            if (const QString directory = directoryOf(paths[i]); directory != previousDirectory) {
                previousDirectory = directory;
                m_progress.setDirectories(directories, ++directoryPosition);
            }
            processFile(i, paths[i], originals[i], plans[i - first], counterNames);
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
    const bool preview = m_in.preview;
    m_progress.setFiles(0, 0);
    m_progress.setDirectories(0, 0);
    syncTouchedDirectories();
    // A journal that could not be synced ended the run already, with this very message.
    if (QString error;
        !m_journal->finish(&error) && !(m_aborted && m_lastError == workFileErrorMessage(error))) {
        endWithError(workFileErrorMessage(error));
    }
    m_release->resume();
    if (!preview && !m_aborted && m_result.notRenamedCount > 0) {
        m_ui.inform(BoxKind::Warning, notRenamedMessage(m_result.notRenamedCount));
    }
    if (!preview && !m_result.failed.isEmpty()) {
        QStringList kept = m_result.failed;
        for (const QString &t : std::as_const(m_leftTemporary)) {
            kept.removeOne(t);
        }
        m_ui.inform(BoxKind::Warning, failedMessage(kept, m_leftTemporary));
    }
    removeWorkFile(workfile::kDirectories);
    if (!preview) {
        removeWorkFile(workfile::kFiles);
    }
    m_host.unlockCommands();
    m_session.undoEnabled = true;
    if (!preview) {
        m_host.refreshLists();
    }
}

RenameRunResult RenameRun::run()
{
    // A run holds WorkDir from its structure step to its last rename; a preview changes no
    // journal and takes no lock.
    std::optional<BatchLock> lock;
    if (!m_in.preview) {
        lock.emplace(m_in.workDir, m_in.waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
        if (!lock->held()) {
            m_ui.inform(BoxKind::Error, lock->refusal());
            m_result = {};
            m_result.busy = true;
            return m_result;
        }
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
    const bool cancelled = !m_in.preview && (m_in.create || m_in.reorganize) && m_structure &&
                           !m_structure->run(m_in.reorganize);
    if (!cancelled) {
        structureMode = !m_in.preview && (m_in.create || m_in.reorganize) && m_structure;
        m_session.journalFromThisSession = true;
        m_session.undoDirectory = m_in.directory;
        m_progress.setStatus(m_in.preview ? Texts::tr("calculating preview")
                                          : Texts::tr("renaming files"));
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
