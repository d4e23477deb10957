#pragma once

#include "platform/progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zov {

class ScrollingStatus;

// The bottom of the main window: the two progress bars above the two status bars, "Help" and
// "Exit" beside them. It shows a batch operation's progress.
class StatusArea : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit StatusArea(QWidget *parent = nullptr);
    void retranslate();

    ScrollingStatus *status() const { return m_status; }
    void setSelectionOrder(const QString &text);
    QPushButton *helpButton() const { return m_help; }
    QPushButton *exitButton() const { return m_exit; }
    // Status bar 1 (the text) and status bar 2 (the order of the selections).
    QList<QWidget *> statusBars() const;

    // Progress
    void setFiles(int maximum, int position) override;
    void setDirectories(int maximum, int position) override;
    void setStatus(const QString &text) override;
    void processPendingEvents() override;

private:
    ScrollingStatus *m_status;
    QLabel *m_order;
    QProgressBar *m_fileProgress;
    QProgressBar *m_directoryProgress;
    QPushButton *m_help;
    QPushButton *m_exit;
};

} // namespace zov
