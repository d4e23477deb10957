#pragma once

#include <QWidget>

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

// The upper half of the main window: the drives, the directory tree of the chosen drive, and
// the files of the directory shown, with the mask, tag filter, sort and font size controls.
class BrowserPanel : public QWidget {
    Q_OBJECT
public:
    explicit BrowserPanel(QWidget *parent = nullptr);

    QString directory() const;
    void setDirectory(const QString &directory);
    void refresh();
    // Full paths of the selected files, in list order.
    QStringList selectedFiles() const;
    int fileCount() const;
    int selectedCount() const;
    int filterState() const { return m_filter; }
    bool sortIgnoringNonCharacters() const;
    int fontSize() const { return m_fontSize; }
    void setFontSize(int points);
    QList<int> selectedRows() const;
    void selectRows(const QList<int> &rows);
    void selectFile(const QString &fileName); // every entry of that name
    void selectAll();
    void deselectAll();
    void invertSelection();
    void retranslate();
    // The mask and filter items of the mask button's menu, into another menu.
    void addMaskItems(QMenu *menu);
    // The player's buttons are shown when a player is configured.
    void setPlayerConfigured(bool configured);

    int maskState() const { return m_maskState; }
    void setMaskState(int state);
    void setFilterState(int state);

signals:
    void directoryChanged(const QString &directory);
    void selectionChanged();
    void filesChanged();
    void fileClicked();                       // a single click in the file list
    void fileMenuRequested(const QPoint &at); // global position
    void directoryMenuRequested(const QPoint &at);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void driveChosen(int index);
    void directoryClicked(const QModelIndex &index);
    void nextMask();
    void nextFilter();
    void applyCaptions();
    void showInTree(const QString &directory); // once the tree has read that far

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
    QTimer *m_reveal;            // brings the directory shown into view
    bool m_revealPending = true; // until the user moves the tree
    int m_maskState = 0;
    int m_filter = 0;
    int m_fontSize = 8;
};

} // namespace zov
