#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>

class QFileSystemModel;
class QTimer;
class QTreeView;

namespace zov {

// Brings the directory shown into a directory tree that reads in the background: expands the
// levels down to it as they are read, makes it the tree's current item and scrolls it into
// view, and keeps it there while the levels above it come in. It never moves the tree under
// the user's hand: a click, a key or a scroll in the tree ends it, and so does the last level
// coming in, once its rows have been sorted into place; later changes on disk (a directory
// that is read again) move nothing.
class TreeReveal : public QObject {
    Q_OBJECT
public:
    TreeReveal(QTreeView *tree, QFileSystemModel *directories, QObject *parent = nullptr);

    void begin(const QString &directory);
    void end();
    bool isActive() const { return !m_target.isEmpty(); }
    // Scrolling needs the laid-out tree: the panel calls this when it is shown.
    void shown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void proceed();
    void keepInViewSoon();
    void keepInView();

    QTreeView *m_tree;
    QFileSystemModel *m_directories;
    QTimer *m_timer;
    QString m_target;         // empty when nothing is being revealed
    QSet<QString> m_unloaded; // levels above it whose listing has not come in
    bool m_moved = false;     // rows came in or moved since the last look
    QElapsedTimer m_clock;
};

} // namespace zov
