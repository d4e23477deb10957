#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTableWidget;

namespace zov {

// One cell that a column-wide command of the tag grid would change.
struct ColumnChange {
    int row = 0; // the grid's view row, 1-based
    QString current;
    QString replacement;
};

// "Preview": the changes of a column-wide command of the tag grid, one row per changed cell.
// A double-click excludes a row or takes it in again; "Keep changes" hands back the rows not
// excluded, "&Cancel" none.
class ColumnPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ColumnPreviewDialog(QWidget *parent = nullptr);

    // The list becomes exactly `changes`, for the grid column `column`.
    void fill(QList<ColumnChange> changes, int column);
    int column() const { return m_column; }
    // Shows the list modally when it is not empty; the changes accepted (none after "&Cancel"
    // or with an empty list).
    QList<ColumnChange> run();
    void toggleExcluded(int row);
    void retranslate();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showRows();
    void fitColumns();
    void placeOnScreen();
    int besideTheColumns() const;
    void setRowHeight(int height);

    QList<ColumnChange> m_changes;
    QList<bool> m_excluded;
    int m_column = 0;
    int m_rowHeight = 16;
    QTableWidget *m_list;
    QPushButton *m_keep;
    QPushButton *m_cancel;
    QPushButton *m_larger;
    QPushButton *m_smaller;
};

} // namespace zov
