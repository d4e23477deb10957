// The commands of the tag grid: the view groups, "Keep changes!", the column commands, the
// numbers in brackets, the tag editor and the right-click menus.

#include "platform/interaction.h"
#include "tag/genres.h"
#include "tag/tagreader.h"
#include "ui/columnpreviewdialog.h"
#include "ui/tageditordialog.h"
#include "ui/taggriddialog.h"
#include "ui/taggridmodel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace zov {
namespace {

// Calls `onHide` when the watched widget is hidden.
class HideWatcher : public QObject {
public:
    HideWatcher(QObject *parent, std::function<void()> onHide)
        : QObject(parent), m_onHide(std::move(onHide))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            m_onHide();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onHide;
};

// Calls `onEscape` for Escape in the watched widget and keeps the key from the window, whose
// own Escape would close it.
class EscapeWatcher : public QObject {
public:
    EscapeWatcher(QObject *parent, std::function<void()> onEscape)
        : QObject(parent), m_onEscape(std::move(onEscape))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_onEscape();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEscape;
};

} // namespace

void TagGridDialog::chooseGroup(int group)
{
    if (group == m_shownGroup || group < 0 || group >= m_groupNames.size()) {
        return;
    }
    // The kept flag alone would let an edit made after a store go without the question; the
    // view rows are compared with the master rows as well, so that no edit is dropped unasked.
    if (!m_kept || m_model->hasUnkeptEdits()) {
        // The German interface asks in English too.
        const QString question =
            tr("You did not keep the changes.\nIf you now change the view then all made changes "
               "will be lost!\n\nChange view?");
        if (m_interaction.ask(BoxKind::Confirmation, question, {Button::Yes, Button::No}) !=
            Button::Yes) {
            m_groups->setCurrentIndex(m_shownGroup);
            return;
        }
    }
    m_shownGroup = group;
    m_groups->setCurrentIndex(group);
    m_kept = false;
    rebuildView();
}

TagGridDialog::KeepScope TagGridDialog::askKeepScope()
{
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    tr("Generate tags for selected files? (Yes)\nFor all files press \"All\"."),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("keepQuestion"));
    QPushButton *yes = box.addButton(tr("&Yes"), QMessageBox::YesRole);
    QPushButton *abort = box.addButton(tr("Abort"), QMessageBox::RejectRole);
    QPushButton *all = box.addButton(tr("All", "keep button"), QMessageBox::AcceptRole);
    yes->setObjectName(QStringLiteral("keepYes"));
    abort->setObjectName(QStringLiteral("keepAbort"));
    all->setObjectName(QStringLiteral("keepAll"));
    box.setDefaultButton(yes);
    box.setEscapeButton(abort);
    box.exec();
    if (box.clickedButton() == yes) {
        return KeepScope::Selected;
    }
    return box.clickedButton() == all ? KeepScope::All : KeepScope::Abort;
}

void TagGridDialog::keepChanges()
{
    const KeepScope scope = askKeepScope();
    if (scope == KeepScope::Abort) {
        return;
    }
    QList<int> rows = selectedRows();
    if (scope == KeepScope::All) {
        rows.clear();
        for (int r = 0; r < m_model->rowCount(); ++r) {
            rows += r;
        }
    }
    // Numbered as the grid shows its rows, for the messages about them.
    QList<GeneratedTagRow> toStore;
    for (const int r : rows) {
        toStore += m_model->view()[r].row;
        toStore.last().cells[Number] = QString::number(r + 1);
    }
    KeepResult result;
    m_atPriority([&] { result = m_keep(toStore, m_directory); });
    if (!result.ran) {
        return; // a bad track cell stopped it before any write: the edits stay to be fixed
    }
    // Every row that did not fail is now its file's tag.
    QSet<QString> failed;
    for (const QString &path : result.failed) {
        failed.insert(QFileInfo(path).fileName());
    }
    QHash<QString, const GeneratedTagRow *> storedRows;
    QList<int> storedViewRows;
    for (qsizetype i = 0; i < toStore.size(); ++i) {
        const GeneratedTagRow &stored = toStore[i];
        if (!failed.contains(stored.cells[FileName])) {
            storedRows.insert(stored.cells[FileName], &stored);
            storedViewRows += rows[i];
        }
    }
    m_model->copyIntoMaster(storedRows);
    m_kept = true;
    // Only the status of the stored rows is read again. A rebuilt view would show the master
    // rows and so drop, unasked, the edits of the rows that were not stored (the rows outside
    // the selection, and those whose file could not be written); they stay on screen unkept,
    // and a change of the view asks about them.
    readStatus(storedViewRows);
}

void TagGridDialog::writeColumn(const QList<int> &rows, int column, const QString &text)
{
    for (const int r : rows) {
        m_model->setCell(r, column, text);
        if (GeneratedTagRow *master = m_model->masterRowOf(r)) {
            master->cells[column] = text;
        }
    }
}

void TagGridDialog::editColumn(int column, bool selectedOnly)
{
    if (!TagGridModel::editable(column)) {
        return;
    }
    QList<int> rows = selectedRows();
    if (!selectedOnly) {
        rows.clear();
        for (int r = 0; r < m_model->rowCount(); ++r) {
            rows += r;
        }
    }
    QHeaderView *header = m_grid->horizontalHeader();
    QWidget *editor = createColumnEditor(column, header);
    editor->setObjectName(QStringLiteral("columnEditor"));
    editor->setGeometry(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                        header->height());
    // Written once: by Enter, by a choice in the genre list, or by leaving the editor.
    auto done = std::make_shared<bool>(false);
    const auto finish = [this, editor, done, rows, column] {
        if (!std::exchange(*done, true)) {
            writeColumn(rows, column, columnEditorText(editor));
            editor->deleteLater();
        }
    };
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        connect(line, &QLineEdit::editingFinished, this, finish);
        // Escape drops the column's edit, as it drops a cell's; it does not reach the window,
        // which would close and take every edit not kept with it.
        line->installEventFilter(new EscapeWatcher(line, [this, line, done] {
            if (!std::exchange(*done, true)) {
                m_grid->setFocus();
                line->deleteLater();
            }
        }));
    } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
        connect(box, &QComboBox::activated, this, finish);
        // The list closed without a choice: nothing is written. A choice comes right after
        // the list has closed.
        box->view()->window()->installEventFilter(new HideWatcher(box, [box, done] {
            QTimer::singleShot(0, box, [box, done] {
                if (!std::exchange(*done, true)) {
                    box->deleteLater();
                }
            });
        }));
    }
    editor->show();
    editor->setFocus();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->showPopup();
    }
}

void TagGridDialog::increasingNumbers()
{
    int number = 1;
    for (const int r : selectedRows()) {
        m_model->setCell(r, Track, QStringLiteral("%1").arg(number++, 2, 10, QLatin1Char('0')));
    }
}

void TagGridDialog::cleanNumbers()
{
    for (const int r : selectedRows()) {
        m_model->setCell(r, Track, QString());
    }
}

void TagGridDialog::removeNumbersInCell(int row, int column)
{
    const QString text = m_model->cell(row, column);
    const QStringList groups = m_brackets.groups(text);
    QList<bool> remove;
    for (const QString &group : groups) {
        const QString question =
            tr("Should this number \"%1\" be removed from following text?\n\n%2").arg(group, text);
        remove += m_interaction.ask(BoxKind::Confirmation, question, {Button::Yes, Button::No}) ==
                  Button::Yes;
    }
    if (remove.contains(true)) {
        m_model->setCell(row, column, m_brackets.remove(text, remove));
    }
}

void TagGridDialog::removeNumbersInColumn(int column)
{
    QList<ColumnChange> changes;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QString text = m_model->cell(r, column);
        const QStringList groups = m_brackets.groups(text);
        if (groups.isEmpty()) {
            continue;
        }
        const QString changed = m_brackets.remove(text, QList<bool>(groups.size(), true));
        if (changed != text) {
            changes += ColumnChange{r + 1, text, changed};
        }
    }
    m_preview->fill(changes, column);
    for (const ColumnChange &c : m_preview->run()) {
        m_model->setCell(c.row - 1, column, c.replacement);
    }
}

void TagGridDialog::editFile(int row, bool withRowValues)
{
    if (!m_editor || row < 0 || row >= m_model->rowCount()) {
        return;
    }
    const QString path = pathOf(row);
    std::optional<TagEditorDialog::RowValues> values;
    if (withRowValues) {
        values = TagEditorDialog::RowValues{m_model->cell(row, Title), m_model->cell(row, Artist),
                                            m_model->cell(row, Album), m_model->cell(row, Year),
                                            genreIndex(m_model->cell(row, Genre)).value_or(0)};
    }
    m_editor->editGridFile(path, values);
    m_model->setTagOnDisk(row, get_id3tag(path, m_interaction).tagPresent);
}

void TagGridDialog::headerMenu(const QPoint &at)
{
    const int column = m_grid->horizontalHeader()->logicalIndexAt(at);
    if (column < 0) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridHeaderMenu"));
    const auto item = [&menu](const QString &text, const char *name, bool enabled) {
        QAction *a = menu.addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setEnabled(enabled);
        return a;
    };
    QAction *unsorted = item(tr("unsort"), "unsortAction", true);
    QAction *numbers = nullptr, *clean = nullptr, *all = nullptr, *selected = nullptr,
            *brackets = nullptr;
    if (column == Track) {
        numbers =
            item(tr("generate increasing numbers for selected files"), "increasingNumbers", true);
        clean = item(tr("clean numbers for selection"), "cleanNumbers", true);
    } else {
        const bool editable = TagGridModel::editable(column);
        all = item(tr("edit column for all files"), "editColumnAll", editable);
        selected = item(tr("edit column for selected files"), "editColumnSelected", editable);
        brackets = item(tr("remove numbers put in brackets"), "removeNumbersColumn",
                        column >= Title && column <= Comment);
    }
    QAction *chosen = menu.exec(m_grid->horizontalHeader()->mapToGlobal(at));
    if (!chosen) {
        return;
    }
    if (chosen == unsorted) {
        unsort();
    } else if (chosen == numbers) {
        increasingNumbers();
    } else if (chosen == clean) {
        cleanNumbers();
    } else if (chosen == all || chosen == selected) {
        editColumn(column, chosen == selected);
    } else if (chosen == brackets) {
        removeNumbersInColumn(column);
    }
}

void TagGridDialog::cellMenu(const QPoint &at)
{
    const QModelIndex index = m_grid->indexAt(at);
    if (!index.isValid()) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("gridCellMenu"));
    QAction *edit = menu.addAction(tr("edit"));
    QAction *oldTag = menu.addAction(tr("old ID3Tag"));
    QAction *newTag = menu.addAction(tr("new ID3Tag"));
    QAction *brackets = menu.addAction(tr("remove numbers put in brackets"));
    edit->setObjectName(QStringLiteral("editCell"));
    oldTag->setObjectName(QStringLiteral("oldTag"));
    newTag->setObjectName(QStringLiteral("newTag"));
    brackets->setObjectName(QStringLiteral("removeNumbersCell"));
    edit->setEnabled(TagGridModel::editable(index.column()));
    brackets->setEnabled(index.column() >= Title && index.column() <= Comment);
    QAction *chosen = menu.exec(m_grid->viewport()->mapToGlobal(at));
    if (chosen == edit) {
        m_grid->setCurrentIndex(index);
        m_grid->edit(index);
    } else if (chosen == oldTag || chosen == newTag) {
        editFile(index.row(), chosen == newTag);
    } else if (chosen == brackets) {
        removeNumbersInCell(index.row(), index.column());
    }
}

} // namespace zov
