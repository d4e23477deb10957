#include "ui/widgethelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QSet>
#include <QWidget>

#include <QAction>
#include <QMenu>

namespace zov {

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
