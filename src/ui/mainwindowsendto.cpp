// The main window's "Copy/move/delete files": the send-to dialog on the selected files.

#include "app/sendto.h"
#include "app/session.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/mainwindow.h"
#include "ui/sendtodialog.h"
#include "ui/widgetinteraction.h"

namespace zov {

// The selection goes to sendto.zov, which the dialog reads. While the dialog is open the
// window counts as busy: it does not close and the focus cycle keeps still. Afterwards the
// file list is read again unless the files were only copied (the directory tree follows the
// file system by itself).
void MainWindow::sendTo()
{
    const QStringList selected = m_browser->selectedFiles();
    if (selected.isEmpty() || m_batch->busy()) {
        return;
    }
    const QString workDir = m_session.locations().workDir;
    if (QString error; !writeSendToList(workDir, selected, &error)) {
        m_interaction.inform(BoxKind::Error, error);
        return;
    }
    std::optional<SendToOperation> ran;
    runBatch([&] {
        SendToDialog dialog(workDir, m_interaction, this);
        ran = dialog.run();
    });
    if (ran && *ran != SendToOperation::Copy) {
        m_browser->refresh();
    }
}

} // namespace zov
