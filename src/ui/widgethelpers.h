#pragma once

#include <QFont>
#include <QLayout>
#include <QString>

class QWidget;

class QAction;
class QHeaderView;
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

// From now on every window of the program opens whole: as wide as its title needs beside the
// buttons of a title bar, and within the free part of its screen (moved, and shrunk where it is
// larger). Installed once, by the main window.
void keepWindowsOnScreen();

// Widens every section of `header` that is narrower than its caption, so that a column shows
// its caption whole (centred captions would otherwise lose both ends). To run after the
// captions are set.
void widenToCaptions(QHeaderView *header);

// A key that is both a button's mnemonic and a menu item's shortcut makes Qt only move the
// focus to the button. The menu item keeps such a key: the mnemonics of the buttons of
// `window` that an action of `window` (or of its menus) uses are taken away again. The dialogs
// that `window` owns are left alone: their keys work in their own windows only. To run after
// every change of the texts.
void releaseKeysOfActions(QWidget *window);

// The fixed-pitch font of the file list and the cleanup page's views ("Courier New" on the
// original platform): DejaVu Sans Mono, which tells "l" from "1" and "O" from "0", or the
// desktop's own fixed-pitch font where it is missing. A size too small to read on this screen
// is raised to the smallest readable one.
QFont fixedPitchFont(int points);

// A checkable item of a menu of switches, by object name.
QAction *checkItem(QMenu *menu, const char *name, bool checked);
// Shows a menu of switches at `at`; it comes back after each toggle, until an item that is no
// switch (its "Exit") or a click beside it.
void runCheckMenu(QMenu *menu, const QPoint &at);
// `button`'s right click runs `menu` as a menu of switches.
void giveCheckMenu(QWidget *button, QMenu *menu);

} // namespace zov
