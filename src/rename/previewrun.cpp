#include "rename/previewrun.h"

#include "platform/fileops.h"
#include "platform/textlines.h"
#include "rename/journal.h"   // fitsJournalLine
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

bool RenamePreviewRun::collectFiles(RenameFileList *list)
{
    const WorkFiles wf(m_in.workDir);
    QString error;
    // The sizes come with the reads of the files (their fstat), which run many at a time.
    *list = listRenameFiles(m_in.directory, m_in.selection, m_in.includeSubdirectories,
                            SizeCheck::Later);
    if (!wf.write(workfile::kDirectories, list->directories, &error)) {
        endWithError(RenameRun::workFileErrorMessage(error));
        return false;
    }
    if (!list->unreadable.isEmpty()) {
        m_ui.inform(BoxKind::Warning, RenameRun::unreadableMessage(list->unreadable));
    }
    m_result.undecodable = list->undecodable;
    // A list approved in an earlier preview serves only the run started from it.
    if (!wf.remove(workfile::kApprovedInPreview, &error)) {
        m_ui.inform(BoxKind::Error, RenameRun::notRemovedMessage(error));
    }
    return true;
}

namespace {

// The boxes of one file's read, held until it is known that the file belongs to the run.
class HeldBoxes final : public Interaction {
public:
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override
    {
        m_boxes.append({kind, text, buttons});
        return buttons.first();
    }
    void showTo(Interaction &interaction)
    {
        for (const TagReadAhead::Box &box : std::as_const(m_boxes)) {
            interaction.ask(box.kind, box.text, box.buttons);
        }
        m_boxes.clear();
    }
    void drop() { m_boxes.clear(); }

private:
    QList<TagReadAhead::Box> m_boxes;
};

} // namespace

// Each file is read once: its size (from the reader's fstat) decides whether a walk takes it,
// its tag gives its row. fl.zov is written a line at a time as the files are taken.
bool RenamePreviewRun::computeRows(const RenameFileList &list)
{
    const RenameSettings &s = m_in.settings;
    const QStringList &paths = list.files;
    QString error;
    TextLinesWriter files(WorkFiles(m_in.workDir).path(workfile::kFiles));
    if (!files.open(&error)) {
        endWithError(RenameRun::workFileErrorMessage(error));
        return false;
    }
    m_progress.setFiles(int(paths.size()), 0);
    m_progress.setDirectories(list.directoryCount, 0);
    const ByteReplacement replacement(s.replacementChars);
    TagReadOptions options;
    options.replacement = &replacement;
    options.keepAttributes = true; // a look at the files changes nothing on them
    // A user-defined name needs no tag: the read gives only the size.
    options.presenceOnly = s.userDefined;
    TagReadAhead reads(paths, options);
    HeldBoxes held;
    QString previousDirectory;
    int directoryPosition = 0;
    qsizetype taken = 0;
    m_result.rows.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        m_progress.processPendingEvents();
        const QString &path = paths[i];
        TagInfo tag = reads.take(i, held);
        if (list.sizesToCheck) {
            // A file the reader could not open is measured as the listing would measure it.
            const qint64 size = tag.fileSize >= 0 ? tag.fileSize : fileSize(path);
            if (size <= kSmallestRunFile) {
                held.drop();
                m_progress.setFiles(int(paths.size()), int(i) + 1);
                continue;
            }
        }
        if (!fitsJournalLine(path)) {
            held.drop(); // set aside, as a run sets it aside: its read shows nothing
            m_result.failed.append(path);
            m_progress.setFiles(int(paths.size()), int(i) + 1);
            continue;
        }
        files.append(path);
        if (const QString directory = directoryOf(path); directory != previousDirectory) {
            previousDirectory = directory;
            m_progress.setDirectories(list.directoryCount, ++directoryPosition);
        }
        if (s.userDefined) {
            tag = TagInfo();
        } else {
            held.showTo(m_ui);
        }
        const PlannedName plan = planName(tag, path, s);
        if (plan.marked) {
            ++m_result.notRenamedCount;
        }
        m_result.rows.append(previewRowOf(path, previewedName(taken++, path, plan, s),
                                          s.userDefined ? nullptr : &tag, s.delimiter));
        m_progress.setFiles(int(paths.size()), int(i) + 1);
    }
    if (!files.commit(&error)) {
        m_result.rows.clear();
        m_result.notRenamedCount = 0;
        endWithError(RenameRun::workFileErrorMessage(error));
        return false;
    }
    return true;
}

RenameRunResult RenamePreviewRun::run()
{
    m_result = {};
    m_aborted = false;
    m_progress.setStatus(Texts::tr("calculating preview"));
    m_host.lockCommands(false);
    if (RenameFileList list; collectFiles(&list)) {
        computeRows(list);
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
