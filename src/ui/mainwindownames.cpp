// The main window's part of the conversion of file names that are not UTF-8: the two items of
// the Properties menu run as batches, each reading the file list again at its end.
#include "app/session.h"
#include "rename/nameconversion.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/mainmenus.h"
#include "ui/mainwindow.h"
#include "ui/widgetinteraction.h"

namespace zov {

void MainWindow::connectNameConversion()
{
    connect(m_menus->convertNames, &QAction::triggered, this, &MainWindow::convertNames);
    connect(m_menus->undoNames, &QAction::triggered, this, &MainWindow::undoNameConversion);
}

// The directory shown alone, not the directories below it: what the list shows is what
// changes.
void MainWindow::convertNames()
{
    const QString directory = m_browser->directory();
    if (m_batch->busy() || directory.isEmpty()) {
        return;
    }
    NameConversionInputs in;
    in.directory = directory;
    in.apply = true;
    in.workDir = m_session.locations().workDir;
    runBatch([&] { (void)NameConversion(in, m_interaction, *m_batch, *m_batch).run(); });
    m_browser->refresh();
    updateCommands();
}

void MainWindow::undoNameConversion()
{
    if (m_batch->busy()) {
        return;
    }
    const QString workDir = m_session.locations().workDir;
    runBatch([&] { (void)zov::undoNameConversion(workDir, m_interaction, *m_batch, *m_batch); });
    m_browser->refresh();
    updateCommands();
}

} // namespace zov
