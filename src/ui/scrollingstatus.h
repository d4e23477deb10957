#pragma once

#include <QLabel>

#include <functional>

namespace zov {

// Status bar 1: its text scrolls while the left button is held down on it and the mouse
// moves (left: the first character goes to the end; right: the last one to the front), one
// character per mouse event; a double click asks for the text anew.
class ScrollingStatus : public QLabel {
    Q_OBJECT
public:
    explicit ScrollingStatus(QWidget *parent = nullptr);
    // Scrolling starts only while this says yes (exactly one file selected).
    void setScrollAllowed(std::function<bool()> allowed) { m_allowed = std::move(allowed); }

signals:
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    std::function<bool()> m_allowed;
    bool m_scrolling = false;
    qreal m_lastX = 0;
};

} // namespace zov
