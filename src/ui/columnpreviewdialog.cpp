#include "ui/columnpreviewdialog.h"

#include "ui/widgethelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zov {
namespace {

constexpr int kMinWidth = 483;
constexpr int kMinHeight = 410;
constexpr int kNumberWidth = 46; // the least width of the number column
constexpr int kMinRowHeight = 16;
constexpr int kMaxRowHeight = 22;
// The widest a text column asks for when the dialog opens, in characters of its font.
constexpr int kWidestText = 60;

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
    setMinimumSize(kMinWidth, kMinHeight);
    m_list->setColumnCount(3);
    // The number column is as wide as its widest text; the two text columns share the rest
    // equally, however the dialog is sized.
    QHeaderView *header = m_list->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    placeOnScreen();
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

// Wide enough for the widest texts of the list (up to a limit) and for its header, within
// the screen's free area; next to the grid editor (56 pixels right of and 61 below its top
// left corner) as far as the screen allows.
void ColumnPreviewDialog::placeOnScreen()
{
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    const QFontMetrics metrics = m_list->fontMetrics();
    int widest = 0;
    for (const ColumnChange &c : m_changes) {
        widest = std::max({widest, metrics.horizontalAdvance(c.current),
                           metrics.horizontalAdvance(c.replacement)});
    }
    widest = std::min(widest, kWidestText * metrics.averageCharWidth());
    const int cellMargins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1);
    const int wanted = besideTheColumns() + m_list->columnWidth(0) + 2 * (widest + cellMargins);
    // The window manager's frame comes on top of the dialog's own size.
    const QSize frame = frameGeometry().size() - size();
    const int maxWidth = std::max(minimumWidth(), free.width() - frame.width());
    const int maxHeight = std::max(minimumHeight(), free.height() - frame.height());
    resize(std::clamp(wanted, minimumWidth(), maxWidth), std::min(height(), maxHeight));
    const QSize outer = size() + frame;
    QPoint at = owner ? owner->pos() + QPoint(56, 61) : pos();
    at.setX(std::clamp(at.x(), free.left(),
                       std::max(free.left(), free.left() + free.width() - outer.width())));
    at.setY(std::clamp(at.y(), free.top(),
                       std::max(free.top(), free.top() + free.height() - outer.height())));
    move(at);
}

// The width of the dialog that is not the list's columns: its margins, the list's frame and
// the room of a vertical scroll bar. Taken from the layout, since the list's own geometry
// is only settled once the dialog is shown.
int ColumnPreviewDialog::besideTheColumns() const
{
    const QMargins margins = layout()->contentsMargins();
    return margins.left() + margins.right() + 2 * m_list->frameWidth() +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
}

// The number column takes its widest text, an excluded row's included, so that it keeps its
// width on a double-click; the dialog cannot become narrower than the titles of the two text
// columns need.
void ColumnPreviewDialog::fitColumns()
{
    QHeaderView *header = m_list->horizontalHeader();
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const QFontMetrics cells = m_list->fontMetrics();
    const QFontMetrics titles = header->fontMetrics();
    int highest = 0;
    for (const ColumnChange &c : m_changes) {
        highest = std::max(highest, c.row);
    }
    const QString widestNumber = tr("exclude") + QLatin1Char(' ') + QString::number(highest);
    const auto titleWidth = [&](int column) {
        const QTableWidgetItem *title = m_list->horizontalHeaderItem(column);
        return title ? titles.horizontalAdvance(title->text()) + margins : 0;
    };
    const int numberWidth =
        std::max({kNumberWidth, cells.horizontalAdvance(widestNumber) + margins, titleWidth(0)});
    header->resizeSection(0, numberWidth);
    const int textWidth = std::max(titleWidth(1), titleWidth(2));
    setMinimumWidth(std::max(kMinWidth, besideTheColumns() + numberWidth + 2 * textWidth));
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
    fitColumns();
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
    fitColumns();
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
