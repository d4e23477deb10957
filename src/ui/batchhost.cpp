#include "ui/batchhost.h"

#include "ui/browserpanel.h"
#include "ui/renamepage.h"
#include "ui/statusarea.h"

#include <QDir>

namespace zov {
namespace {

// A control's own enabled setting, not what a disabled parent makes of it.
bool ownEnabled(const QWidget *control)
{
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

} // namespace

BatchHost::BatchHost(Parts parts, std::function<void(const QString &)> directoryShown)
    : m_parts(std::move(parts)), m_directoryShown(std::move(directoryShown))
{
}

void BatchHost::run(Priority priority, const std::function<void()> &operation)
{
    m_busy = true;
    setThreadPriority(priority);
    operation();
    setThreadPriority(Priority::Normal);
    // Whatever the operation left on them (an operation ended early, or one that only ever
    // counted up), the bars are empty between batches.
    setFiles(0, 0);
    setDirectories(0, 0);
    m_busy = false;
}

bool BatchHost::takeCloseRequest()
{
    const bool requested = m_closeRequested;
    m_closeRequested = false;
    return requested;
}

QList<QWidget *> BatchHost::lockedControls() const
{
    return m_parts.renamePage->lockableControls() + m_parts.browser->lockableControls() +
           m_parts.status->statusBars() + m_parts.locked;
}

bool BatchHost::recordedEnabled(const QWidget *control, bool now) const
{
    if (now || !m_locked) {
        return now;
    }
    for (const Recorded &r : m_snapshot) {
        if (r.control == control) {
            return r.enabled;
        }
    }
    return now;
}

void BatchHost::lockCommands(bool onlyGoButton)
{
    if (onlyGoButton) {
        m_parts.renamePage->setCommandsEnabled(false, true);
        return;
    }
    QList<Recorded> snapshot;
    const QList<QWidget *> controls = lockedControls();
    for (QWidget *w : controls) {
        snapshot.append({w, recordedEnabled(w, ownEnabled(w))});
    }
    m_snapshot = snapshot;
    m_locked = true;
    for (QWidget *w : controls) {
        w->setEnabled(false);
    }
    m_parts.browser->setLocked(true);
}

void BatchHost::unlockCommands()
{
    for (const Recorded &r : std::as_const(m_snapshot)) {
        if (r.control) {
            r.control->setEnabled(r.enabled);
        }
    }
    m_snapshot.clear();
    m_locked = false;
    m_parts.renamePage->restoreAfterUnlock();
    for (QWidget *bar : m_parts.status->statusBars()) {
        bar->setEnabled(true);
    }
    m_parts.browser->setFileListEnabled(true);
    m_parts.browser->setLocked(false);
}

void BatchHost::setFileListEnabled(bool enabled)
{
    m_parts.browser->setFileListEnabled(enabled);
}

void BatchHost::showDirectory(const QString &directory)
{
    if (QDir(directory).exists()) {
        m_parts.browser->setDirectory(directory);
        m_directoryShown(m_parts.browser->directory());
    }
}

void BatchHost::refreshLists()
{
    m_parts.browser->refresh();
}

void BatchHost::setFiles(int maximum, int position)
{
    m_parts.status->setFiles(maximum, position);
}

void BatchHost::setDirectories(int maximum, int position)
{
    m_parts.status->setDirectories(maximum, position);
}

void BatchHost::setStatus(const QString &text)
{
    m_parts.status->setStatus(text);
}

void BatchHost::processPendingEvents()
{
    m_parts.status->processPendingEvents();
}

} // namespace zov
