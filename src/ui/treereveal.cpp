#include "ui/treereveal.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace zov {
namespace {

// A level above that never reports in (unreadable, say) ends the reveal at the latest then.
constexpr qint64 kLongestRevealMs = 3000;

QString childPath(const QString &level, const QString &part)
{
    return level == QLatin1String("/") ? level + part : level + QLatin1Char('/') + part;
}

} // namespace

TreeReveal::TreeReveal(QTreeView *tree, QFileSystemModel *directories, QObject *parent)
    : QObject(parent), m_tree(tree), m_directories(directories), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(50); // once the tree has laid out the rows that came in
    connect(m_timer, &QTimer::timeout, this, &TreeReveal::keepInView);
    connect(m_directories, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        m_unloaded.remove(path);
        m_moved = true;
        proceed();
    });
    const auto rowsMoved = [this] {
        m_moved = true;
        if (isActive()) {
            keepInViewSoon();
        }
    };
    connect(m_directories, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(m_directories, &QAbstractItemModel::layoutChanged, this, rowsMoved);
    for (QScrollBar *bar : {m_tree->verticalScrollBar(), m_tree->horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, &TreeReveal::end);
    }
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
}

void TreeReveal::begin(const QString &directory)
{
    m_target = directory;
    m_unloaded.clear();
    m_moved = false;
    m_clock.start();
    // The levels whose listings are still to come move the directory as they come in.
    QString level = QStringLiteral("/");
    for (const QString &part : directory.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (m_directories->canFetchMore(m_directories->index(level))) {
            m_unloaded.insert(level);
        }
        level = childPath(level, part);
    }
    proceed();
}

void TreeReveal::end()
{
    m_target.clear();
    m_unloaded.clear();
    m_timer->stop();
}

void TreeReveal::shown()
{
    if (isActive()) {
        keepInViewSoon();
    }
}

bool TreeReveal::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        end(); // from now on the tree is the user's
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TreeReveal::proceed()
{
    if (!isActive()) {
        return; // a directory read again later moves nothing
    }
    // The tree reads a directory when it is expanded: expand the levels down to the directory
    // as far as they are read; each level read comes back here through directoryLoaded.
    QString level = QStringLiteral("/");
    for (const QString &part : m_target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QModelIndex index = m_directories->index(level);
        if (!index.isValid()) {
            return;
        }
        m_tree->expand(index);
        level = childPath(level, part);
    }
    const QModelIndex index = m_directories->index(m_target);
    if (!index.isValid()) {
        return;
    }
    if (m_tree->currentIndex() != index) {
        // Without the view's own scrolling: the timer scrolls once the rows are laid out.
        const bool autoScroll = m_tree->hasAutoScroll();
        m_tree->setAutoScroll(false);
        m_tree->setCurrentIndex(index);
        m_tree->setAutoScroll(autoScroll);
    }
    keepInViewSoon();
}

void TreeReveal::keepInViewSoon()
{
    // Not put off again by every change that follows: a level above that changes all the time
    // (a busy temporary directory) would keep the directory out of view and the reveal going.
    if (!m_timer->isActive()) {
        m_timer->start();
    }
}

void TreeReveal::keepInView()
{
    const QModelIndex index = m_directories->index(m_target);
    if (!isActive() || !index.isValid() || !m_tree->isVisible()) {
        return;
    }
    if (!m_tree->viewport()->rect().contains(m_tree->visualRect(index))) {
        m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    // The model sorts a level's rows only after the level has reported in: the reveal ends at
    // a look that found the rows as they were at the one before, once every level is in.
    const bool settled = m_unloaded.isEmpty() && !m_moved;
    m_moved = false;
    if (settled || m_clock.hasExpired(kLongestRevealMs)) {
        end();
    } else if (m_unloaded.isEmpty()) {
        keepInViewSoon();
    }
}

} // namespace zov
