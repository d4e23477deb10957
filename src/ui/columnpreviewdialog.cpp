#include "ui/columnpreviewdialog.h"

#include "ui/widgethelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov {
namespace {

constexpr int kNumberWidth = 46;
constexpr int kMinRowHeight = 16;
constexpr int kMaxRowHeight = 22;

QTableWidgetItem *item(const QString &text)
{
    auto *i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return i;
}

} // namespace

ColumnPreviewDialog::ColumnPreviewDialog(QWidget *parent)
    : QDialog(parent), m_list(named(new QTableWidget, "columnPreviewList")),
      m_keep(named(new QPushButton, "columnPreviewKeep")),
      m_cancel(named(new QPushButton, "columnPreviewCancel")),
      m_larger(named(new QPushButton, "columnPreviewLarger")),
      m_smaller(named(new QPushButton, "columnPreviewSmaller"))
{
    setObjectName(QStringLiteral("columnPreviewDialog"));
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(483, 410);
    m_list->setColumnCount(3);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_larger->setText(QStringLiteral("+"));
    m_smaller->setText(QStringLiteral("-"));
    m_larger->setFixedWidth(28);
    m_smaller->setFixedWidth(28);
    connect(m_list, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { toggleExcluded(row); });
    connect(m_keep, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_larger, &QPushButton::clicked, this, [this] { setRowHeight(m_rowHeight + 2); });
    connect(m_smaller, &QPushButton::clicked, this, [this] { setRowHeight(m_rowHeight - 2); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_larger);
    buttons->addWidget(m_smaller);
    buttons->addStretch();
    buttons->addWidget(m_keep);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    tighten(layout);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(minimumSize());
    setRowHeight(kMinRowHeight);
    retranslate();
}

void ColumnPreviewDialog::fill(QList<ColumnChange> changes, int column)
{
    m_changes = std::move(changes);
    m_excluded = QList<bool>(m_changes.size(), false);
    m_column = column;
    showRows();
}

QList<ColumnChange> ColumnPreviewDialog::run()
{
    if (m_changes.isEmpty()) {
        return {};
    }
    if (parentWidget()) {
        move(parentWidget()->window()->pos() + QPoint(56, 61));
    }
    QList<ColumnChange> accepted;
    if (exec() == QDialog::Accepted) {
        for (qsizetype i = 0; i < m_changes.size(); ++i) {
            if (!m_excluded[i]) {
                accepted += m_changes[i];
            }
        }
    }
    m_changes.clear(); // the next fill decides afresh
    m_excluded.clear();
    return accepted;
}

void ColumnPreviewDialog::toggleExcluded(int row)
{
    if (row >= 0 && row < m_excluded.size()) {
        m_excluded[row] = !m_excluded[row];
        showRows();
    }
}

void ColumnPreviewDialog::showRows()
{
    m_list->setRowCount(int(m_changes.size()));
    for (int i = 0; i < int(m_changes.size()); ++i) {
        const ColumnChange &c = m_changes[i];
        const QString number = QString::number(c.row);
        m_list->setItem(i, 0,
                        item(m_excluded[i] ? tr("exclude") + QLatin1Char(' ') + number : number));
        m_list->setItem(i, 1, item(c.current));
        m_list->setItem(i, 2, item(c.replacement));
    }
}

void ColumnPreviewDialog::setRowHeight(int height)
{
    m_rowHeight = std::clamp(height, kMinRowHeight, kMaxRowHeight);
    QFont f = m_list->font();
    f.setPixelSize(m_rowHeight - 4);
    m_list->setFont(f);
    m_list->verticalHeader()->setMinimumSectionSize(m_rowHeight);
    m_list->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_larger->setEnabled(m_rowHeight < kMaxRowHeight);
    m_smaller->setEnabled(m_rowHeight > kMinRowHeight);
}

void ColumnPreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int rest = std::max(0, m_list->viewport()->width() - kNumberWidth);
    m_list->setColumnWidth(0, kNumberWidth);
    m_list->setColumnWidth(1, rest / 2);
    m_list->setColumnWidth(2, rest - rest / 2);
}

void ColumnPreviewDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

void ColumnPreviewDialog::retranslate()
{
    setWindowTitle(tr("Preview"));
    m_list->setHorizontalHeaderLabels({tr("Row"), tr("Current text"), tr("New text")});
    m_list->setToolTip(tr("doubleclick to exclude/include"));
    m_list->setAccessibleName(tr("Preview"));
    m_keep->setText(tr("Keep changes"));
    m_cancel->setText(tr("&Cancel"));
    m_larger->setAccessibleName(tr("Larger font"));
    m_smaller->setAccessibleName(tr("Smaller font"));
    showRows();
}

} // namespace zov
