#include "ui/browserpanel.h"

#include "app/filelistmodel.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace zov {
namespace {

// File systems that hold no files of a user's.
bool isPseudoFileSystem(const QByteArray &type)
{
    static const QList<QByteArray> pseudo = {
        "proc",    "sysfs",   "devtmpfs",    "devpts",     "cgroup", "cgroup2",   "securityfs",
        "debugfs", "tracefs", "pstore",      "bpf",        "mqueue", "hugetlbfs", "configfs",
        "fusectl", "autofs",  "binfmt_misc", "rpc_pipefs", "nsfs",   "efivarfs",  "ramfs"};
    return pseudo.contains(type);
}

} // namespace

BrowserPanel::BrowserPanel(QWidget *parent)
    : QWidget(parent), m_drives(new QComboBox), m_tree(new QTreeView),
      m_directories(new QFileSystemModel(this)), m_files(new QListView),
      m_model(new FileListModel(this)), m_mask(new QPushButton), m_filterButton(new QPushButton),
      m_sort(new QPushButton), m_larger(new QPushButton(QStringLiteral("A+"))),
      m_smaller(new QPushButton(QStringLiteral("A-"))), m_reveal(new QTimer(this))
{
    setObjectName(QStringLiteral("browserPanel"));
    m_drives->setObjectName(QStringLiteral("driveList"));
    m_tree->setObjectName(QStringLiteral("directoryList"));
    m_files->setObjectName(QStringLiteral("fileList"));
    m_mask->setObjectName(QStringLiteral("maskButton"));
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    m_sort->setObjectName(QStringLiteral("sortButton"));
    m_larger->setObjectName(QStringLiteral("fontLarger"));
    m_smaller->setObjectName(QStringLiteral("fontSmaller"));

    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !isPseudoFileSystem(volume.fileSystemType())) {
            m_drives->addItem(volume.rootPath() + QStringLiteral("  ") + volume.displayName(),
                              volume.rootPath());
        }
    }

    m_directories->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_directories->setRootPath(QStringLiteral("/"));
    m_tree->setModel(m_directories);
    for (int column = 1; column < m_directories->columnCount(); ++column) {
        m_tree->hideColumn(column);
    }
    m_tree->setHeaderHidden(true);

    m_files->setModel(m_model);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setUniformItemSizes(true); // large directories lay out at once
    QFont fixed(QStringLiteral("Courier New"), m_fontSize);
    fixed.setStyleHint(QFont::TypeWriter);
    m_files->setFont(fixed);
    m_sort->setCheckable(true);
    m_smaller->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_mask, m_filterButton, m_sort, m_larger, m_smaller}) {
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // Drives and directories on the left, the files (twice as wide) on the right.
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_drives);
    leftLayout->addWidget(m_tree);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(buttons);
    rightLayout->addWidget(m_files);
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    m_drives->setMinimumContentsLength(8);
    m_drives->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    retranslate();

    connect(m_drives, &QComboBox::activated, this, &BrowserPanel::driveChosen);
    connect(m_tree, &QTreeView::clicked, this, &BrowserPanel::directoryClicked);
    connect(m_mask, &QPushButton::clicked, this, &BrowserPanel::nextMask);
    connect(m_filterButton, &QPushButton::clicked, this, &BrowserPanel::nextFilter);
    connect(m_sort, &QPushButton::toggled, this, [this](bool on) {
        m_model->setSortIgnoringNonCharacters(on);
        emit filesChanged();
    });
    connect(m_larger, &QPushButton::clicked, this, [this] { setFontSize(m_fontSize + 2); });
    connect(m_smaller, &QPushButton::clicked, this, [this] { setFontSize(m_fontSize - 2); });
    connect(m_files, &QListView::clicked, this, &BrowserPanel::fileClicked);
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_files, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // 5 pixels to the left and 5 lower than the mouse.
        emit fileMenuRequested(m_files->viewport()->mapToGlobal(p) + QPoint(-5, 5));
    });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        emit directoryMenuRequested(m_tree->viewport()->mapToGlobal(p));
    });
    // The mask button's own menu sets the mask or the filter directly.
    m_mask->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_mask, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu;
        static const char *const masks[] = {"*.mp3", "inv (*.mp3)", "*.*"};
        for (int i = 0; i < 3; ++i) {
            menu.addAction(QLatin1String(masks[i]), this, [this, i] { setMaskState(i); });
        }
        menu.addSeparator();
        const QString filters[] = {tr("all"), tr("tagged"), tr("untagged")};
        for (int i = 0; i < 3; ++i) {
            QAction *a = menu.addAction(filters[i], this, [this, i] { setFilterState(i); });
            a->setEnabled(m_maskState == 0);
        }
        menu.exec(m_mask->mapToGlobal(p));
    });
    connect(m_files->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BrowserPanel::selectionChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &BrowserPanel::filesChanged);
    // The tree is read in the background: the directory shown is selected once it is there,
    // and kept in view while rows come in above it, until the user moves the tree.
    m_reveal->setSingleShot(true);
    m_reveal->setInterval(50);
    connect(m_reveal, &QTimer::timeout, this, [this] {
        m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    connect(m_directories, &QFileSystemModel::directoryLoaded, this,
            [this] { showInTree(m_model->directory()); });
    const auto keepInView = [this] {
        if (m_revealPending) {
            m_reveal->start();
        }
    };
    connect(m_directories, &QAbstractItemModel::rowsInserted, this, keepInView);
    connect(m_directories, &QAbstractItemModel::layoutChanged, this, keepInView);
    connect(m_tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_revealPending = false; });
    m_tree->viewport()->installEventFilter(this);
}

bool BrowserPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)) {
        m_revealPending = false;
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserPanel::retranslate()
{
    m_drives->setToolTip(tr("select drive"));
    m_tree->setToolTip(tr("use Ctrl+1 to open startup-folder / rightclick shows menu"));
    m_files->setToolTip(tr("double-click shows ID3Tag / right-click shows menu"));
    m_mask->setToolTip(tr("filemask: *.mp3, inv(*.mp3), *.*"));
    m_filterButton->setToolTip(tr("only active with *.mp3-files: tagged, untagged, all"));
    m_sort->setText(tr("A..Z"));
    m_sort->setToolTip(tr("sorting of files ignoring all non-characters at the beginning "));
    applyCaptions();
}

void BrowserPanel::applyCaptions()
{
    static const char *const masks[] = {"*.mp3", "inv (*.mp3)", "*.*"};
    m_mask->setText(QLatin1String(masks[m_maskState]));
    const QString filters[] = {tr("all"), tr("tagged"), tr("untagged")};
    m_filterButton->setText(filters[m_filter]);
    m_filterButton->setEnabled(m_maskState == 0);
}

void BrowserPanel::nextMask()
{
    setMaskState((m_maskState + 1) % 3);
}

void BrowserPanel::nextFilter()
{
    setFilterState((m_filter + 1) % 3);
}

void BrowserPanel::setMaskState(int state)
{
    m_maskState = state;
    m_model->setMask(FileMask(m_maskState));
    applyCaptions();
}

void BrowserPanel::setFilterState(int state)
{
    m_filter = state;
    m_model->setFilter(TagFilter(m_filter));
    applyCaptions();
}

QString BrowserPanel::directory() const
{
    return m_model->directory();
}

void BrowserPanel::setDirectory(const QString &directory)
{
    const QString dir = QDir::cleanPath(QDir(directory).absolutePath());
    m_revealPending = true;
    showInTree(dir);
    const QString root = QStorageInfo(dir).rootPath();
    const int drive = m_drives->findData(root);
    if (drive >= 0) {
        m_drives->setCurrentIndex(drive);
    }
    m_model->setDirectory(dir);
    emit directoryChanged(dir);
}

void BrowserPanel::showInTree(const QString &directory)
{
    // The tree reads a directory when it is expanded: expand the levels down to the directory
    // as far as they are read; each level read comes back here through directoryLoaded.
    QString prefix;
    for (const QString &part : directory.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QModelIndex level =
            m_directories->index(prefix.isEmpty() ? QStringLiteral("/") : prefix);
        if (!level.isValid()) {
            return;
        }
        m_tree->expand(level);
        prefix += QLatin1Char('/') + part;
    }
    const QModelIndex index = m_directories->index(directory);
    if (!index.isValid()) {
        return;
    }
    if (m_tree->currentIndex() != index) {
        m_tree->setCurrentIndex(index);
    }
    m_reveal->start();
}

void BrowserPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_reveal->start(); // scrolling needs the laid-out tree
}

void BrowserPanel::refresh()
{
    m_model->refresh();
}

void BrowserPanel::driveChosen(int index)
{
    const QString root = m_drives->itemData(index).toString();
    if (QDir(root).isReadable()) {
        setDirectory(root);
    }
}

void BrowserPanel::directoryClicked(const QModelIndex &index)
{
    setDirectory(m_directories->filePath(index));
}

QStringList BrowserPanel::selectedFiles() const
{
    QModelIndexList rows = m_files->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const QModelIndex &i : rows) {
        out << m_model->filePath(i.row());
    }
    return out;
}

int BrowserPanel::fileCount() const
{
    return m_model->rowCount();
}

int BrowserPanel::selectedCount() const
{
    return int(m_files->selectionModel()->selectedRows().size());
}

bool BrowserPanel::sortIgnoringNonCharacters() const
{
    return m_sort->isChecked();
}

void BrowserPanel::setFontSize(int points)
{
    m_fontSize = std::clamp(points, 8, 14);
    QFont f = m_files->font();
    f.setPointSize(m_fontSize);
    m_files->setFont(f);
    m_larger->setEnabled(m_fontSize < 14);
    m_smaller->setEnabled(m_fontSize > 8);
}

QList<int> BrowserPanel::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_files->selectionModel()->selectedRows()) {
        rows << i.row();
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void BrowserPanel::selectRows(const QList<int> &rows)
{
    for (const int row : rows) {
        if (row < m_model->rowCount()) {
            m_files->selectionModel()->select(m_model->index(row), QItemSelectionModel::Select);
        }
    }
}

void BrowserPanel::selectFile(const QString &fileName)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->fileName(row) == fileName) {
            m_files->selectionModel()->select(m_model->index(row), QItemSelectionModel::Select);
            m_files->scrollTo(m_model->index(row));
        }
    }
}

void BrowserPanel::selectAll()
{
    m_files->selectAll();
}

void BrowserPanel::deselectAll()
{
    m_files->clearSelection();
}

void BrowserPanel::invertSelection()
{
    QItemSelectionModel *s = m_files->selectionModel();
    const QItemSelection all(m_model->index(0), m_model->index(m_model->rowCount() - 1));
    s->select(all, QItemSelectionModel::Toggle);
}

} // namespace zov
