#include "ui/scrollingstatus.h"

#include <QMouseEvent>

namespace zov {

ScrollingStatus::ScrollingStatus(QWidget *parent) : QLabel(parent)
{
    setToolTip(tr("text scrolls while moving and pressing down left mousebutton, doubleclick "
                  "resets text"));
}

void ScrollingStatus::mousePressEvent(QMouseEvent *event)
{
    m_scrolling = event->button() == Qt::LeftButton && m_allowed && m_allowed();
    m_lastX = event->position().x();
    QLabel::mousePressEvent(event);
}

void ScrollingStatus::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_scrolling && at.y() > 0 && at.y() <= height() && text().size() > 1) {
        QString t = text();
        if (at.x() < m_lastX) {
            t = t.mid(1) + t.front();
        } else if (at.x() > m_lastX) {
            t = t.back() + t.chopped(1);
        }
        setText(t);
    }
    m_lastX = at.x();
    QLabel::mouseMoveEvent(event);
}

void ScrollingStatus::mouseReleaseEvent(QMouseEvent *event)
{
    m_scrolling = false;
    QLabel::mouseReleaseEvent(event);
}

void ScrollingStatus::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

} // namespace zov
