#include "rename/renamerun.h"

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

QString directoryOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString withSlash(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// A name built from outside text is used only when it is a plain name of this directory.
bool isUsableName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return false;
    }
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20) {
            return false;
        }
    }
    return true;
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

// Paths that a line of a work file cannot hold.
bool fitsOneLine(const QString &path)
{
    return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

// The sorted MP3 files (or subdirectories) of one directory.
QStringList entriesOf(const QString &dir, bool directories)
{
    QStringList names;
    (void)listSortedEntries(dir, directories ? EntryKind::Subdirectories : EntryKind::Mp3Files,
                            &names);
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

void RenameRun::endWithError(const QString &message)
{
    m_ui.inform(BoxKind::Error, message);
    m_aborted = true;
}

bool RenameRun::collectFiles(QStringList *files, int *directories)
{
    WorkFiles &wf = *m_files;
    QString error;
    QStringList dirs{m_in.directory};
    if (m_in.includeSubdirectories && m_in.selection.isEmpty()) {
        // Level by level: the start directory, its subdirectories, theirs, ...
        QStringList level{m_in.directory};
        while (!level.isEmpty()) {
            QStringList next;
            for (const QString &d : level) {
                for (const QString &sub : entriesOf(d, true)) {
                    next << d + sub + QLatin1Char('/');
                }
            }
            dirs += next;
            level = next;
        }
    }
    if (!wf.write(workfile::kDirectories, dirs, &error)) {
        endWithError(error);
        return false;
    }

    files->clear();
    *directories = 0;
    if (!m_in.selection.isEmpty()) {
        for (const QString &name : m_in.selection) {
            const QString path = QDir::isAbsolutePath(name) ? name : m_in.directory + name;
            setAttributesNormal(path);
            *files << path;
        }
        *directories = 1;
    } else {
        for (const QString &d : dirs) {
            bool any = false;
            for (const QString &name : entriesOf(d, false)) {
                const QString path = d + name;
                if (setAttributesNormalAndGetSize(path) > 144) {
                    *files << path;
                    any = true;
                }
            }
            *directories += any ? 1 : 0;
        }
    }
    if (m_in.fromPreview && wf.exists(workfile::kApprovedInPreview)) {
        *files = wf.read(workfile::kApprovedInPreview);
        *directories = 1;
    }
    // A list approved in an earlier preview serves only the run started from it.
    wf.remove(workfile::kApprovedInPreview);

    QStringList usable;
    for (const QString &f : *files) {
        if (fitsOneLine(f)) {
            usable << f;
        } else {
            m_result.failed << f;
        }
    }
    *files = usable;
    if (!wf.write(workfile::kFiles, *files, &error)) {
        endWithError(error);
        return false;
    }
    return true;
}

RenameOutcome RenameRun::journaledRename(const QString &from, const QString &to,
                                         bool mayReleasePlayer)
{
    QString error;
    if (!m_journal->append(from, to, &error)) {
        endWithError(error);
        return {RenameStatus::Failed, 0};
    }
    bool released = false;
    if (mayReleasePlayer && !m_playingFile.isEmpty() && from == m_playingFile) {
        // The player holds this file: let it go first, as an "in use" error would demand.
        m_release->release(to);
        m_playingFile.clear();
        released = true;
    }
    RenameOutcome r = renameNoReplace(from, to);
    if (r.status == RenameStatus::AccessDenied && mayReleasePlayer) {
        m_release->release(to);
        released = true;
        r = renameNoReplace(from, to);
    }
    if (!r.ok()) {
        m_journal->takeBackLast();
        if (released) {
            m_release->setResumeAt(from); // it is still there: resume it under its old name
        }
        return r;
    }
    if (m_playlistEntries.remove(from)) {
        m_playlistEntries.insert(to);
        m_playlist->update(from, to);
    }
    return r;
}

RenameRun::MoveResult RenameRun::moveFile(const QString &from, const QString &directory,
                                          const QString &base, const QString &extension,
                                          bool mayReleasePlayer, QString *to)
{
    for (int k = 1; k <= kMaxCollisionSuffix && !m_aborted; ++k) {
        const QString candidate =
            directory + base + (k == 1 ? QString() : QStringLiteral(" (%1)").arg(k)) + extension;
        if (candidate == from) {
            *to = from;
            return MoveResult::AlreadyNamed;
        }
        const RenameOutcome r = journaledRename(from, candidate, mayReleasePlayer);
        if (r.ok()) {
            *to = candidate;
            return MoveResult::Moved;
        }
        if (r.status != RenameStatus::NameExists) {
            break;
        }
        if (m_release->resumeAt() == from) {
            m_release->setResumeAt(candidate); // the next try names it anew
        }
    }
    return MoveResult::Failed;
}

RenameRun::MoveResult RenameRun::moveUserDefined(const QString &from, const QString &directory,
                                                 QString *to)
{
    for (int tries = 0; tries <= kMaxCollisionSuffix && !m_aborted; ++tries) {
        const QString candidate =
            directory + userDefinedName(m_counter, m_in.settings) + kExtension;
        if (candidate == from) {
            ++m_counter;
            *to = from;
            return MoveResult::AlreadyNamed;
        }
        const RenameOutcome r = journaledRename(from, candidate, true);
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
    for (qsizetype i = 0; i < files.size() && !m_aborted; ++i) {
        QString to;
        const QString base = QString::number(i + 1) + QStringLiteral("~_$$_~");
        if (moveFile(files[i], directoryOf(files[i]), base, kExtension, true, &to) !=
            MoveResult::Failed) {
            files[i] = to;
        }
        temporary << files[i];
    }
    QString error;
    if (!m_aborted && (!m_files->write(workfile::kTemporaryNames, temporary, &error) ||
                       !m_files->rename(workfile::kTemporaryNames, workfile::kFiles, &error))) {
        endWithError(error);
    }
    return !m_aborted;
}

PreviewRow RenameRun::previewRow(const QString &path, const QString &newName,
                                 const TagInfo *tag) const
{
    QString info;
    if (tag && !tag->tagPresent) {
        info = QCoreApplication::translate("RenamePreview", "NoID3Tag");
    } else if (tag) {
        info = missingFieldsText(tag->longArtist.isEmpty(), tag->longAlbum.isEmpty(),
                                 tag->longTitle.isEmpty(), m_in.settings.delimiter);
    }
    return {PreviewStatus::Renamed, info, fileNameOf(path), newName, path};
}

RenameRunResult RenameRun::run()
{
    const RenameSettings &s = m_in.settings;
    const bool preview = m_in.preview;
    WorkFiles files(m_in.workDir);
    JournalWriter journal(files);
    PlayerRelease release(m_player, m_playlist);
    m_files = &files;
    m_journal = &journal;
    m_release = &release;
    m_result = {};
    m_aborted = false;
    m_counter = 1;

    // The structure step.
    bool structureMode = false;
    if (!preview && (m_in.create || m_in.reorganize) && m_structure) {
        if (!m_structure->run(m_in.reorganize)) {
            return m_result;
        }
        structureMode = true;
    }

    m_session.journalFromThisSession = true;
    m_session.undoDirectory = m_in.directory;
    m_progress.setStatus(preview ? Texts::tr("calculating preview") : Texts::tr("renaming files"));
    m_host.lockCommands(structureMode);

    QStringList paths;
    int directories = 0;
    if (collectFiles(&paths, &directories)) {
        const QStringList originals = paths;
        m_progress.setFiles(int(paths.size()), 0);
        m_progress.setDirectories(directories, 0);

        QString error;
        if (!preview) {
            if (m_player.isRunning()) {
                m_playingFile = m_player.currentFile();
                if (m_playlist && m_playlist->exists()) {
                    const QStringList entries = m_playlist->entries();
                    m_playlistEntries = QSet<QString>(entries.begin(), entries.end());
                }
            }
            if (!(structureMode ? journal.openForAppending(&error) : journal.create(&error))) {
                endWithError(error);
            }
        }
        const bool counterNames = s.userDefined && !s.keepNumbers;
        if (!preview && !m_aborted && counterNames) {
            makeTemporaryNames(paths);
        }

        const ByteReplacement replacement(s.replacementChars);
        TagReadAhead reads(paths, {&replacement});
        QString previousDirectory;
        int directoryPosition = 0;
        for (qsizetype i = 0; i < paths.size() && !m_aborted; ++i) {
            m_progress.processPendingEvents();
            const QString &path = paths[i];
            const QString directory = directoryOf(path);
            const QString name = fileNameOf(path);
            if (directory != previousDirectory) {
                previousDirectory = directory;
                m_progress.setDirectories(directories, ++directoryPosition);
            }

            std::optional<QString> base;
            TagInfo tag;
            bool alreadyNamed = false;
            if (!s.userDefined) {
                tag = reads.take(i, m_ui);
                cutLongFieldsForRename(tag);
                base = composeRunName(tag, name, s);
                if (base && !isUsableName(*base + kExtension)) {
                    base.reset();
                }
                alreadyNamed = base && carriesCollisionSuffixOf(tag, name, s);
            }
            const bool marked = !s.userDefined && !base;
            const QString unmarked = name.startsWith(kMark) ? name.mid(kMark.size()) : name;
            if (marked) {
                ++m_result.notRenamedCount;
            }

            if (preview) {
                const QString newName = s.userDefined  ? userDefinedName(int(i) + 1, s) + kExtension
                                        : marked       ? kMark + unmarked
                                        : alreadyNamed ? name
                                                       : *base + kExtension;
                m_result.rows.append(previewRow(path, newName, s.userDefined ? nullptr : &tag));
            } else {
                QString to;
                MoveResult moved = MoveResult::Failed;
                if (alreadyNamed) {
                    moved = MoveResult::AlreadyNamed;
                } else if (counterNames) {
                    moved = moveUserDefined(path, directory, &to);
                } else if (s.userDefined) {
                    moved = moveFile(path, directory, userDefinedName(0, s), kExtension, true, &to);
                } else if (base) {
                    moved = moveFile(path, directory, *base, kExtension, true, &to);
                } else {
                    moved = moveFile(path, directory, kMark + unmarked.chopped(4), name.right(4),
                                     false, &to);
                }
                if (moved == MoveResult::Moved) {
                    m_result.renamed.append({originals[i], to});
                } else if (moved == MoveResult::Failed) {
                    if (path != originals[i]) {
                        // Stuck under its temporary name: back to the name it had.
                        QString back;
                        moveFile(path, directoryOf(originals[i]),
                                 fileNameOf(originals[i]).chopped(4), originals[i].right(4), true,
                                 &back);
                    }
                    m_result.failed.append(originals[i]);
                }
            }
            m_progress.setFiles(int(paths.size()), int(i) + 1);
        }
    }

    // The end.
    m_progress.setFiles(0, 0);
    m_progress.setDirectories(0, 0);
    journal.finish();
    release.resume();
    if (!preview && !m_aborted && m_result.notRenamedCount > 0) {
        m_ui.inform(BoxKind::Warning, notRenamedMessage(m_result.notRenamedCount));
    }
    files.remove(workfile::kDirectories);
    if (!preview) {
        files.remove(workfile::kFiles);
    }
    m_host.unlockCommands();
    m_session.undoEnabled = true;
    if (!preview) {
        m_host.refreshLists();
    }
    m_result.completed = !m_aborted;
    m_files = nullptr;
    m_journal = nullptr;
    m_release = nullptr;
    return m_result;
}

} // namespace zov
