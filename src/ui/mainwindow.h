#pragma once

#include "app/zovini.h"
#include "platform/host.h"
#include "platform/language.h"
#include "platform/locations.h"
#include "platform/progress.h"
#include "rename/renamerun.h"
#include "tag/taginfo.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace zov {

class BrowserPanel;
class CleanupPage;
class FocusCycle;
class FromNamePage;
class Player;
class PlayerPlaylist;
class RenamePage;
class WidgetInteraction;

// The main window: the browser above, the three pages below, the menus, two status bars and
// two progress bars. It starts the operations and is their host.
class MainWindow : public QMainWindow, private Host, private Progress {
    Q_OBJECT
public:
    // `startPath`: the directory or file given on the command line, or empty. A directory is
    // shown at every return to the window; a file's directory is, and the file is selected
    // once, at start.
    MainWindow(Locations locations, const QString &startPath = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    void setLanguage(Language language);
    void retranslate();

    // The focus cycle: losing the focus remembers the selection and the directory shown and
    // lets go of the collection; regaining it reloads the settings and walks back.
    void appDeactivate();
    void appOnActivate();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createMenus();
    void loadSettings(bool atStart);
    void saveAtShutdown();
    void writeRegistry();
    void registerShell();
    void checkPlayerPath();
    bool isPlayerConfigured() const;
    void updateCommands();
    void updateStatus();
    void runRename(bool preview);
    void runUndo();
    void runBatch(const std::function<void()> &operation);
    void showLiveName(bool readTag);
    void showFileMenu(const QPoint &at);
    void showDirectoryMenu(const QPoint &at);

    // Host
    void lockCommands(bool onlyGoButton) override;
    void unlockCommands() override;
    void setFileListEnabled(bool enabled) override;
    void showDirectory(const QString &directory) override;
    void refreshLists() override;
    // Progress
    void setFiles(int maximum, int position) override;
    void setDirectories(int maximum, int position) override;
    void setStatus(const QString &text) override;
    void processPendingEvents() override;

    Locations m_locations;
    ZovIni m_ini;
    IniValues m_settings;    // ZOV.INI as last loaded
    RenameSettings m_rename; // what the file says of renaming; the page adds its controls
    RenameSession m_session;
    std::unique_ptr<WidgetInteraction> m_interaction;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<PlayerPlaylist> m_playlist;
    Language m_shownLanguage = Language::English; // of the texts the window shows
    bool m_busy = false;
    bool m_started = false;
    TagInfo m_lastTag; // of the file the live view last read
    QString m_lastTagPath;

    BrowserPanel *m_browser;
    QTabWidget *m_tabs;
    RenamePage *m_renamePage;
    CleanupPage *m_cleanupPage;
    FromNamePage *m_fromNamePage;
    class ScrollingStatus *m_status;
    QLabel *m_order;
    QProgressBar *m_fileProgress;
    QProgressBar *m_directoryProgress;
    QPushButton *m_help;
    QPushButton *m_exit;
    QLabel *m_cycleLabel; // "DEACTIVATED" / "INITIALIZATION"
    std::unique_ptr<FocusCycle> m_cycle;
    QString m_lastDirectory;
    QString m_startDirectory; // from the command line
    QList<int> m_rememberedSelection;
    QSize m_lastNormalSize{601, 471}; // the last size smaller than the screen

    QMenu *m_properties;
    QMenu *m_userDirectoriesMenu;
    QMenu *m_programsMenu;
    QMenu *m_languageMenu;
    QMenu *m_priorityMenu;
    QMenu *m_helpMenu;
    QMenu *m_sizeMenu;
    QAction *m_sizeIncrease;
    QAction *m_sizeStandard;
    QAction *m_userDirectories;
    QAction *m_programs;
    QAction *m_structure;
    QAction *m_playerPath;
    QAction *m_characters;
    QAction *m_lastPosition;
    QAction *m_hints;
    QAction *m_shellRegistration;
    QAction *m_exitAction;
    QAction *m_english;
    QAction *m_german;
    QAction *m_priority[4];
    QAction *m_helpAction;
    QAction *m_tips;
    QAction *m_homepage;
    QAction *m_about;
};

} // namespace zov
