// The batches the main window starts: the rename run with its preview and structure step,
// the tag editor's walk, the tag grid, and Undo, each at the chosen priority.
#include "app/session.h"
#include "rename/preview.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/fromnamepage.h"
#include "ui/mainmenus.h"
#include "ui/mainwindow.h"
#include "ui/previewdialog.h"
#include "ui/renamepage.h"
#include "ui/structurecommandsui.h"
#include "ui/tageditordialog.h"
#include "ui/taggriddialog.h"
#include "ui/widgetinteraction.h"

#include <QDir>

#include <memory>

namespace zov {

void MainWindow::runRename(bool preview, bool withStructure)
{
    RenameInputs in;
    in.directory = m_browser->directory();
    in.selection = m_browser->selectedFiles();
    in.includeSubdirectories = m_renamePage->includeSubdirectories();
    in.settings = m_renamePage->settings(m_rename);
    const StructureBox box = withStructure ? m_renamePage->structureBox() : StructureBox::None;
    in.create = box == StructureBox::Create;
    in.reorganize = box == StructureBox::Reorganize;
    const bool structureOption = box != StructureBox::None;
    RenameRunResult result;
    const bool previewed = preview;
    bool reopened = false;
    while (preview) {
        // The preview is a run of its own type: it cannot rename; only "&Rename" below can.
        runBatch([&] { result = m_session.previewRename(in, *m_batch, *m_batch); });
        PreviewDialog dialog(PreviewTable(result.rows, result.notRenamedCount),
                             {m_session.locations().workDir, structureOption, reopened},
                             m_interaction, this);
        dialog.setTagEditing(
            [this](const QStringList &paths) { return m_editor->editPreviewRange(paths); });
        dialog.exec();
        if (dialog.outcome() == PreviewOutcome::Cancel) {
            m_renamePage->untickStructureBoxes();
            m_batch->refreshLists();
            updateCommands();
            return;
        }
        reopened = dialog.outcome() == PreviewOutcome::Reinitialize;
        preview = reopened;
    }
    // Confirmed in the preview: the files kept there, unless a structure option makes the
    // run list them itself.
    in.fromPreview = previewed && !structureOption;
    const std::unique_ptr<StructureCommandsUi::RenameStep> step =
        structureOption ? m_structure->renameStep() : nullptr;
    runBatch(
        [&] { result = m_session.rename(in, *m_batch, *m_batch, step ? step->step() : nullptr); });
    // A run that the structure step stopped did nothing; the boxes stay unless a preview
    // came first.
    const bool stopped = step && step->stopped();
    if (!stopped) {
        m_renamePage->switchOffUserDefined();
    }
    if (structureOption && (!stopped || previewed)) {
        m_renamePage->untickStructureBoxes();
    }
    updateCommands();
}

// The tag editor walks over the selection; the list is read again afterwards (names and tags
// may have changed).
void MainWindow::editTags()
{
    const QStringList selected = m_browser->selectedFiles();
    if (selected.isEmpty() || m_browser->maskState() != 0 || m_batch->busy()) {
        return;
    }
    m_editor->walk(selected);
    m_browser->refresh();
    showPlayerState(); // the editor may have started, paused or stopped the player
}

// The tag grid on the selected files, or on all files of the list; the list is read again
// afterwards (tags may have changed).
void MainWindow::tagsFromNames()
{
    const QDir directory(m_browser->directory());
    QStringList paths = m_browser->selectedFiles();
    for (const QString &name : paths.isEmpty() ? m_browser->listedNames() : QStringList()) {
        paths += directory.filePath(name);
    }
    if (!paths.isEmpty() && !m_batch->busy()) {
        m_grid->runOn(directory.path(), paths, m_fromNamePage->settings());
        m_browser->refresh();
    }
}

void MainWindow::runUndo()
{
    runBatch([this] { (void)m_session.undo(*m_batch, *m_batch); });
    updateCommands();
}

// The status line shows what the batch's steps say while it runs; once it has ended (before
// any dialog that follows, such as the preview), the selection count again.
void MainWindow::runBatch(const std::function<void()> &operation)
{
    m_batch->run(m_menus->chosenPriority(), operation);
    if (m_batch->takeCloseRequest()) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return; // the status line says so until then
    }
    updateStatus();
    if (!m_handedPath.isEmpty()) {
        showHandedPath(std::exchange(m_handedPath, QString()));
    }
}

} // namespace zov
