#pragma once

#include "fromname/extraction.h"
#include "fromname/keepchanges.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace zov {

class ColumnPreviewDialog;
class Interaction;
class TagEditorDialog;
class TagGridDelegate;
class TagGridModel;

// Runs an operation at the priority of the window's batches, and back to normal after it.
using RunAtPriority = std::function<void(const std::function<void()> &)>;
// Stores the rows into the tags of their files in `directory` ("Keep changes!").
using KeepFunction =
    std::function<KeepResult(const QList<GeneratedTagRow> &rows, const QString &directory)>;
// "remove numbers put in brackets" on one cell's text: its number groups, and the text with
// the chosen ones removed.
struct BracketNumbers {
    std::function<QStringList(const QString &text)> groups;
    std::function<QString(const QString &text, const QList<bool> &remove)> remove;
};

// "Filename to ID3Tag": the generated-tag rows of one directory's files, corrected cell by cell
// or column by column in the view, and stored into the files' tags with "Keep changes!". The
// column commands and the exchanges within a row reach the master rows at once; every other
// edit only when its row is stored, so that rebuilding the view drops it. The view is rebuilt
// only when the user changes it, after the question whenever an edit would be dropped; a store
// leaves the edits of the rows it did not store in the view.
class TagGridDialog : public QDialog {
    Q_OBJECT
public:
    // `editor` opens the files for "new ID3Tag" and "old ID3Tag".
    TagGridDialog(Interaction &interaction, TagEditorDialog *editor, const QString &workDir,
                  QWidget *parent = nullptr);
    ~TagGridDialog() override;

    void setRunAtPriority(RunAtPriority run) { m_atPriority = std::move(run); }
    void setKeep(KeepFunction keep) { m_keep = std::move(keep); }
    void setBracketNumbers(BracketNumbers brackets) { m_brackets = std::move(brackets); }

    // "&Go!": reads the tags and dates of `paths` (files of `directory`) at the batch
    // priority, extracts with `settings` and shows the grid modally.
    void runOn(const QString &directory, const QStringList &paths,
               const ExtractionSettings &settings);
    // Fills both tables from the extraction, shows "All" and selects the first row.
    void load(const QString &directory, const Extraction &extraction);

    // The commands of the menus and buttons, on the view's rows (0-based).
    void chooseGroup(int group);
    void keepChanges();
    void increasingNumbers();
    void cleanNumbers();
    void editColumn(int column, bool selectedOnly);
    void removeNumbersInCell(int row, int column);
    void removeNumbersInColumn(int column);
    void editFile(int row, bool withRowValues);
    void unsort();

    // The view rows from the top to the bottom of the selection.
    QList<int> selectedRows() const;
    ColumnPreviewDialog *preview() const { return m_preview; }

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class KeepScope { Selected, All, Abort };

    void buildControls();
    void connectControls();
    void rebuildView();
    // Reads the tags of the files of the view rows for the status column.
    void readStatus(const QList<int> &rows);
    void selectRow(int row);
    void sortBy(int column);
    void setRowHeight(int height);
    void nextRowAfterEnter();
    void writeColumn(const QList<int> &rows, int column, const QString &text);
    void headerMenu(const QPoint &at);
    void cellMenu(const QPoint &at);
    KeepScope askKeepScope();
    QString pathOf(int row) const;
    void updateDirectoryLabel();

    Interaction &m_interaction;
    TagEditorDialog *m_editor;
    QString m_workDir;
    RunAtPriority m_atPriority;
    KeepFunction m_keep;
    BracketNumbers m_brackets;
    QString m_directory;
    QStringList m_groupNames; // the extraction's groups; the first is "All"
    int m_shownGroup = 0;
    bool m_kept = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_rowHeight = 18;

    TagGridModel *m_model;
    TagGridDelegate *m_delegate;
    QComboBox *m_groups;
    QPushButton *m_larger;
    QPushButton *m_smaller;
    QLabel *m_directoryLabel;
    QTableView *m_grid;
    QProgressBar *m_progress;
    QPushButton *m_help;
    QPushButton *m_keepButton;
    QPushButton *m_exit;
    ColumnPreviewDialog *m_preview;
};

// A long directory as ".." and its last components, at most `width` characters when the last
// component allows it.
QString shortDirectory(const QString &directory, int width = 60);

} // namespace zov
