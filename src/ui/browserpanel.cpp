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
#include <QScrollBar>
#include <QSplitter>
#include <QStorageInfo>
#include <QTimer>
#include <QToolButton>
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
      m_model(new FileListModel(this)), m_mask(new QToolButton), m_filterButton(new QToolButton),
      m_sort(new QToolButton), m_larger(new QToolButton), m_smaller(new QToolButton),
      m_editTag(new QToolButton), m_play(new QToolButton), m_pause(new QToolButton),
      m_resume(new QToolButton), m_stop(new QToolButton), m_reveal(new QTimer(this))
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
    m_editTag->setObjectName(QStringLiteral("editTagButton"));
    m_play->setObjectName(QStringLiteral("playButton"));
    m_pause->setObjectName(QStringLiteral("pauseButton"));
    m_resume->setObjectName(QStringLiteral("resumeButton"));
    m_stop->setObjectName(QStringLiteral("stopButton"));
    // Media glyphs, the same in both languages.
    m_play->setText(QStringLiteral("\u25B6"));
    m_pause->setText(QStringLiteral("\u2759\u2759"));
    m_resume->setText(QStringLiteral("\u25B6\u2759"));
    m_stop->setText(QStringLiteral("\u25A0"));

    // Set before the items go in: the combo box keeps the minimum width it computed first.
    m_drives->setMinimumContentsLength(8);
    m_drives->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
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
    m_larger->setText(QStringLiteral("A+"));
    m_smaller->setText(QStringLiteral("A-"));
    m_smaller->setEnabled(false);

    // The tag editor and the player's buttons come with their own changes: shown, disabled.
    m_resume->hide(); // pause and resume share a place, one shown at a time
    for (QToolButton *b : {m_editTag, m_play, m_pause, m_resume, m_stop}) {
        b->setEnabled(false);
    }
    // The buttons are tool buttons: compact enough for the smallest window.
    for (QToolButton *b : {m_mask, m_filterButton, m_sort, m_larger, m_smaller, m_editTag, m_play,
                           m_pause, m_resume, m_stop}) {
        b->setMinimumWidth(28);
    }
    m_mask->setMinimumWidth(56);
    m_filterButton->setMinimumWidth(56);
    // Drives and the player's buttons over the directories on the left; the file controls
    // over the files on the right.
    auto *driveRow = new QHBoxLayout;
    driveRow->addWidget(m_drives, 1);
    for (QToolButton *b : {m_play, m_pause, m_resume, m_stop}) {
        driveRow->addWidget(b);
    }
    auto *fileRow = new QHBoxLayout;
    for (QToolButton *b : {m_mask, m_filterButton, m_sort, m_larger, m_smaller}) {
        fileRow->addWidget(b);
    }
    fileRow->addStretch();
    fileRow->addWidget(m_editTag);
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(driveRow);
    leftLayout->addWidget(m_tree);
    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(fileRow);
    rightLayout->addWidget(m_files);
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    m_splitter = splitter;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    retranslate();

    connect(m_drives, &QComboBox::activated, this, &BrowserPanel::driveChosen);
    connect(m_tree, &QTreeView::clicked, this, &BrowserPanel::directoryClicked);
    connect(m_mask, &QToolButton::clicked, this, &BrowserPanel::nextMask);
    connect(m_filterButton, &QToolButton::clicked, this, &BrowserPanel::nextFilter);
    connect(m_sort, &QToolButton::toggled, this, [this](bool on) {
        m_model->setSortIgnoringNonCharacters(on);
        emit filesChanged();
    });
    connect(m_larger, &QToolButton::clicked, this, [this] { setFontSize(m_fontSize + 2); });
    connect(m_smaller, &QToolButton::clicked, this, [this] { setFontSize(m_fontSize - 2); });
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
        addMaskItems(&menu);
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

void BrowserPanel::addMaskItems(QMenu *menu)
{
    static const char *const masks[] = {"*.mp3", "inv (*.mp3)", "*.*"};
    for (int i = 0; i < 3; ++i) {
        menu->addAction(QLatin1String(masks[i]), this, [this, i] { setMaskState(i); });
    }
    menu->addSeparator();
    const QString filters[] = {tr("all"), tr("tagged"), tr("untagged")};
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu->addAction(filters[i], this, [this, i] { setFilterState(i); });
        a->setEnabled(m_maskState == 0); // the filter works on MP3 files only
    }
}

void BrowserPanel::setPlayerConfigured(bool configured)
{
    for (QToolButton *b : {m_play, m_pause, m_stop}) {
        b->setVisible(configured);
    }
}

void BrowserPanel::retranslate()
{
    m_drives->setToolTip(tr("select drive"));
    m_tree->setToolTip(tr("use Ctrl+1 to open startup-folder / rightclick shows menu"));
    m_files->setToolTip(tr("double-click shows ID3Tag / right-click shows menu"));
    m_mask->setToolTip(tr("filemask: *.mp3, inv(*.mp3), *.*"));
    m_filterButton->setToolTip(tr("only active with *.mp3-files: tagged, untagged, all"));
    m_editTag->setText(tr("&ID3Tag"));
    m_editTag->setToolTip(tr("edit ID3Tag/filename"));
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
    if (!m_splitInitially) {
        // Two fifths for the directories, three for the files, once the panel has its width.
        m_splitInitially = true;
        m_splitter->setSizes({width() * 2 / 5, width() - width() * 2 / 5});
    }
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
