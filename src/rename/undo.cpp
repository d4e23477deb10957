#include "rename/undo.h"

#include "platform/batchlock.h"
#include "platform/fileops.h"
#include "platform/playerplaylist.h"
#include "rename/journal.h"
#include "rename/workfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <queue>
#include <utility>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Undo)
};

QString parentOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// The roots of the mounted file systems, read once for an Undo.
QSet<QString> mountRoots()
{
    QSet<QString> roots{QStringLiteral("/")};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        roots.insert(QDir::cleanPath(volume.rootPath()));
    }
    return roots;
}

// Removes the directories the moves left empty, deepest first, and their parents while they
// are empty, up to the root of their file system (the first mount root on the way up).
void removeEmptyDirectories(const QStringList &dirs, const QSet<QString> &roots)
{
    const auto depth = [](const QString &d) { return d.count(QLatin1Char('/')); };
    std::priority_queue<std::pair<qsizetype, QString>> queue;
    QSet<QString> seen;
    const auto add = [&](const QString &d) {
        if (!d.isEmpty() && !roots.contains(d) && !seen.contains(d)) {
            seen.insert(d);
            queue.emplace(depth(d), d);
        }
    };
    for (const QString &d : dirs) {
        add(d);
    }
    while (!queue.empty()) {
        const QString d = queue.top().second;
        queue.pop();
        // Removed, or never made (a run that ended before it got there): the parent may be
        // empty now.
        if (QDir().rmdir(d) || !QFileInfo::exists(d)) {
            add(parentOf(d));
        }
    }
}

// For each pair, the pair before it that brought its file to its old path (-1: none): the
// moves of one file, a structure break and then its build, are a chain.
std::vector<qsizetype> earlierMoves(const Journal &journal)
{
    QHash<QString, qsizetype> lastTo;
    std::vector<qsizetype> earlier(size_t(journal.pairs.size()), -1);
    for (qsizetype j = 0; j < journal.pairs.size(); ++j) {
        if (const auto it = lastTo.constFind(journal.pairs[j].oldPath); it != lastTo.cend()) {
            earlier[size_t(j)] = *it;
        }
        lastTo.insert(journal.pairs[j].newPath, j);
    }
    return earlier;
}

// The file of pair `j` is at the old path of the pair or of one before it in its chain: an
// Undo that was cut short moved it back that far already. Only a journal that knows the file
// tells it.
bool movedBackAlready(const Journal &journal, const std::vector<qsizetype> &earlier, qsizetype j)
{
    const std::optional<FileIdentity> &id = journal.pairs[j].identity;
    if (!id) {
        return false;
    }
    for (qsizetype k = j; k >= 0; k = earlier[size_t(k)]) {
        if (fileIdentity(journal.pairs[k].oldPath) == id) {
            return true;
        }
    }
    return false;
}

// A cut tail whose file is no longer at its path because an Undo cut short put the tail back
// and moved the file on: nothing is left to do for it.
bool tailTakenBackAlready(const Journal &journal, const std::vector<qsizetype> &earlier,
                          const TailChange &change)
{
    if (change.kind != TailChange::Kind::Cut || fileIdentity(change.path)) {
        return false;
    }
    for (qsizetype j = std::min(change.afterPairs, journal.pairs.size()) - 1; j >= 0; --j) {
        if (journal.pairs[j].newPath == change.path) {
            return movedBackAlready(journal, earlier, j);
        }
    }
    return false;
}

} // namespace

QString UndoRun::lastSessionQuestion()
{
    return Texts::tr("This UNDO-information are from last session!\n\nAre you sure to proceed?");
}

QString UndoRun::notMovedBackMessage(const QStringList &paths)
{
    return Texts::tr("These files could not be moved back and stay where they are:\n\n") +
           paths.join(QLatin1Char('\n'));
}

QString UndoRun::leftMessage(const QList<RenamedFile> &pairs)
{
    QStringList lines;
    for (const RenamedFile &p : pairs) {
        lines << p.from + QStringLiteral(" -> ") + p.to;
    }
    return Texts::tr("These files were not moved back: the last batch did not move them where "
                     "they are now, so they stay there:\n\n") +
           lines.join(QLatin1Char('\n'));
}

QString UndoRun::damagedMessage()
{
    return Texts::tr("The UNDO-information is damaged (its two files do not match).\n\nNo file "
                     "was moved; the information is kept.");
}

UndoRun::UndoRun(QString workDir, RenameSession &session, Interaction &interaction,
                 Progress &progress, Host &host, Player &player, PlayerPlaylist *playlist)
    : m_workDir(std::move(workDir)), m_session(session), m_ui(interaction), m_progress(progress),
      m_host(host), m_player(player), m_playlist(playlist)
{
}

bool UndoRun::moveBack(const Journal &journal, const std::vector<qsizetype> &earlier,
                       qsizetype index, PlayerRelease &release, UndoResult &result,
                       QHash<QString, qsizetype> &restoredTo)
{
    const JournalPair &p = journal.pairs[index];
    switch (pairUndo(journal, p, index == journal.pairs.size() - 1)) {
    case PairUndo::PassOver:
        return true;
    case PairUndo::Missing:
        // A file that moved twice and that an Undo cut short moved back past this pair.
        if (!movedBackAlready(journal, earlier, index)) {
            result.failed << p.newPath;
        }
        return true;
    case PairUndo::NotMovedBy:
        result.left.append({p.newPath, p.oldPath});
        return false;
    case PairUndo::MoveBack:
        break;
    }
    setAttributesNormal(p.newPath); // a rename shows what this did not mend
    // The directories made for the way back go again when the move fails.
    QStringList made;
    for (QString d = parentOf(p.oldPath); !d.isEmpty() && !QFileInfo::exists(d); d = parentOf(d)) {
        made.prepend(d);
    }
    if (!QDir().mkpath(parentOf(p.oldPath)) || !release.rename(p.newPath, p.oldPath).ok()) {
        for (qsizetype i = made.size() - 1; i >= 0; --i) {
            (void)QDir().rmdir(made[i]);
        }
        result.failed << p.newPath;
        return true;
    }
    // A file that moved twice (through a temporary name) is one file moved back.
    if (const auto it = restoredTo.find(p.newPath); it != restoredTo.end()) {
        const qsizetype at = *it;
        restoredTo.erase(it);
        result.restored[at].to = p.oldPath;
        restoredTo.insert(p.oldPath, at);
    } else {
        restoredTo.insert(p.oldPath, result.restored.size());
        result.restored.append({p.newPath, p.oldPath});
    }
    return true;
}

bool UndoRun::begin()
{
    if (!m_session.undoEnabled) {
        return false;
    }
    m_host.lockCommands(false);
    if (!m_session.journalFromThisSession && m_ui.ask(BoxKind::Information, lastSessionQuestion(),
                                                      {Button::Ok, Button::Cancel}) != Button::Ok) {
        m_host.unlockCommands();
        return false;
    }
    if (!m_session.undoDirectory.isEmpty()) {
        m_host.showDirectory(m_session.undoDirectory);
    }
    m_session.journalFromThisSession = true;
    return true;
}

UndoResult UndoRun::run()
{
    UndoResult result;
    if (!m_session.undoEnabled) {
        return result;
    }
    // Held from the question on: the journal is read and removed by this batch alone.
    const BatchLock lock(m_workDir, m_waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
    if (!lock.held()) {
        m_ui.inform(BoxKind::Error, lock.refusal());
        result.busy = true;
        return result;
    }
    if (!begin()) {
        return result;
    }
    result.ran = true;
    const WorkFiles files(m_workDir);
    const Journal journal = readJournal(files);
    if (journal.state == Journal::State::Damaged) {
        result.damaged = true;
        m_ui.inform(BoxKind::Error, damagedMessage());
        m_host.unlockCommands();
        return result;
    }

    PlayerRelease release(m_player, m_playlist, m_ui);
    release.begin();
    m_host.setFileListEnabled(false);
    QHash<QString, qsizetype> restoredTo; // where each restored file is now
    QSet<qsizetype> left;                 // the pairs moveBack left alone
    const qsizetype n = journal.pairs.size();
    m_progress.setFiles(int(n), 0);
    // Newest move first: a file that moved twice, or into a name another file left, goes back
    // in the order it came.
    // Tail changes are taken back between the moves they came between.
    const std::vector<qsizetype> earlier = earlierMoves(journal);
    qsizetype t = journal.tails.size() - 1;
    const auto undoTailsAfter = [&](qsizetype pairs) {
        for (; t >= 0 && journal.tails[t].afterPairs >= pairs; --t) {
            if (!tailTakenBackAlready(journal, earlier, journal.tails[t]) &&
                !undoTailChange(journal.tails[t])) {
                result.failed << journal.tails[t].path;
            }
        }
    };
    for (qsizetype i = n - 1; i >= 0; --i) {
        m_progress.processPendingEvents();
        m_progress.setFiles(int(n), int(n - i));
        undoTailsAfter(i + 1);
        if (!moveBack(journal, earlier, i, release, result, restoredTo)) {
            left.insert(i);
        }
    }
    undoTailsAfter(0);
    m_progress.setFiles(0, 0);

    // The directories the batch moved files into, not those of the files it leaves alone.
    QStringList moved;
    for (qsizetype i = 0; i < n; ++i) {
        if (!left.contains(i)) {
            moved << parentOf(journal.pairs[i].newPath);
        }
    }
    removeEmptyDirectories(moved, mountRoots());

    m_host.setFileListEnabled(true);
    m_session.undoEnabled = false;
    for (const char *name : {workfile::kUndoOld, workfile::kUndoNew, workfile::kTailChanges,
                             workfile::kUndoIdentities}) {
        if (QString error; !files.remove(name, &error)) {
            m_ui.inform(BoxKind::Error, RenameRun::notRemovedMessage(error));
        }
    }
    release.resume();
    m_host.refreshLists();
    m_host.unlockCommands();
    if (!result.failed.isEmpty()) {
        m_ui.inform(BoxKind::Warning, notMovedBackMessage(result.failed));
    }
    if (!result.left.isEmpty()) {
        m_ui.inform(BoxKind::Warning, leftMessage(result.left));
    }
    return result;
}

} // namespace zov
