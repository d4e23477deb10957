#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QFileSystemModel;
class QListView;
class QMenu;
class QModelIndex;
class QSplitter;
class QTimer;
class QToolButton;
class QTreeView;

namespace zov {

class FileListModel;
class Progress;
class TreeReveal;

// The upper half of the main window: the drives, the directory tree of the chosen drive, and
// the files of the directory shown, with the mask, tag filter, sort and font size controls.
class BrowserPanel : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPanel(QWidget *parent = nullptr);
    ~BrowserPanel() override;

    QString directory() const;
    // Shows the directory in the tree and its files in the list; the tree brings it into
    // view once it has read that far.
    void setDirectory(const QString &directory);
    void refresh();
    // Where the file list's fills show their progress (the first bar); events run during a
    // long fill while the window is shown.
    void setProgress(Progress *bars);
    // Full paths of the selected files, in list order.
    QStringList selectedFiles() const;
    // The names the list shows, in its order.
    QStringList listedNames() const;
    int fileCount() const;
    // The names of the directory shown that the file list leaves out as they are not UTF-8.
    int undecodableCount() const;
    int selectedCount() const;
    int filterState() const { return m_filter; }
    bool sortIgnoringNonCharacters() const;
    int fontSize() const { return m_fontSize; }
    void setFontSize(int points);
    QList<int> selectedRows() const;
    // Adds the rows to the selection in one step: selectionChanged is emitted once.
    void selectRows(const QList<int> &rows);
    void selectFile(const QString &fileName); // every entry of that name
    void selectAll();
    void deselectAll();
    void invertSelection();
    void retranslate();
    // The mask and filter items of the mask button's menu, into another menu.
    void addMaskItems(QMenu *menu);
    // The player's buttons are shown when a player is configured: play, stop, and pause or
    // resume (one place, one of them shown).
    void setPlayerConfigured(bool configured);
    void setPauseShown(bool pauseShown);
    void setPlayEnabled(bool enabled);
    // Pause, resume and stop.
    void setPlayerControlsEnabled(bool enabled);

    int maskState() const { return m_maskState; }
    void setMaskState(int state);
    void setFilterState(int state);

    // The controls the window's lock disables (the file list is not one of them). While
    // locked, the file list's menu does not open and a change of the selection leaves
    // "&ID3Tag" as the lock left it; the unlock gives it the state of the selection again.
    QList<QWidget *> lockableControls() const;
    void setLocked(bool locked);
    void setFileListEnabled(bool enabled);
    // Grey text on the button face colour, while a structure box holds the list.
    void setFileListGreyed(bool greyed);

signals:
    void directoryChanged(const QString &directory);
    void selectionChanged();
    void filesChanged();
    void fileClicked();                       // a single click in the file list
    void fileMenuRequested(const QPoint &at); // global position
    void directoryMenuRequested(const QPoint &at);
    // "&ID3Tag", or a double-click or Return on the list while it shows MP3 files.
    void editTagsRequested();
    // The play button, or Alt with a left click in the file list.
    void playRequested();
    // The pause or the resume button.
    void pauseResumeRequested();
    // The stop button, or Alt with a right click in the file list.
    void stopRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FillProgress;

    void setUpControls();
    void setUpViews();
    void layOut();
    void connectControls();
    void connectFileList();
    void connectTree();
    void driveChosen(int index);
    void directoryClicked(const QModelIndex &index);
    // A key moved the tree's current directory: the file list follows it.
    void treeMovedByKey();
    void followTree();
    // A double click or Return in the file list: the tag editor, with MP3 files selected.
    void requestEditTagsFromList();
    void showDirectory(const QString &directory, bool reveal);
    void nextMask();
    void nextFilter();
    void applyCaptions();
    void updateEditTag();
    // Alt with a click in the file list plays or stops; true when the event is taken.
    bool altClick(QEvent *event);
    // A refill of the same directory keeps the current file current and in view.
    void rememberCurrentFile();
    void restoreCurrentFile();

    QComboBox *m_drives;
    QTreeView *m_tree;
    QFileSystemModel *m_directories;
    QListView *m_files;
    FileListModel *m_model;
    QToolButton *m_mask;
    QToolButton *m_filterButton;
    QToolButton *m_sort;
    QToolButton *m_larger;
    QToolButton *m_smaller;
    QToolButton *m_editTag; // "&ID3Tag"
    QToolButton *m_play;
    QToolButton *m_pause;
    QToolButton *m_resume;
    QToolButton *m_stop;
    QSplitter *m_splitter = nullptr;
    bool m_splitInitially = false;
    std::unique_ptr<FillProgress> m_fillProgress;
    TreeReveal *m_reveal;    // brings the directory shown into the tree's view
    QTimer *m_treeSettle;    // runs while keys move through the tree
    bool m_treeFollowPending = false;
    bool m_followingTree = false;
    QString m_keptDirectory; // the current file of the list before a refill
    QString m_keptFile;
    bool m_filesTouched = false; // since the refill began
    int m_maskState = 0;
    int m_filter = 0;
    int m_fontSize = 8;
    bool m_locked = false;
    bool m_greyed = false;
    bool m_playerConfigured = true;
    bool m_pauseShown = true;
};

} // namespace zov
