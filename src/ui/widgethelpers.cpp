#include "ui/widgethelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QSet>
#include <QWidget>

namespace zov {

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
