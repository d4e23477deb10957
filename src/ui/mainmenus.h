#pragma once

#include "platform/priority.h"

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

namespace zov {

// The main window's menu bar: "Pr&operties", the two list menus, "Language", "Priority" and
// "&Help", and the hidden items whose shortcuts work all the same. It holds the actions; the
// window connects them.
class MainMenus : public QObject {
    Q_OBJECT
public:
    explicit MainMenus(QMainWindow *window);

    void retranslate(bool german);
    // Every menu but the hidden one, for the focus cycle and the batch lock.
    void setMenusEnabled(bool enabled);
    Priority chosenPriority() const;
    // The menus the batch lock disables: "Pr&operties", "Language", "Userdefined directories"
    // and "&External programs". "Priority" stays open: a batch takes a new choice at once.
    QList<QWidget *> lockableMenus() const;

    QAction *sizeIncrease;
    QAction *sizeStandard;
    QAction *userDirectories;
    QAction *programs;
    QAction *structure;
    QAction *playerPath;
    QAction *characters;
    QAction *lastPosition;
    QAction *hints;
    QAction *shellRegistration;
    QAction *exit;
    QAction *english;
    QAction *german;
    QAction *priority[4];
    QAction *help;
    QAction *tips;
    QAction *homepage;
    QAction *about;
    QAction *refresh;
    QAction *selectAll;
    QAction *invertSelection;

signals:
    // A priority item was chosen.
    void priorityChosen(Priority priority);

private:
    void createProperties(QMainWindow *window);
    void createLanguageAndPriority();
    QMenu *m_properties;
    QMenu *m_sizeMenu;
    QMenu *m_userDirectoriesMenu;
    QMenu *m_programsMenu;
    QMenu *m_languageMenu;
    QMenu *m_priorityMenu;
    QMenu *m_helpMenu;
};

} // namespace zov
