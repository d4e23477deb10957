#include "ui/browserpanel.h"

#include "app/filelistmodel.h"
#include "platform/drives.h"
#include "platform/progress.h"
#include "ui/drivelist.h"
#include "ui/treereveal.h"
#include "ui/widgethelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace zov {
namespace {

// How long the directory tree waits for the next key before the file list follows it again:
// a key held down moves through many directories, and only the one it stops at is listed.
constexpr int kTreeSettleMs = 200;

// The directory tree, which tells when a key has moved its current directory.
class DirectoryTreeView final : public QTreeView {
public:
    std::function<void()> movedByKey;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QPersistentModelIndex before = currentIndex();
        QTreeView::keyPressEvent(event); // arrows, pages, type-ahead
        if (currentIndex() != before && movedByKey) {
            movedByKey();
        }
    }
};

// The file list. An empty list has no current row to show the focus on: it is framed then.
class FileListView final : public QListView {
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QListView::paintEvent(event);
        if (hasFocus() && model() && model()->rowCount(rootIndex()) == 0) {
            QPainter painter(viewport());
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
            option.backgroundColor = palette().color(QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QListView::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QListView::focusOutEvent(event);
        viewport()->update();
    }
};

} // namespace

// The panel's fills: the main window's bars, and events while the window is shown. A window
// that is not shown (still being built, say) has nothing to keep responsive.
class BrowserPanel::FillProgress final : public Progress {
public:
    explicit FillProgress(QWidget *panel) : m_panel(panel) {}
    void setBars(Progress *bars) { m_bars = bars; }
    void setFiles(int maximum, int position) override
    {
        if (m_bars) {
            m_bars->setFiles(maximum, position);
        }
    }
    void setDirectories(int maximum, int position) override
    {
        if (m_bars) {
            m_bars->setDirectories(maximum, position);
        }
    }
    void setStatus(const QString &text) override
    {
        if (m_bars) {
            m_bars->setStatus(text);
        }
    }
    void processPendingEvents() override
    {
        if (m_panel->window()->isVisible()) {
            QCoreApplication::processEvents();
        }
    }

private:
    QWidget *m_panel;
    Progress *m_bars = nullptr;
};

BrowserPanel::BrowserPanel(QWidget *parent)
    : QWidget(parent), m_drives(new QComboBox), m_tree(new DirectoryTreeView),
      m_directories(new QFileSystemModel(this)), m_files(new FileListView),
      m_model(new FileListModel(this)), m_mask(new QToolButton), m_filterButton(new QToolButton),
      m_sort(new QToolButton), m_larger(new QToolButton), m_smaller(new QToolButton),
      m_editTag(new QToolButton), m_play(new QToolButton), m_pause(new QToolButton),
      m_resume(new QToolButton), m_stop(new QToolButton),
      m_fillProgress(std::make_unique<FillProgress>(this)),
      m_reveal(new TreeReveal(m_tree, m_directories, this)), m_treeSettle(new QTimer(this))
{
    setUpControls();
    setUpViews();
    layOut();
    retranslate();
    connectControls();
    connectTree();
    connectFileList();
}

BrowserPanel::~BrowserPanel() = default;

void BrowserPanel::setUpControls()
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
    m_sort->setCheckable(true);
    m_larger->setText(QStringLiteral("A+"));
    m_smaller->setText(QStringLiteral("A-"));
    m_smaller->setEnabled(false);
    // The player's buttons come with their own change: shown, disabled.
    m_resume->hide();             // pause and resume share a place, one shown at a time
    m_editTag->setEnabled(false); // until MP3 files are selected
    for (QToolButton *b : {m_play, m_pause, m_resume, m_stop}) {
        b->setEnabled(false);
    }
    // The buttons are tool buttons: compact enough for the smallest window.
    for (QToolButton *b : {m_mask, m_filterButton, m_sort, m_larger, m_smaller, m_editTag, m_play,
                           m_pause, m_resume, m_stop}) {
        b->setMinimumWidth(28);
    }
    m_mask->setMinimumWidth(56);
    m_filterButton->setMinimumWidth(56);
}

void BrowserPanel::setUpViews()
{
    // Set before the items go in: the combo box keeps the minimum width it computed first.
    m_drives->setMinimumContentsLength(8);
    m_drives->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fillDriveList(m_drives);

    showDirectoryTree(m_tree, m_directories);

    m_model->setProgress(m_fillProgress.get());
    m_files->setModel(m_model);
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_files->setUniformItemSizes(true); // large directories lay out at once
    m_files->setFont(fixedPitchFont(m_fontSize));
}

void BrowserPanel::layOut()
{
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
}

void BrowserPanel::connectControls()
{
    connect(m_drives, &QComboBox::activated, this, &BrowserPanel::driveChosen);
    connect(m_mask, &QToolButton::clicked, this, &BrowserPanel::nextMask);
    connect(m_filterButton, &QToolButton::clicked, this, &BrowserPanel::nextFilter);
    connect(m_sort, &QToolButton::toggled, this, [this](bool on) {
        m_model->setSortIgnoringNonCharacters(on);
        emit filesChanged();
    });
    connect(m_larger, &QToolButton::clicked, this, [this] { setFontSize(m_fontSize + 2); });
    connect(m_smaller, &QToolButton::clicked, this, [this] { setFontSize(m_fontSize - 2); });
    // The mask button's own menu sets the mask or the filter directly.
    m_mask->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_mask, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu;
        addMaskItems(&menu);
        menu.exec(m_mask->mapToGlobal(p));
    });
}

void BrowserPanel::connectFileList()
{
    connect(m_files, &QListView::clicked, this, &BrowserPanel::fileClicked);
    connect(m_files, &QListView::doubleClicked, this, &BrowserPanel::requestEditTagsFromList);
    connect(m_editTag, &QToolButton::clicked, this, &BrowserPanel::editTagsRequested);
    connect(m_play, &QToolButton::clicked, this, &BrowserPanel::playRequested);
    connect(m_pause, &QToolButton::clicked, this, &BrowserPanel::pauseResumeRequested);
    connect(m_resume, &QToolButton::clicked, this, &BrowserPanel::pauseResumeRequested);
    connect(m_stop, &QToolButton::clicked, this, &BrowserPanel::stopRequested);
    connect(this, &BrowserPanel::selectionChanged, this, &BrowserPanel::updateEditTag);
    connect(this, &BrowserPanel::filesChanged, this, &BrowserPanel::updateEditTag);
    m_files->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_files, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The list stays open during a batch, its commands do not.
        if (!m_locked) {
            // 5 pixels to the left and 5 lower than the mouse.
            emit fileMenuRequested(m_files->viewport()->mapToGlobal(p) + QPoint(-5, 5));
        }
    });
    connect(m_files->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BrowserPanel::selectionChanged);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            &BrowserPanel::rememberCurrentFile);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_files->scrollToTop(); // a list of other rows: nothing of the old position holds
        emit filesChanged();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &BrowserPanel::filesChanged);
    connect(m_model, &FileListModel::filled, this, &BrowserPanel::restoreCurrentFile);
    connect(m_files->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_filesTouched = true; });
    m_files->installEventFilter(this);
    m_files->viewport()->installEventFilter(this);
}

void BrowserPanel::connectTree()
{
    connect(m_tree, &QTreeView::clicked, this, &BrowserPanel::directoryClicked);
    // The file list follows the keys too: at once after a key, then once the keys that
    // follow in quick succession (a key held down) have stopped. Return shows the directory
    // at once. The tree's own moves (the reveal, rows that come or go) show nothing.
    static_cast<DirectoryTreeView *>(m_tree)->movedByKey = [this] { treeMovedByKey(); };
    m_treeSettle->setSingleShot(true);
    m_treeSettle->setInterval(kTreeSettleMs);
    connect(m_treeSettle, &QTimer::timeout, this, [this] {
        if (m_treeFollowPending) {
            followTree();
        }
    });
    connect(m_tree, &QTreeView::activated, this, [this] {
        m_treeSettle->stop();
        followTree();
    });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        emit directoryMenuRequested(m_tree->viewport()->mapToGlobal(p));
    });
}

bool BrowserPanel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool touch = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::Wheel || type == QEvent::KeyPress;
    if (touch && (watched == m_files || watched == m_files->viewport())) {
        m_filesTouched = true; // a refill no longer moves the list's current row
    }
    if (watched == m_files->viewport() && altClick(event)) {
        return true;
    }
    if (watched == m_files && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            requestEditTagsFromList(); // as a double click does
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserPanel::requestEditTagsFromList()
{
    if (m_maskState == 0 && selectedCount() > 0) {
        emit editTagsRequested();
    }
}

void BrowserPanel::addMaskItems(QMenu *menu)
{
    for (int i = 0; i < kFileMaskCount; ++i) {
        menu->addAction(fileMaskName(FileMask(i)), this, [this, i] { setMaskState(i); });
    }
    menu->addSeparator();
    const QString filters[] = {tr("all"), tr("tagged"), tr("untagged")};
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu->addAction(filters[i], this, [this, i] { setFilterState(i); });
        a->setEnabled(m_maskState == 0); // the filter works on MP3 files only
    }
}

void BrowserPanel::retranslate()
{
    m_drives->setToolTip(tr("select drive"));
    m_tree->setToolTip(tr("use Ctrl+1 to open startup-folder / rightclick shows menu"));
    m_files->setToolTip(tr("double-click shows ID3Tag / right-click shows menu"));
    // Assistive technology names the tree and the list by these.
    m_tree->setAccessibleName(tr("directories"));
    m_files->setAccessibleName(tr("files"));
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
    m_mask->setText(fileMaskName(FileMask(m_maskState)));
    const QString filters[] = {tr("all"), tr("tagged"), tr("untagged")};
    m_filterButton->setText(filters[m_filter]);
    m_filterButton->setEnabled(m_maskState == 0);
    updateEditTag();
}

void BrowserPanel::updateEditTag()
{
    if (!m_locked) {
        m_editTag->setEnabled(m_maskState == 0 && selectedCount() > 0);
    }
}

QList<QWidget *> BrowserPanel::lockableControls() const
{
    return {m_drives,  m_tree,    m_mask, m_filterButton, m_sort,   m_larger,
            m_smaller, m_editTag, m_play, m_pause,        m_resume, m_stop};
}

void BrowserPanel::setLocked(bool locked)
{
    m_locked = locked;
    updateEditTag();
}

void BrowserPanel::setFileListEnabled(bool enabled)
{
    m_files->setEnabled(enabled);
}

void BrowserPanel::setFileListGreyed(bool greyed)
{
    if (greyed == m_greyed) {
        return;
    }
    m_greyed = greyed;
    if (!greyed) {
        m_files->setPalette(QPalette()); // the window's colours again
        return;
    }
    QPalette p = m_files->palette();
    const QColor face = palette().color(QPalette::Active, QPalette::Button);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, face);
        p.setColor(group, QPalette::Text, Qt::gray);
    }
    m_files->setPalette(p);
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
    showDirectory(directory, true);
}

void BrowserPanel::setProgress(Progress *bars)
{
    m_fillProgress->setBars(bars);
}

void BrowserPanel::showDirectory(const QString &directory, bool reveal)
{
    const QString dir = QDir::cleanPath(QDir(directory).absolutePath());
    if (reveal) {
        m_reveal->begin(dir);
    } else {
        m_reveal->end(); // chosen in the tree: it is where the user's hand is
    }
    const QString root = driveOf(dir);
    const int drive = m_drives->findData(root);
    if (drive >= 0) {
        m_drives->setCurrentIndex(drive);
    }
    m_model->setDirectory(dir);
    emit directoryChanged(dir);
}

void BrowserPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_splitInitially) {
        // Two fifths for the directories, three for the files, once the panel has its width.
        m_splitInitially = true;
        m_splitter->setSizes({width() * 2 / 5, width() - width() * 2 / 5});
    }
    m_reveal->shown();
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
    showDirectory(m_directories->filePath(index), false);
}

void BrowserPanel::treeMovedByKey()
{
    if (m_followingTree || m_treeSettle->isActive()) {
        m_treeFollowPending = true; // shown once the keys have settled
        m_treeSettle->start();
        return;
    }
    followTree();
}

void BrowserPanel::followTree()
{
    m_treeFollowPending = false;
    const QString path = m_directories->filePath(m_tree->currentIndex());
    if (path.isEmpty() || m_followingTree ||
        QDir::cleanPath(path) == m_model->directory()) {
        return;
    }
    m_followingTree = true;
    showDirectory(path, false);
    m_followingTree = false;
    m_treeSettle->start(); // from the end of the listing: a slow one is not followed by another
}

void BrowserPanel::rememberCurrentFile()
{
    const QModelIndex current = m_files->currentIndex();
    m_keptDirectory = m_model->shownDirectory();
    m_keptFile = current.isValid() ? m_model->fileName(current.row()) : QString();
    m_filesTouched = false;
}

void BrowserPanel::restoreCurrentFile()
{
    const int row = m_model->rowOf(m_keptFile);
    if (m_filesTouched || m_keptFile.isEmpty() || row < 0 ||
        m_keptDirectory != m_model->shownDirectory()) {
        return;
    }
    const QModelIndex index = m_model->index(row);
    m_files->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_files->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QStringList BrowserPanel::selectedFiles() const
{
    QStringList out;
    for (const int row : selectedRows()) {
        out << m_model->filePath(row);
    }
    return out;
}

QStringList BrowserPanel::listedNames() const
{
    return m_model->names();
}

int BrowserPanel::fileCount() const
{
    return m_model->rowCount();
}

int BrowserPanel::undecodableCount() const
{
    return int(m_model->undecodableNames().size());
}

int BrowserPanel::selectedCount() const
{
    return int(selectedRows().size());
}

bool BrowserPanel::sortIgnoringNonCharacters() const
{
    return m_sort->isChecked();
}

void BrowserPanel::setFontSize(int points)
{
    m_fontSize = std::clamp(points, 8, 14);
    m_files->setFont(fixedPitchFont(m_fontSize));
    m_larger->setEnabled(m_fontSize < 14);
    m_smaller->setEnabled(m_fontSize > 8);
}

QList<int> BrowserPanel::selectedRows() const
{
    // From the ranges: the selection model's own selectedRows() asks every range about every
    // row, which a selection of every other row of a large directory makes quadratic.
    QList<int> rows;
    for (const QItemSelectionRange &range : m_files->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            rows << row;
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

namespace {

// The rows as ranges of neighbours, so that a large selection is one step.
QItemSelection selectionOfRows(const QAbstractItemModel &model, QList<int> rows)
{
    const int count = model.rowCount();
    rows.removeIf([count](int row) { return row < 0 || row >= count; }); // not in the list
    std::sort(rows.begin(), rows.end());
    QItemSelection selection;
    for (qsizetype i = 0; i < rows.size();) {
        const int first = rows[i];
        int last = first;
        while (++i < rows.size() && rows[i] <= last + 1) {
            last = rows[i];
        }
        selection.append(QItemSelectionRange(model.index(first, 0), model.index(last, 0)));
    }
    return selection;
}

} // namespace

void BrowserPanel::selectRows(const QList<int> &rows)
{
    const QItemSelection selection = selectionOfRows(*m_model, rows);
    if (!selection.isEmpty()) {
        m_files->selectionModel()->select(selection, QItemSelectionModel::Select);
    }
}

void BrowserPanel::selectFile(const QString &fileName)
{
    QList<int> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->fileName(row) == fileName) {
            rows.append(row);
        }
    }
    selectRows(rows);
    if (!rows.isEmpty()) {
        m_files->scrollTo(m_model->index(rows.first()));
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
