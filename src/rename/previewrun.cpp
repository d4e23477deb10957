#include "rename/previewrun.h"

#include "platform/fileops.h"
#include "rename/renamerun.h" // its messages
#include "rename/workfiles.h"
#include "tag/readahead.h"
#include "tag/tagreader.h"

#include <QCoreApplication>
#include <QDir>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(RenameRun)
};

} // namespace

RenamePreviewRun::RenamePreviewRun(RenameInputs inputs, Interaction &interaction,
                                   Progress &progress, Host &host)
    : m_in(std::move(inputs)), m_ui(interaction), m_progress(progress), m_host(host)
{
    m_in.directory = withSlash(QDir::cleanPath(m_in.directory));
}

void RenamePreviewRun::endWithError(const QString &message)
{
    m_ui.inform(BoxKind::Error, message);
    m_aborted = true;
}

bool RenamePreviewRun::collectFiles(QStringList *files, int *directories)
{
    const WorkFiles wf(m_in.workDir);
    QString error;
    RenameFileList list =
        listRenameFiles(m_in.directory, m_in.selection, m_in.includeSubdirectories);
    if (!wf.write(workfile::kDirectories, list.directories, &error)) {
        endWithError(RenameRun::workFileErrorMessage(error));
        return false;
    }
    if (!list.unreadable.isEmpty()) {
        m_ui.inform(BoxKind::Warning, RenameRun::unreadableMessage(list.unreadable));
    }
    m_result.undecodable = list.undecodable;
    // A list approved in an earlier preview serves only the run started from it.
    if (!wf.remove(workfile::kApprovedInPreview, &error)) {
        m_ui.inform(BoxKind::Error, RenameRun::notRemovedMessage(error));
    }
    *files = journalablePaths(list.files, &m_result.failed);
    *directories = list.directoryCount;
    if (!wf.write(workfile::kFiles, *files, &error)) {
        endWithError(RenameRun::workFileErrorMessage(error));
        return false;
    }
    return true;
}

void RenamePreviewRun::computeRows(const QStringList &paths, int directories)
{
    const RenameSettings &s = m_in.settings;
    m_progress.setFiles(int(paths.size()), 0);
    m_progress.setDirectories(directories, 0);
    const ByteReplacement replacement(s.replacementChars);
    TagReadOptions options;
    options.replacement = &replacement;
    options.keepAttributes = true; // a look at the files changes nothing on them
    TagReadAhead reads(paths, options);
    QString previousDirectory;
    int directoryPosition = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        m_progress.processPendingEvents();
        const QString &path = paths[i];
        if (const QString directory = directoryOf(path); directory != previousDirectory) {
            previousDirectory = directory;
            m_progress.setDirectories(directories, ++directoryPosition);
        }
        TagInfo tag;
        if (!s.userDefined) {
            tag = reads.take(i, m_ui);
        }
        const PlannedName plan = planName(tag, path, s);
        if (plan.marked) {
            ++m_result.notRenamedCount;
        }
        m_result.rows.append(previewRowOf(path, previewedName(i, path, plan, s),
                                          s.userDefined ? nullptr : &tag, s.delimiter));
        m_progress.setFiles(int(paths.size()), int(i) + 1);
    }
}

RenameRunResult RenamePreviewRun::run()
{
    m_result = {};
    m_aborted = false;
    m_progress.setStatus(Texts::tr("calculating preview"));
    m_host.lockCommands(false);
    QStringList paths;
    int directories = 0;
    if (collectFiles(&paths, &directories)) {
        computeRows(paths, directories);
    }
    m_progress.setFiles(0, 0);
    m_progress.setDirectories(0, 0);
    if (QString error; !WorkFiles(m_in.workDir).remove(workfile::kDirectories, &error)) {
        m_ui.inform(BoxKind::Error, RenameRun::notRemovedMessage(error));
    }
    m_host.unlockCommands();
    m_result.completed = !m_aborted;
    return m_result;
}

} // namespace zov
