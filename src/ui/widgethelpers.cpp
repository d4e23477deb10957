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

void releaseKeysOfActions(QWidget *window)
{
    QSet<QKeySequence> taken;
    for (const QAction *action : window->findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            taken.insert(key);
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->shortcut().isEmpty() && taken.contains(button->shortcut())) {
            button->setShortcut(QKeySequence());
        }
    }
}

} // namespace zov
