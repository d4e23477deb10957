#pragma once

#include "app/zovini.h"
#include "platform/priority.h"

#include <QObject>
#include <QString>

#include <array>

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
    // The menus the batch lock disables: "Pr&operties" (with the conversion of file names and
    // its undo), "Language", "Userdefined directories" and "&External programs". "Priority" stays open: a batch takes a new choice at once.
    QList<QWidget *> lockableMenus() const;
    // The user's directories and programs as the settings hold them: an item for every filled
    // slot, captioned with the directory or the program's name, and a menu when any slot is
    // filled. The hidden Ctrl+1 item takes the start-up folder.
    void showUserDefined(const IniValues &settings);

    QAction *sizeIncrease;
    QAction *sizeStandard;
    QAction *userDirectories;
    QAction *programs;
    QAction *structure;
    QAction *playerPath;
    QAction *characters;
    QAction *convertNames; // "Convert file names to UTF-8" of the directory shown
    QAction *undoNames;    // "Undo the last conversion"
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
    std::array<QAction *, 6> userDirectory{}; // Alt+1 to Alt+6
    QAction *startFolder;                     // Ctrl+1, not shown
    std::array<QAction *, 6> program{};

signals:
    // A priority item was chosen.
    void priorityChosen(Priority priority);
    // A user-directory item or Ctrl+1 was chosen; `caption` is the item's caption (its path).
    void userDirectoryChosen(const QString &caption);
    // The external program of slot `slot` (0 to 5) was chosen.
    void programChosen(int slot);

private:
    void createProperties(QMainWindow *window);
    void createLanguageAndPriority();
    void createUserDefined(QMainWindow *window);
    QMenu *m_properties;
    QMenu *m_sizeMenu;
    QMenu *m_userDirectoriesMenu;
    QMenu *m_programsMenu;
    QMenu *m_languageMenu;
    QMenu *m_priorityMenu;
    QMenu *m_helpMenu;
};

} // namespace zov
