#pragma once

#include "platform/interaction.h"

#include <QFrame>
#include <QObject>
#include <QString>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QWidget;

namespace zov {

class CleanupPage;

// A caption as a menu item shows it: a "&" stays a "&" instead of marking a key.
QString menuCaption(const QString &caption);

// A pop-up menu of two columns side by side, a vertical line between them: the entries on
// the left, the commands on the right. Each column is a menu of its own, shown inside the
// pop-up, so that hover, clicks, Up and Down, Return and mnemonics work in it as in any
// menu; Left and Right move between the columns, Escape closes. Choosing an item closes the
// pop-up, also when its action is triggered from elsewhere. A column of entries taller or
// wider than the screen scrolls.
class SavedScriptsMenuPopup : public QFrame {
    Q_OBJECT
public:
    explicit SavedScriptsMenuPopup(QWidget *parent);

    QMenu *entries() const { return m_entries; }
    QMenu *commands() const { return m_commands; }
    QAction *addEntry(const QString &caption);
    QAction *addCommand(const QString &caption);
    void addCommandSeparator();
    // Removes every item of both columns.
    void clear();
    // Shows the pop-up with its top left corner at `at` (global), moved to lie within the
    // screen there.
    void popup(const QPoint &at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QAction *action);
    // Moves from the column `from` to the other one, to the item nearest to the height of
    // `from`'s current item.
    void switchColumn(QMenu *from);
    void hovered(QMenu *column, QAction *action);

    QMenu *m_entries;
    QMenu *m_commands;
    QScrollArea *m_entryArea;
    QFrame *m_line;
};

// The menu of saved scripts behind the button left of the cleanup page's script field:
// rebuilt from "cleanup.zov" each time it opens (left click or right press), its items
// append their script to the script field, and "save/delete" opens the small dialog.
class SavedScriptsMenu : public QObject {
    Q_OBJECT
public:
    SavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField);

    // WorkDir and the window's interaction; the button is enabled once they are known.
    void setHome(const QString &workDir, Interaction *interaction);
    // Builds the menu from the file and shows it at `at` (global).
    void open(const QPoint &at);

private:
    void choose(const QString &script);
    void openDialog();

    QPushButton *m_button;
    CleanupPage *m_page;
    QLineEdit *m_scriptField;
    SavedScriptsMenuPopup *m_menu;
    QString m_workDir;
    Interaction *m_interaction = nullptr;
};

// The one call of the page: the menu on `button`, owned by it.
void attachSavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField);
// The one call of the window that owns the page's session.
void setSavedScriptsHome(QWidget *page, const QString &workDir, Interaction &interaction);

} // namespace zov
