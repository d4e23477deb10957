#include "ui/taggriddialog.h"

#include "tag/tagreader.h"
#include "ui/columnpreviewdialog.h"
#include "ui/helpwindow.h"
#include "ui/taggridmodel.h"
#include "ui/widgethelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zov {
namespace {

constexpr int kHelpContext = 3; // the grid editor's section of the help document
constexpr int kMinRowHeight = 16;
constexpr int kMaxRowHeight = 22;

// What the grid takes from the extraction, in one place.
Extraction extractFrom(const QStringList &paths, const ExtractionSettings &settings,
                       Interaction &interaction)
{
    QList<ExtractionFile> files;
    files.reserve(paths.size());
    for (const QString &path : paths) {
        const QFileInfo info(path);
        files += ExtractionFile{info.fileName(), info.lastModified().date(),
                                get_id3tag(path, interaction)};
    }
    return extractTags(files, settings, QDate::currentDate());
}

BracketNumbers extractionBracketNumbers()
{
    return {[](const QString &text) {
                QStringList groups;
                for (const BracketGroup &group : bracketNumberGroups(text)) {
                    groups += group.text;
                }
                return groups;
            },
            [](const QString &text, const QList<bool> &remove) {
                return removeBracketNumbers(text, remove);
            }};
}

} // namespace

QString shortDirectory(const QString &directory, int width)
{
    const QString path = QDir::toNativeSeparators(directory);
    if (path.size() <= width) {
        return path;
    }
    QStringList parts = path.split(QDir::separator(), Qt::SkipEmptyParts);
    while (parts.size() > 1 && parts.join(QDir::separator()).size() + 3 > width) {
        parts.removeFirst();
    }
    return QStringLiteral("..") + QDir::separator() + parts.join(QDir::separator());
}

TagGridDialog::TagGridDialog(Interaction &interaction, TagEditorDialog *editor,
                             const QString &workDir, QWidget *parent)
    : QDialog(parent), m_interaction(interaction), m_editor(editor), m_workDir(workDir),
      m_atPriority([](const std::function<void()> &operation) { operation(); }),
      m_brackets(extractionBracketNumbers()), m_model(new TagGridModel(this)),
      m_delegate(new TagGridDelegate(this)), m_groups(named(new QComboBox, "viewGroups")),
      m_larger(named(new QPushButton, "gridLarger")),
      m_smaller(named(new QPushButton, "gridSmaller")),
      m_directoryLabel(named(new QLabel, "gridDirectory")),
      m_grid(named(new QTableView, "tagGrid")), m_progress(named(new QProgressBar, "gridProgress")),
      m_help(named(new QPushButton, "gridHelp")), m_keepButton(named(new QPushButton, "gridKeep")),
      m_exit(named(new QPushButton, "gridExit")), m_preview(new ColumnPreviewDialog(this))
{
    setObjectName(QStringLiteral("tagGridDialog"));
    setModal(true);
    setSizeGripEnabled(true);
    setMinimumSize(601, 350);
    resize(820, 460);
    m_keep = [this](const QList<GeneratedTagRow> &rows, const QString &directory) {
        return keepRows(rows, directory, m_workDir, m_interaction);
    };
    buildControls();
    connectControls();
    setRowHeight(m_rowHeight);
    retranslate();
}

TagGridDialog::~TagGridDialog() = default;

void TagGridDialog::buildControls()
{
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::EditKeyPressed);
    m_grid->setDragEnabled(true);
    m_grid->setAcceptDrops(true);
    m_grid->setDragDropMode(QAbstractItemView::DragDrop);
    m_grid->setDragDropOverwriteMode(true);
    m_grid->setDefaultDropAction(Qt::CopyAction);
    m_grid->setWordWrap(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSectionsClickable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->setHighlightSections(false);
    static const int widths[] = {44, 140, 44, 120, 100, 100, 90, 48, 80};
    for (int c = 0; c < kGridColumns; ++c) {
        m_grid->setColumnWidth(c, widths[c]);
    }
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(12);

    auto *top = new QHBoxLayout;
    top->addWidget(m_groups);
    top->addWidget(m_larger);
    top->addWidget(m_smaller);
    top->addWidget(m_directoryLabel, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_help);
    bottom->addWidget(m_keepButton);
    bottom->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    tighten(layout);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    m_larger->setText(QStringLiteral("+"));
    m_smaller->setText(QStringLiteral("-"));
    m_larger->setFixedWidth(28);
    m_smaller->setFixedWidth(28);
    // Enter belongs to the cell and column editors and to the view group list: no button is a
    // default that an Enter they pass on would press (the help, the store or the exit).
    for (QPushButton *button : {m_larger, m_smaller, m_help, m_keepButton, m_exit}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void TagGridDialog::connectControls()
{
    connect(m_groups, &QComboBox::activated, this, &TagGridDialog::chooseGroup);
    connect(m_larger, &QPushButton::clicked, this, [this] { setRowHeight(m_rowHeight + 2); });
    connect(m_smaller, &QPushButton::clicked, this, [this] { setRowHeight(m_rowHeight - 2); });
    connect(m_help, &QPushButton::clicked, this, [this] { showHelp(kHelpContext, this); });
    connect(m_keepButton, &QPushButton::clicked, this, &TagGridDialog::keepChanges);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TagGridDialog::sortBy);
    connect(m_grid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &TagGridDialog::headerMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &TagGridDialog::cellMenu);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() <= FileName) {
            editFile(index.row(), true);
        }
    });
    // A click on a genre cell opens the genre list.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == Genre) {
            m_grid->edit(index);
        }
    });
    connect(m_delegate, &TagGridDelegate::committedWithEnter, this,
            &TagGridDialog::nextRowAfterEnter);
}

void TagGridDialog::runOn(const QString &directory, const QStringList &paths,
                          const ExtractionSettings &settings)
{
    Extraction extraction;
    m_atPriority([&] { extraction = extractFrom(paths, settings, m_interaction); });
    load(directory, extraction);
    exec();
    m_model->setMaster({}); // closing discards both tables
    m_model->setView({});
}

void TagGridDialog::load(const QString &directory, const Extraction &extraction)
{
    m_directory = directory;
    m_groupNames = extraction.groups;
    if (m_groupNames.isEmpty()) {
        m_groupNames = QStringList{QStringLiteral("All")};
    }
    m_model->setMaster(extraction.rows);
    m_shownGroup = 0;
    m_kept = false;
    retranslate(); // the group list and the directory label
    rebuildView();
    m_grid->setFocus();
}

void TagGridDialog::rebuildView()
{
    QList<GridViewRow> rows;
    const QString group = m_groupNames.value(m_shownGroup);
    for (const GeneratedTagRow &r : m_model->master()) {
        if (m_shownGroup == 0 || r.delimiter == group) {
            rows += GridViewRow{r, false};
        }
    }
    const int count = int(rows.size());
    m_model->setView(std::move(rows));
    QList<int> all;
    for (int r = 0; r < count; ++r) {
        all += r;
    }
    readStatus(all);
    m_sortColumn = -1;
    m_grid->horizontalHeader()->setSortIndicatorShown(false);
    selectRow(0);
}

void TagGridDialog::readStatus(const QList<int> &rows)
{
    m_progress->setRange(0, int(rows.size()));
    int done = 0;
    for (const int r : rows) {
        m_model->setTagOnDisk(r, get_id3tag(pathOf(r), m_interaction).tagPresent);
        m_progress->setValue(++done);
    }
    m_progress->reset();
}

void TagGridDialog::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    const int column = std::max(m_grid->currentIndex().column(), int(FileName));
    m_grid->setCurrentIndex(m_model->index(row, column));
}

QList<int> TagGridDialog::selectedRows() const
{
    int top = m_model->rowCount(), bottom = -1;
    for (const QModelIndex &index : m_grid->selectionModel()->selectedIndexes()) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    }
    if (bottom < 0 && m_grid->currentIndex().isValid()) {
        top = bottom = m_grid->currentIndex().row();
    }
    QList<int> rows;
    for (int r = top; r <= bottom; ++r) {
        rows += r;
    }
    return rows;
}

QString TagGridDialog::pathOf(int row) const
{
    return QDir(m_directory).filePath(m_model->cell(row, FileName));
}

void TagGridDialog::sortBy(int column)
{
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder;
    m_sortColumn = column;
    m_model->sortView(column, m_sortOrder);
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    m_grid->horizontalHeader()->setSortIndicator(column, m_sortOrder);
}

void TagGridDialog::unsort()
{
    m_model->unsort();
    m_sortColumn = -1;
    m_grid->horizontalHeader()->setSortIndicatorShown(false);
}

void TagGridDialog::setRowHeight(int height)
{
    m_rowHeight = std::clamp(height, kMinRowHeight, kMaxRowHeight);
    QFont f = m_grid->font();
    f.setPixelSize(m_rowHeight - 5);
    m_grid->setFont(f);
    m_grid->verticalHeader()->setMinimumSectionSize(m_rowHeight);
    m_grid->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    m_larger->setEnabled(m_rowHeight < kMaxRowHeight);
    m_smaller->setEnabled(m_rowHeight > kMinRowHeight);
}

void TagGridDialog::nextRowAfterEnter()
{
    const QModelIndex current = m_grid->currentIndex();
    if (current.row() + 1 < m_model->rowCount()) {
        m_grid->setCurrentIndex(m_model->index(current.row() + 1, current.column()));
    } else {
        QApplication::beep();
    }
}

bool TagGridDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a genre cell opens the genre list.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        QApplication::focusWidget() == m_grid) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            m_grid->currentIndex().column() == Genre) {
            m_grid->edit(m_grid->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TagGridDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

void TagGridDialog::updateDirectoryLabel()
{
    m_directoryLabel->setText(shortDirectory(m_directory));
    m_directoryLabel->setToolTip(QDir::toNativeSeparators(m_directory));
}

void TagGridDialog::retranslate()
{
    setWindowTitle(tr("Filename to ID3Tag"));
    m_help->setText(tr("Help"));
    m_keepButton->setText(tr("Keep changes!"));
    m_exit->setText(tr("E&xit"));
    m_groups->setAccessibleName(tr("View"));
    m_larger->setAccessibleName(tr("Larger font"));
    m_smaller->setAccessibleName(tr("Smaller font"));
    m_grid->setAccessibleName(tr("Filename to ID3Tag"));
    m_progress->setAccessibleName(tr("Progress"));
    m_groups->clear();
    for (int i = 0; i < int(m_groupNames.size()); ++i) {
        m_groups->addItem(i == 0 ? tr("All", "view group") : m_groupNames[i]);
    }
    m_groups->setCurrentIndex(m_shownGroup);
    emit m_model->headerDataChanged(Qt::Horizontal, 0, kGridColumns - 1);
    emit m_model->dataChanged(m_model->index(0, Number),
                              m_model->index(m_model->rowCount() - 1, Number));
    updateDirectoryLabel();
}

} // namespace zov
