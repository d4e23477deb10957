#pragma once

#include "fromname/extraction.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

namespace zov {

// A row of the tag grid's view: the generated row (its Number cell holds the master number)
// and whether the file had a tag on disk when the view was built.
struct GridViewRow {
    GeneratedTagRow row;
    bool tagOnDisk = false;
};

// The tag grid's two tables: the master rows in the extraction's order and the view rows
// shown. Edits in a cell reach only the view; the exchanges within one row reach the master
// row of the same file at once.
class TagGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TagGridModel(QObject *parent = nullptr);

    void setMaster(QList<GeneratedTagRow> rows);
    const QList<GeneratedTagRow> &master() const { return m_master; }
    // The master row of the file, or nullptr.
    GeneratedTagRow *masterRow(const QString &fileName);
    // Each master row whose file has a row in `rows` takes that row; it keeps its number.
    void copyIntoMaster(const QHash<QString, const GeneratedTagRow *> &rows);
    // The master row whose number the view row holds, or nullptr.
    GeneratedTagRow *masterRowOf(int viewRow);
    // Whether a view row differs from its master row in a cell that can be edited: an edit
    // that a rebuilt view would drop.
    bool hasUnkeptEdits() const;

    void setView(QList<GridViewRow> rows);
    const QList<GridViewRow> &view() const { return m_view; }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void setTagOnDisk(int row, bool present);

    // A stable sort of the view by the column's text in plain character order; the status
    // column sorts by what it shows.
    void sortView(int column, Qt::SortOrder order);
    // Back to the order of the master numbers.
    void unsort();

    // Exchanges two cells: track cells between rows (the view only), or two of title, artist,
    // album and comment within one row (in the master too). False when the pair may not be
    // exchanged.
    bool exchange(const QModelIndex &from, const QModelIndex &to);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    static QString columnTitle(int column);
    static QString statusText(bool tagOnDisk);
    // The in-place edit limit of a column: 0 for none.
    static int maxLength(int column);
    static bool editable(int column) { return column >= Track; }

private:
    QModelIndex sourceOf(const QMimeData *data) const;

    QList<GeneratedTagRow> m_master;
    QList<GridViewRow> m_view;
};

// The in-place editors: a line with the column's limit, and the genre list in the genre
// column. Enter commits and asks for the next row; Escape drops the edit.
class TagGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

signals:
    void committedWithEnter();

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;
};

// An editor for a whole column (the header's "edit column" items): a line with the column's
// limit, or the genre list.
QWidget *createColumnEditor(int column, QWidget *parent);
QString columnEditorText(const QWidget *editor);

} // namespace zov
