#include "ui/taggridmodel.h"

#include "tag/genres.h"

#include <QComboBox>
#include <QDataStream>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

namespace zov {
namespace {

const QString kCellMime = QStringLiteral("application/x-zov-grid-cell");

bool inRowExchange(int column)
{
    return column >= Title && column <= Comment;
}

QComboBox *genreBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("genreEditor"));
    box->setAccessibleName(TagGridModel::columnTitle(Genre));
    box->addItem(QString());
    for (const quint8 index : genresSorted()) {
        box->addItem(genreName(index));
    }
    return box;
}

QLineEdit *lineEditor(int column, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(QStringLiteral("cellEditor"));
    line->setAccessibleName(TagGridModel::columnTitle(column));
    if (const int limit = TagGridModel::maxLength(column); limit > 0) {
        line->setMaxLength(limit);
    }
    return line;
}

} // namespace

TagGridModel::TagGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void TagGridModel::setMaster(QList<GeneratedTagRow> rows)
{
    m_master = std::move(rows);
    for (qsizetype i = 0; i < m_master.size(); ++i) {
        m_master[i].cells[Number] = QString::number(i + 1);
    }
}

GeneratedTagRow *TagGridModel::masterRow(const QString &fileName)
{
    for (GeneratedTagRow &r : m_master) {
        if (r.cells[FileName] == fileName) {
            return &r;
        }
    }
    return nullptr;
}

void TagGridModel::copyIntoMaster(const QHash<QString, const GeneratedTagRow *> &rows)
{
    for (GeneratedTagRow &master : m_master) {
        if (const GeneratedTagRow *row = rows.value(master.cells[FileName])) {
            const QString number = master.cells[Number];
            master = *row;
            master.cells[Number] = number;
        }
    }
}

GeneratedTagRow *TagGridModel::masterRowOf(int viewRow)
{
    const int number = m_view.value(viewRow).row.cells[Number].toInt();
    return number >= 1 && number <= m_master.size() ? &m_master[number - 1] : nullptr;
}

bool TagGridModel::hasUnkeptEdits() const
{
    for (const GridViewRow &shown : m_view) {
        const int number = shown.row.cells[Number].toInt();
        if (number < 1 || number > m_master.size()) {
            continue;
        }
        const GeneratedTagRow &master = m_master[number - 1];
        for (int c = Track; c < kGridColumns; ++c) {
            if (shown.row.cells[c] != master.cells[c]) {
                return true;
            }
        }
    }
    return false;
}

void TagGridModel::setView(QList<GridViewRow> rows)
{
    beginResetModel();
    m_view = std::move(rows);
    endResetModel();
}

QString TagGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_view.size() || column < 0 || column >= kGridColumns) {
        return {};
    }
    return column == Number ? statusText(m_view[row].tagOnDisk) : m_view[row].row.cells[column];
}

void TagGridModel::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_view.size() || column <= FileName || column >= kGridColumns) {
        return;
    }
    m_view[row].row.cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void TagGridModel::setTagOnDisk(int row, bool present)
{
    if (row >= 0 && row < m_view.size()) {
        m_view[row].tagOnDisk = present;
        emit dataChanged(index(row, Number), index(row, Number));
    }
}

void TagGridModel::sortView(int column, Qt::SortOrder order)
{
    beginResetModel();
    const auto key = [column](const GridViewRow &r) {
        return column == Number ? statusText(r.tagOnDisk) : r.row.cells[column];
    };
    std::stable_sort(m_view.begin(), m_view.end(), [&](const GridViewRow &a, const GridViewRow &b) {
        return order == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
    });
    endResetModel();
}

void TagGridModel::unsort()
{
    beginResetModel();
    std::stable_sort(m_view.begin(), m_view.end(), [](const GridViewRow &a, const GridViewRow &b) {
        return a.row.cells[Number].toInt() < b.row.cells[Number].toInt();
    });
    endResetModel();
}

bool TagGridModel::exchange(const QModelIndex &from, const QModelIndex &to)
{
    if (!from.isValid() || !to.isValid() || from == to) {
        return false;
    }
    const int a = from.column(), b = to.column();
    if (a == Track && b == Track) {
        std::swap(m_view[from.row()].row.cells[Track], m_view[to.row()].row.cells[Track]);
    } else if (inRowExchange(a) && inRowExchange(b) && from.row() == to.row()) {
        GeneratedTagRow &row = m_view[from.row()].row;
        std::swap(row.cells[a], row.cells[b]);
        if (GeneratedTagRow *master = masterRow(row.cells[FileName])) {
            std::swap(master->cells[a], master->cells[b]);
        }
    } else {
        return false;
    }
    emit dataChanged(from, from);
    emit dataChanged(to, to);
    return true;
}

int TagGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_view.size());
}

int TagGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kGridColumns;
}

QVariant TagGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return cell(index.row(), index.column());
}

bool TagGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !editable(index.column())) {
        return false;
    }
    QString text = value.toString();
    if (const int limit = maxLength(index.column()); limit > 0) {
        text.truncate(limit);
    }
    setCell(index.row(), index.column(), text);
    return true;
}

QVariant TagGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return columnTitle(section);
    }
    // A row is numbered by its place in the master table, so that its number moves with it
    // when the view is sorted and a group's view shows its files' own numbers.
    return section >= 0 && section < m_view.size() ? QVariant(m_view[section].row.cells[Number])
                                                   : QVariant();
}

Qt::ItemFlags TagGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid()) {
        return f;
    }
    if (editable(index.column())) {
        f |= Qt::ItemIsEditable;
    }
    if (index.column() == Track || inRowExchange(index.column())) {
        f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    return f;
}

QStringList TagGridModel::mimeTypes() const
{
    return {kCellMime};
}

QMimeData *TagGridModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty()) {
        return nullptr;
    }
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << indexes.first().row() << indexes.first().column();
    auto *data = new QMimeData;
    data->setData(kCellMime, bytes);
    return data;
}

QModelIndex TagGridModel::sourceOf(const QMimeData *data) const
{
    if (!data || !data->hasFormat(kCellMime)) {
        return {};
    }
    QDataStream in(data->data(kCellMime));
    int row = -1, column = -1;
    in >> row >> column;
    return index(row, column);
}

bool TagGridModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                   const QModelIndex &parent) const
{
    const QModelIndex from = sourceOf(data);
    if (!from.isValid() || !parent.isValid() || from == parent) {
        return false;
    }
    return (from.column() == Track && parent.column() == Track) ||
           (inRowExchange(from.column()) && inRowExchange(parent.column()) &&
            from.row() == parent.row());
}

bool TagGridModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    return exchange(sourceOf(data), parent);
}

// A copy to the view: after a move it would empty the cell dragged from, which the exchange
// has just given its new text.
Qt::DropActions TagGridModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

Qt::DropActions TagGridModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QString TagGridModel::columnTitle(int column)
{
    static const char *const titles[] = {
        QT_TR_NOOP("Status"),  QT_TR_NOOP("Filename"), QT_TR_NOOP("Track"),
        QT_TR_NOOP("Title"),   QT_TR_NOOP("Artist"),   QT_TR_NOOP("Album"),
        QT_TR_NOOP("Comment"), QT_TR_NOOP("Year"),     QT_TR_NOOP("Genre")};
    return column >= 0 && column < kGridColumns ? tr(titles[column]) : QString();
}

QString TagGridModel::statusText(bool tagOnDisk)
{
    return tagOnDisk ? tr("Tag!") : QString();
}

int TagGridModel::maxLength(int column)
{
    switch (column) {
    case Track:
        return 3;
    case Comment:
        return 30;
    case Year:
        return 4;
    default:
        return 0;
    }
}

QWidget *TagGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    if (index.column() == Genre) {
        QComboBox *box = genreBox(parent);
        auto *self = const_cast<TagGridDelegate *>(this);
        connect(box, &QComboBox::activated, self, [self, box] {
            emit self->commitData(box);
            emit self->closeEditor(box, NoHint);
        });
        QTimer::singleShot(0, box, &QComboBox::showPopup); // the genre list opens at once
        return box;
    }
    return lineEditor(index.column(), parent);
}

void TagGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setCurrentIndex(std::max(0, box->findText(text)));
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    }
}

void TagGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                   const QModelIndex &index) const
{
    model->setData(index, columnEditorText(editor));
}

bool TagGridDelegate::eventFilter(QObject *editor, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(line);
            emit closeEditor(line, NoHint);
            emit committedWithEnter();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

QWidget *createColumnEditor(int column, QWidget *parent)
{
    if (column == Genre) {
        return genreBox(parent);
    }
    return lineEditor(column, parent);
}

QString columnEditorText(const QWidget *editor)
{
    if (const auto *box = qobject_cast<const QComboBox *>(editor)) {
        return box->currentText();
    }
    if (const auto *line = qobject_cast<const QLineEdit *>(editor)) {
        return line->text();
    }
    return {};
}

} // namespace zov
