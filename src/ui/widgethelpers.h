#pragma once

#include <QLayout>
#include <QString>

class QWidget;

class QAction;
class QMenu;
class QPoint;

namespace zov {

// A new widget with its object name, by which the tests and the style find it.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
template <typename T> T *named(T *widget, const char *name)
{
    return named(widget, QString::fromLatin1(name));
}

// The pages share the lower half of a window that may be as small as 601 by 471 pixels: their
// layouts keep margins and spacing small.
inline void tighten(QLayout *layout)
{
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(3);
}

// A key that is both a button's mnemonic and a menu item's shortcut makes Qt only move the
// focus to the button. The menu item keeps such a key: the mnemonics of the buttons of
// `window` that an action of `window` (or of its menus) uses are taken away again. The dialogs
// that `window` owns are left alone: their keys work in their own windows only. To run after
// every change of the texts.
void releaseKeysOfActions(QWidget *window);

// A checkable item of a menu of switches, by object name.
QAction *checkItem(QMenu *menu, const char *name, bool checked);
// Shows a menu of switches at `at`; it comes back after each toggle, until an item that is no
// switch (its "Exit") or a click beside it.
void runCheckMenu(QMenu *menu, const QPoint &at);
// `button`'s right click runs `menu` as a menu of switches.
void giveCheckMenu(QWidget *button, QMenu *menu);

} // namespace zov
