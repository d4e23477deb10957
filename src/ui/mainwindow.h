#pragma once

#include "app/userdefined.h"
#include "cleanup/cleanuprun.h"
#include "platform/language.h"
#include "rename/renamesettings.h"
#include "tag/taginfo.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QTabWidget;

namespace zov {

class BatchHost;
class BrowserPanel;
class CleanupPage;
class FocusCycle;
class FromNamePage;
struct FileMenuCommands;
class MainMenus;
class PlayerCommands;
class RenamePage;
class Session;
class StatusArea;
class StructureCommandsUi;
class TagEditorDialog;
class TagGridDialog;
class WidgetInteraction;

// The main window: the browser above, the three pages below, the menus, the status area. It
// shows the session and starts its operations; the batch host is their frame.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `startPath`: the directory or file given on the command line, or empty. A directory is
    // shown at every return to the window; a file's directory is, and the file is selected
    // once, at start. The session's messages are shown over this window.
    MainWindow(Session &session, WidgetInteraction &interaction, const QString &startPath = {},
               QWidget *parent = nullptr);
    ~MainWindow() override;

    void setLanguage(Language language);
    void retranslate();

    // The focus cycle: losing the focus remembers the selection and the directory shown and
    // lets go of the collection; regaining it reloads the settings and walks back.
    void appDeactivate();
    void appOnActivate();

    // A path handed over by a second start: shown, and the window raised.
    void showHandedPath(const QString &path);

    // What the cleanup page's "&Go!" and "&Undo" run, and what tells whether there is
    // something to undo: CleanupRun, undoCleanup and cleanupUndoAvailable, unless a test puts
    // its own in.
    struct CleanupActions {
        std::function<CleanupRunResult(const CleanupInputs &, Interaction &, Progress &, Host &)>
            run;
        std::function<CleanupUndoResult(const QString &workDir, Interaction &, Progress &, Host &)>
            undo;
        std::function<bool(const QString &workDir)> undoAvailable;
    };
    static CleanupActions cleanupActions();
    void setCleanupActions(CleanupActions actions);

    // What "Select" of a program row in "External programs" gives the row, from its entry:
    // the path dialog in program mode, unless a test puts its own in.
    void setProgramChooser(std::function<QString(const QString &entry, QWidget *parent)> chooser);
    // The player commands; the tag editor's player controls share their marks.
    PlayerCommands &playerCommands() { return *m_player; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildCentralWidget();
    void connectMenus();
    void connectBrowser();
    void connectPages();
    void showStartDirectory(const QString &startPath);
    void applySettings(bool atStart);
    void reloadSettings(bool atStart);
    // The player (mainwindowplayer.cpp): its buttons, the file menu's items, Alt with a click
    // in the file list, "WinAmp path".
    void connectPlayer();
    void addPlayerMenuCommands(FileMenuCommands &commands);
    // The check of the player program at start and at every activation; a missing one
    // clears the path-valid flag.
    void checkPlayer();
    void showPlayerState();
    // The enables that follow the selection.
    void updatePlayerButtons();
    void playSelection();
    void addSelection();
    void stopPlayer();
    void choosePlayerPath();
    void setCollectionShown(bool shown);
    void updateCommands();
    void updateStatus();
    // `withStructure`: a ticked structure box builds first (not for the file list's command).
    void runRename(bool preview, bool withStructure = true);
    void runUndo();
    // The cleanup page (mainwindowcleanup.cpp).
    void connectCleanupPage();
    void runCleanup();
    void runCleanupUndo();
    void updateCleanupUndo();
    void showCleanupSamples();
    // The conversion of file names that are not UTF-8 (mainwindownames.cpp).
    void connectNameConversion();
    void convertNames();
    void undoNameConversion();
    void runBatch(const std::function<void()> &operation);
    void showLiveName(bool readTag);
    void chooseTrackPosition();
    void editTags();
    void tagsFromNames();
    void sendTo(); // "Copy/move/delete files" (mainwindowsendto.cpp)
    void enlarge();
    void saveAtShutdown();
    // The user's directories and external programs (mainwindowfavourites.cpp).
    void connectFavourites();
    void showFavourites();
    void editUserDefined(UserDefinedKind kind);
    void goToUserDirectory(const QString &caption);
    void startExternalProgram(int slot);
    // Reloads the settings, warns, and offers the dialog to choose a new entry.
    void userDefinedVanished(UserDefinedKind kind);

    Session &m_session;
    WidgetInteraction &m_interaction;
    RenameSettings m_rename; // what the file says of renaming; the page adds its controls
    Language m_shownLanguage = Language::English; // of the texts the window shows
    bool m_started = false;
    bool m_shutDown = false;
    bool m_activating = false; // the return to the window is walking back
    TagInfo m_lastTag;         // of the file the live view last read
    QString m_lastTagPath;

    BrowserPanel *m_browser;
    QTabWidget *m_tabs;
    RenamePage *m_renamePage;
    CleanupPage *m_cleanupPage;
    FromNamePage *m_fromNamePage;
    StatusArea *m_statusArea;
    QLabel *m_cycleLabel; // "DEACTIVATED" / "INITIALIZATION"
    MainMenus *m_menus;
    TagEditorDialog *m_editor; // one for the window's life: it keeps its state between walks
    TagGridDialog *m_grid;     // the same: it keeps its font size
    std::unique_ptr<BatchHost> m_batch;
    std::unique_ptr<StructureCommandsUi> m_structure;
    std::unique_ptr<FocusCycle> m_cycle;
    QString m_lastDirectory;
    QString m_startDirectory; // from the command line
    QString m_handedPath;     // handed over during a batch, shown after it
    QList<int> m_rememberedSelection;
    QSize m_lastNormalSize{601, 471}; // the last size smaller than the screen
    CleanupActions m_cleanup = cleanupActions();
    std::function<QString(const QString &, QWidget *)> m_chooseProgram; // empty: the path dialog
    std::unique_ptr<PlayerCommands> m_player;
    bool m_playerPathValid = true; // cleared when the player program was found missing
};

} // namespace zov
