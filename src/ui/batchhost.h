#pragma once

#include "platform/host.h"
#include "platform/priority.h"
#include "platform/progress.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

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
        QList<QWidget *> locked; // the window's own controls the lock disables beyond these
    };
    BatchHost(Parts parts, std::function<void(const QString &)> directoryShown);

    bool busy() const { return m_busy; }
    // Runs `operation` as a batch at `priority`; both progress bars are empty when it returns.
    // A close asked for meanwhile is held back and reported by closeRequested() once the
    // batch has ended.
    void run(Priority priority, const std::function<void()> &operation);
    // A close of the window arrived during a batch.
    void holdBackClose() { m_closeRequested = true; }
    bool takeCloseRequest();

    // Host. The lock records the enabled state of every control it disables, and the unlock
    // gives each its recorded state back; then "reorganize", both status bars and the file
    // list are enabled whatever they were. "&Undo" is left to the window's refresh after the
    // batch. A second lock records afresh, but a control still disabled by the first keeps
    // the state recorded before it, so that nested locks end with the window as it was.
    void lockCommands(bool onlyGoButton) override;
    void unlockCommands() override;
    bool locked() const { return m_locked; }
    void setFileListEnabled(bool enabled) override;
    void showDirectory(const QString &directory) override;
    void refreshLists() override;
    // Progress
    void setFiles(int maximum, int position) override;
    void setDirectories(int maximum, int position) override;
    void setStatus(const QString &text) override;
    void processPendingEvents() override;

private:
    struct Recorded {
        QPointer<QWidget> control;
        bool enabled;
    };
    QList<QWidget *> lockedControls() const;
    bool recordedEnabled(const QWidget *control, bool now) const;

    Parts m_parts;
    QList<Recorded> m_snapshot;
    bool m_locked = false;
    std::function<void(const QString &)> m_directoryShown;
    bool m_busy = false;
    bool m_closeRequested = false;
};

} // namespace zov
