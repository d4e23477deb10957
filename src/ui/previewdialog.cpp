#include "ui/previewdialog.h"

#include "platform/interaction.h"
#include "rename/workfiles.h"
#include "ui/helpwindow.h"
#include "ui/widgethelpers.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QStyleHints>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace zov {
namespace {

constexpr int kHelpContext = 5;
constexpr std::array<int, 5> kColumnWidths = {50, 80, 100, 350, 500};
enum Column { StatusColumn, InfoColumn, CurrentColumn, NewNameColumn, PathColumn };

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

PreviewDialog::PreviewDialog(PreviewTable table, Options options, Interaction &interaction,
                             QWidget *parent)
    : QDialog(parent), m_table(std::move(table)), m_options(std::move(options)),
      m_interaction(interaction), m_grid(named(new QTableWidget, "previewGrid")),
      m_exclude(named(new QPushButton, "previewExclude")),
      m_reinitialize(named(new QPushButton, "previewReinitialize")),
      m_errorsOnly(named(new QPushButton, "previewErrorsOnly")),
      m_edit(named(new QPushButton, "previewEdit")),
      m_rename(named(new QPushButton, "previewRename")),
      m_cancel(named(new QPushButton, "previewCancel")),
      m_help(named(new QPushButton, "previewHelp")), m_menu(named(new QMenu(this), "previewMenu"))
{
    setObjectName(QStringLiteral("previewDialog"));
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(566, 350);
    resize(760, 460);

    m_grid->setColumnCount(int(kColumnWidths.size()));
    for (int c = 0; c < int(kColumnWidths.size()); ++c) {
        m_grid->setColumnWidth(c, kColumnWidths[std::size_t(c)]);
    }
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    tighten(layout);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buildButtons());
    buildMenu();
    connectCommands();

    m_exclude->setEnabled(!m_options.structureOption);
    m_menuExclude->setEnabled(!m_options.structureOption);
    setTagEditing({});
    // Input meant for the main window must not confirm the rename in a dialog that opened
    // in its way: a Return typed ahead, or the second click of a double click on "&Preview"
    // that lands where the dialog now is. No button is the one that Return presses (Qt makes
    // the first auto-default button the default one otherwise), and "&Rename" takes neither a
    // click nor its key until the dialog has been shown for the double-click interval.
    for (QPushButton *b :
         {m_exclude, m_reinitialize, m_errorsOnly, m_edit, m_rename, m_cancel, m_help}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    m_rename->setEnabled(false);

    showRows();
    if (!m_options.reopened) {
        m_grid->selectRow(0);
    }
    retranslate();
}

QWidget *PreviewDialog::buildButtons()
{
    // Two halves of the grid's width: the commands on the rows at the left, the ending ones
    // at the right.
    auto *buttons = new QWidget;
    auto *grid = new QGridLayout(buttons);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    for (QPushButton *b :
         {m_exclude, m_reinitialize, m_errorsOnly, m_edit, m_rename, m_cancel, m_help}) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed); // the halves stay equal
    }
    int row = 0;
    for (QPushButton *b : {m_exclude, m_reinitialize, m_errorsOnly, m_edit}) {
        grid->addWidget(b, row++, 0);
    }
    row = 0;
    for (QPushButton *b : {m_rename, m_cancel, m_help}) {
        grid->addWidget(b, row++, 1);
    }
    return buttons;
}

void PreviewDialog::buildMenu()
{
    m_menuEdit = named(m_menu->addAction(QString()), "previewMenuEdit");
    m_menuExclude = named(m_menu->addAction(QString()), "previewMenuExclude");
    m_menuReinitialize = named(m_menu->addAction(QString()), "previewMenuReinitialize");
    m_menuErrorsOnly = named(m_menu->addAction(QString()), "previewMenuErrorsOnly");
}

void PreviewDialog::connectCommands()
{
    connect(m_exclude, &QPushButton::clicked, this, &PreviewDialog::toggleExcluded);
    connect(m_reinitialize, &QPushButton::clicked, this, &PreviewDialog::reinitialize);
    connect(m_errorsOnly, &QPushButton::clicked, this, &PreviewDialog::showOnlyErrors);
    connect(m_edit, &QPushButton::clicked, this, &PreviewDialog::editTags);
    connect(m_rename, &QPushButton::clicked, this, &PreviewDialog::confirmRename);
    connect(m_cancel, &QPushButton::clicked, this, &PreviewDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(kHelpContext, this); });
    connect(m_menuEdit, &QAction::triggered, this, &PreviewDialog::editTags);
    connect(m_menuExclude, &QAction::triggered, this, &PreviewDialog::toggleExcluded);
    connect(m_menuReinitialize, &QAction::triggered, this, &PreviewDialog::reinitialize);
    connect(m_menuErrorsOnly, &QAction::triggered, this, &PreviewDialog::showOnlyErrors);
    connect(m_grid, &QTableWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->exec(m_grid->viewport()->mapToGlobal(at)); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_editing) {
            editTags();
        }
    });
}

void PreviewDialog::setTagEditing(PreviewTagEditing editing)
{
    m_editing = std::move(editing);
    const bool available = bool(m_editing);
    m_edit->setEnabled(available);
    m_menuEdit->setEnabled(available);
}

void PreviewDialog::showRows()
{
    const QList<PreviewRow> &rows = m_table.rows();
    m_grid->clearContents();
    // At least one row, an empty one when there are no files.
    m_grid->setRowCount(std::max(int(rows.size()), 1));
    for (int i = 0; i < int(rows.size()); ++i) {
        const PreviewRow &r = rows[i];
        m_grid->setItem(i, StatusColumn, cell(previewStatusText(r.status)));
        m_grid->setItem(i, InfoColumn, cell(r.info));
        m_grid->setItem(i, CurrentColumn, cell(r.current()));
        m_grid->setItem(i, NewNameColumn, cell(r.newName));
        m_grid->setItem(i, PathColumn, cell(r.path));
    }
}

void PreviewDialog::showStatuses()
{
    const QList<PreviewRow> &rows = m_table.rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        m_grid->item(i, StatusColumn)->setText(previewStatusText(rows[i].status));
        m_grid->item(i, InfoColumn)->setText(rows[i].info);
    }
}

std::pair<int, int> PreviewDialog::selectedRange() const
{
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        return {-1, -1};
    }
    int top = selected.first().row();
    int bottom = top;
    for (const QModelIndex &index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    }
    return {top, bottom};
}

void PreviewDialog::toggleExcluded()
{
    if (m_options.structureOption) {
        return;
    }
    const auto [top, bottom] = selectedRange();
    if (top < 0) {
        return;
    }
    m_table.toggleExcluded(top, bottom);
    showStatuses();
}

void PreviewDialog::showOnlyErrors()
{
    if (!m_table.keepOnlyRowsWithErrors()) {
        return;
    }
    showRows();
    m_grid->selectRow(0);
}

void PreviewDialog::editTags()
{
    const auto [top, bottom] = selectedRange();
    if (!m_editing || top < 0) {
        return;
    }
    QList<int> rows;
    QStringList paths;
    for (int i = top; i <= bottom && i < int(m_table.rows().size()); ++i) {
        if (!m_table.rows()[i].path.isEmpty()) {
            rows << i;
            paths << m_table.rows()[i].path;
        }
    }
    if (paths.isEmpty()) {
        return;
    }
    const QList<bool> saved = m_editing(paths);
    // The new names are not computed again here; "Re-initialize preview" does that.
    for (int k = 0; k < int(rows.size()) && k < int(saved.size()); ++k) {
        if (saved[k]) {
            m_table.markModified(rows[k]);
        }
    }
    showStatuses();
}

void PreviewDialog::reinitialize()
{
    m_outcome = PreviewOutcome::Reinitialize;
    QDialog::reject();
}

void PreviewDialog::confirmRename()
{
    QString error;
    if (!m_table.writeApprovedList(WorkFiles(m_options.workDir), &error)) {
        // Nothing is renamed: the run would not know which files the user kept.
        m_interaction.inform(BoxKind::Error,
                             tr("The files to rename could not be listed; nothing is "
                                "renamed.\n\n") +
                                 error);
        m_outcome = PreviewOutcome::Cancel;
        QDialog::reject();
        return;
    }
    m_outcome = PreviewOutcome::Rename;
    QDialog::accept();
}

void PreviewDialog::retranslate()
{
    setWindowTitle(m_table.caption());
    m_grid->setHorizontalHeaderLabels({tr("Status"), tr("Info"), tr("Current filename"),
                                       tr("Previewed filename"),
                                       tr("Current filename including path")});
    for (int c = 0; c < int(kColumnWidths.size()); ++c) {
        m_grid->setColumnWidth(c, kColumnWidths[std::size_t(c)]);
    }
    widenToCaptions(m_grid->horizontalHeader()); // the German captions are longer
    m_grid->setToolTip(tr("rightclick for pop-up-menu"));
    m_exclude->setText(tr("Exclude/include selected file for renaming"));
    m_reinitialize->setText(tr("Re-initialize preview"));
    m_reinitialize->setToolTip(tr("Click this after changing contents of ID3Tag!"));
    m_errorsOnly->setText(tr("Show only files with errors in ID3Tag"));
    m_edit->setText(tr("Edit &ID3Tag/filename"));
    m_rename->setText(tr("&Rename"));
    m_cancel->setText(tr("&Cancel"));
    m_help->setText(tr("&Help"));
    // The key is only shown in the menu: the edit button's mnemonic is the key, and one key
    // that both own would do nothing.
    m_menuEdit->setText(tr("edit ID3Tag/filename") + QLatin1Char('\t') +
                        QKeySequence(Qt::ALT | Qt::Key_I).toString(QKeySequence::NativeText));
    m_menuExclude->setText(tr("exclude/include selected files"));
    m_menuReinitialize->setText(tr("re-initialize preview"));
    m_menuErrorsOnly->setText(tr("show only files with errors in ID3Tag"));
    showStatuses();
}

void PreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_renameArmed && !m_arming) {
        m_arming = true;
        QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this, [this] {
            m_renameArmed = true;
            m_rename->setEnabled(true);
        });
    }
}

void PreviewDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

} // namespace zov
