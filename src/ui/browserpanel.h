#pragma once

#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QListView;
class QModelIndex;
class QPushButton;
class QTimer;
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
    QPushButton *m_mask;
    QPushButton *m_filterButton;
    QPushButton *m_sort;
    QPushButton *m_larger;
    QPushButton *m_smaller;
    QTimer *m_reveal;            // brings the directory shown into view
    bool m_revealPending = true; // until the user moves the tree
    int m_maskState = 0;
    int m_filter = 0;
    int m_fontSize = 8;
};

} // namespace zov
