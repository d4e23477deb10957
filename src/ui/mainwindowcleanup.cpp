// The main window's part of the cleanup page: "&Go!" and "&Undo" run as batches over the
// selected files of the file list, and both "&Undo" buttons follow the cleanup's journal.
#include "app/session.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/cleanuppage.h"
#include "ui/mainwindow.h"
#include "ui/widgetinteraction.h"

#include <QFileInfo>

namespace zov {

MainWindow::CleanupActions MainWindow::cleanupActions()
{
    return {[](const CleanupInputs &in, Interaction &interaction, Progress &progress, Host &host) {
                return CleanupRun(in, interaction, progress, host).run();
            },
            [](const QString &workDir, Interaction &interaction, Progress &progress, Host &host) {
                return undoCleanup(workDir, interaction, progress, host);
            },
            &cleanupUndoAvailable};
}

void MainWindow::setCleanupActions(CleanupActions actions)
{
    m_cleanup = std::move(actions);
    updateCleanupUndo();
}

void MainWindow::connectCleanupPage()
{
    m_cleanupPage->setInteraction(m_interaction);
    connect(m_cleanupPage, &CleanupPage::goClicked, this, &MainWindow::runCleanup);
    connect(m_cleanupPage, &CleanupPage::undoClicked, this, &MainWindow::runCleanupUndo);
    // A list read again loses its selection without a word: the samples follow it all the same.
    connect(m_browser, &BrowserPanel::filesChanged, this, &MainWindow::showCleanupSamples);
}

// The names of the selected files, in list order, as the page's samples.
void MainWindow::showCleanupSamples()
{
    QStringList names;
    for (const QString &path : m_browser->selectedFiles()) {
        names += QFileInfo(path).fileName();
    }
    m_cleanupPage->setSamples(names);
}

void MainWindow::runCleanup()
{
    if (m_batch->busy()) {
        return;
    }
    CleanupInputs in;
    in.paths = m_browser->selectedFiles();
    in.script = m_cleanupPage->script();
    in.options = m_cleanupPage->options();
    in.workDir = m_session.locations().workDir;
    if (in.paths.isEmpty()) {
        return;
    }
    CleanupRunResult result;
    runBatch([&] { result = m_cleanup.run(in, m_interaction, *m_batch, *m_batch); });
    // The run has read the lists again; the field keeps the script without the rules a refusal
    // removed.
    m_cleanupPage->setScript(result.script);
    updateCommands();
}

void MainWindow::runCleanupUndo()
{
    if (m_batch->busy()) {
        return;
    }
    const QString workDir = m_session.locations().workDir;
    // The undo names the files it could not move back, and reads the lists again.
    runBatch([&] { (void)m_cleanup.undo(workDir, m_interaction, *m_batch, *m_batch); });
    updateCommands();
}

// Also after a restart: the journal on disk tells.
void MainWindow::updateCleanupUndo()
{
    m_cleanupPage->setUndoEnabled(m_cleanup.undoAvailable(m_session.locations().workDir));
}

} // namespace zov
