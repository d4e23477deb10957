#include "ui/batchhost.h"

#include "ui/browserpanel.h"
#include "ui/renamepage.h"
#include "ui/statusarea.h"

#include <QDir>

namespace zov {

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
    m_busy = false;
}

bool BatchHost::takeCloseRequest()
{
    const bool requested = m_closeRequested;
    m_closeRequested = false;
    return requested;
}

void BatchHost::setLocked(bool locked)
{
    for (QWidget *w : m_parts.locked) {
        w->setEnabled(!locked);
    }
}

void BatchHost::lockCommands(bool onlyGoButton)
{
    if (onlyGoButton) {
        m_parts.renamePage->setCommandsEnabled(false, true);
        return;
    }
    setLocked(true);
}

void BatchHost::unlockCommands()
{
    setLocked(false);
}

void BatchHost::setFileListEnabled(bool enabled)
{
    m_parts.browser->setEnabled(enabled);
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
