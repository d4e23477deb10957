// The player's buttons of the browser panel, and Alt with a click in the file list.
#include "ui/browserpanel.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QToolButton>

namespace zov {

bool BrowserPanel::altClick(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu) {
        // Alt with a right click stops; no menu opens.
        return static_cast<QContextMenuEvent *>(event)->modifiers().testFlag(Qt::AltModifier);
    }
    if (type != QEvent::MouseButtonRelease) {
        return false;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (!mouse->modifiers().testFlag(Qt::AltModifier) || m_locked || !m_playerConfigured) {
        return false;
    }
    if (mouse->button() == Qt::LeftButton) {
        // On the release: the click has selected what it selects.
        if (selectedCount() > 0) {
            emit playRequested();
        }
        return false;
    }
    if (mouse->button() == Qt::RightButton) {
        emit stopRequested();
        return true;
    }
    return false;
}

void BrowserPanel::setPlayerConfigured(bool configured)
{
    m_playerConfigured = configured;
    m_play->setVisible(configured);
    m_stop->setVisible(configured);
    m_pause->setVisible(configured && m_pauseShown);
    m_resume->setVisible(configured && !m_pauseShown);
}

void BrowserPanel::setPauseShown(bool pauseShown)
{
    m_pauseShown = pauseShown;
    setPlayerConfigured(m_playerConfigured);
}

void BrowserPanel::setPlayEnabled(bool enabled)
{
    m_play->setEnabled(enabled);
}

void BrowserPanel::setPlayerControlsEnabled(bool enabled)
{
    for (QToolButton *b : {m_pause, m_resume, m_stop}) {
        b->setEnabled(enabled);
    }
}

} // namespace zov
