#include "ui/widgethelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace zov {
namespace {

// The room a title bar takes beside the title: the window's icon and its three buttons.
constexpr int kTitleBarControls = 120;

class WindowPlacement : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
                place(w);
            }
        }
        return false;
    }

private:
    static void place(QWidget *w)
    {
        const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen || w->isMaximized() || w->isFullScreen()) {
            return;
        }
        const QRect free = screen->availableGeometry();
        // The frame is known once the window has been shown; before, the window alone counts.
        const QRect frame = w->frameGeometry();
        const QMargins margins(w->x() - frame.x(), w->y() - frame.y(),
                               frame.right() - w->geometry().right(),
                               frame.bottom() - w->geometry().bottom());
        const QRect room = free.marginsRemoved(margins);
        QSize size = w->size();
        const int titled = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                               .horizontalAdvance(w->windowTitle()) +
                           kTitleBarControls - margins.left() - margins.right();
        size.setWidth(std::max(size.width(), std::min(titled, w->maximumWidth())));
        size = size.boundedTo(room.size()).expandedTo(w->minimumSize());
        if (size != w->size()) {
            w->resize(size);
        }
        // A dialog not placed by the program is placed by Qt next, centred over its parent
        // and kept on the screen, with the size it has now.
        if (qobject_cast<QDialog *>(w) && !w->testAttribute(Qt::WA_Moved)) {
            return;
        }
        const int right = std::max(room.left(), room.right() + 1 - size.width());
        const int bottom = std::max(room.top(), room.bottom() + 1 - size.height());
        const QPoint at(std::clamp(w->x(), room.left(), right),
                        std::clamp(w->y(), room.top(), bottom));
        if (at != w->pos()) {
            w->move(at);
        }
    }
};

} // namespace

void keepWindowsOnScreen()
{
    static QObject *placement = nullptr;
    if (!placement) {
        placement = new WindowPlacement(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(placement);
    }
}

namespace {

// Below this height of the em a fixed-pitch name is hard to read: 8 points on a screen of
// 96 dots per inch are 10.7 pixels.
constexpr qreal kSmallestReadablePixels = 10.0;

} // namespace

QFont fixedPitchFont(int points)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(std::max(qreal(points), kSmallestReadablePixels * 72.0 / dpi));
    return font;
}

QAction *checkItem(QMenu *menu, const char *name, bool checked)
{
    QAction *item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

void runCheckMenu(QMenu *menu, const QPoint &at)
{
    for (;;) {
        const QAction *chosen = menu->exec(at);
        if (!chosen || !chosen->isCheckable()) {
            return;
        }
    }
}

void giveCheckMenu(QWidget *button, QMenu *menu)
{
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        button, &QWidget::customContextMenuRequested, menu,
        [button, menu](const QPoint &p) { runCheckMenu(menu, button->mapToGlobal(p)); });
}

void widenToCaptions(QHeaderView *header)
{
    for (int i = 0; i < header->count(); ++i) {
        const int needed = header->sectionSizeHint(i); // -1 for a hidden section
        if (needed > header->sectionSize(i)) {
            header->resizeSection(i, needed);
        }
    }
}

namespace {

// The window whose keys reach `object`: the first window above it that is no popup menu. The
// dialogs a window owns are windows of their own, with keys of their own.
const QWidget *keyWindow(const QObject *object)
{
    for (; object; object = object->parent()) {
        const auto *w = qobject_cast<const QWidget *>(object);
        if (w && w->isWindow() && w->windowType() != Qt::Popup) {
            return w;
        }
    }
    return nullptr;
}

} // namespace

void releaseKeysOfActions(QWidget *window)
{
    QSet<QKeySequence> taken;
    for (const QAction *action : window->findChildren<QAction *>()) {
        if (keyWindow(action) != window) {
            continue;
        }
        for (const QKeySequence &key : action->shortcuts()) {
            taken.insert(key);
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (keyWindow(button) != window) {
            continue; // a dialog's "E&xit" keeps its Alt+X beside the window's menu item
        }
        if (!button->shortcut().isEmpty() && taken.contains(button->shortcut())) {
            button->setShortcut(QKeySequence());
        }
    }
}

} // namespace zov
