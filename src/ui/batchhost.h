#pragma once

#include "platform/host.h"
#include "platform/priority.h"
#include "platform/progress.h"

#include <QList>

#include <functional>

class QWidget;

namespace zov {

class BrowserPanel;
class RenamePage;
class StatusArea;

// What a batch operation asks of the main window, and the frame around every batch: the busy
// flag (the focus cycle keeps still and the window cannot close), the chosen priority, and
// the progress shown in the status area.
class BatchHost final : public Host, public Progress {
public:
    struct Parts {
        BrowserPanel *browser;
        RenamePage *renamePage;
        StatusArea *status;
        QList<QWidget *> locked; // disabled while the commands are locked
    };
    BatchHost(Parts parts, std::function<void(const QString &)> directoryShown);

    bool busy() const { return m_busy; }
    // Runs `operation` as a batch at `priority`. A close asked for meanwhile is held back
    // and reported by closeRequested() once the batch has ended.
    void run(Priority priority, const std::function<void()> &operation);
    // A close of the window arrived during a batch.
    void holdBackClose() { m_closeRequested = true; }
    bool takeCloseRequest();

    // Host
    void lockCommands(bool onlyGoButton) override;
    void unlockCommands() override;
    void setFileListEnabled(bool enabled) override;
    void showDirectory(const QString &directory) override;
    void refreshLists() override;
    // Progress
    void setFiles(int maximum, int position) override;
    void setDirectories(int maximum, int position) override;
    void setStatus(const QString &text) override;
    void processPendingEvents() override;

private:
    void setLocked(bool locked);
    Parts m_parts;
    std::function<void(const QString &)> m_directoryShown;
    bool m_busy = false;
    bool m_closeRequested = false;
};

} // namespace zov
