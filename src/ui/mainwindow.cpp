#include "ui/mainwindow.h"

#include "app/filelistmodel.h"
#include "app/focuscycle.h"
#include "app/playercommands.h"
#include "app/session.h"
#include "editor/directorynames.h"
#include "editor/editorsave.h"
#include "platform/playerplaylist.h"
#include "rename/namecomposer.h"
#include "rename/selectionboxes.h"
#include "tag/tagreader.h"
#include "ui/aboutbox.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/characterdialog.h"
#include "ui/cleanuppage.h"
#include "ui/contextmenus.h"
#include "ui/fromnamepage.h"
#include "ui/helpwindow.h"
#include "ui/mainmenus.h"
#include "ui/renamepage.h"
#include "ui/savedscriptsmenu.h"
#include "ui/scrollingstatus.h"
#include "ui/statusarea.h"
#include "ui/structurecommandsui.h"
#include "ui/tageditordialog.h"
#include "ui/taggriddialog.h"
#include "ui/tipswindow.h"
#include "ui/trackpositiondialog.h"
#include "ui/widgethelpers.h"
#include "ui/widgetinteraction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zov {
namespace {

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : kNominalScreen;
}

// The position nearest to `at` where a window of `size` lies on the screen, as far as it fits:
// a position saved on a larger screen (or by zov-cli, which assumes one) must not put the
// window out of sight.
QPoint onScreen(QPoint at, QSize size)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return at;
    }
    const QRect free = screen->availableGeometry();
    const int right = std::max(free.left(), free.right() + 1 - size.width());
    const int bottom = std::max(free.top(), free.bottom() + 1 - size.height());
    return {std::clamp(at.x(), free.left(), right), std::clamp(at.y(), free.top(), bottom)};
}

} // namespace

MainWindow::MainWindow(Session &session, WidgetInteraction &interaction, const QString &startPath,
                       QWidget *parent)
    : QMainWindow(parent), m_session(session), m_interaction(interaction),
      m_browser(new BrowserPanel), m_tabs(named(new QTabWidget, "pages")),
      m_renamePage(new RenamePage), m_cleanupPage(new CleanupPage),
      m_fromNamePage(new FromNamePage), m_statusArea(new StatusArea),
      m_cycleLabel(named(new QLabel, "cycleLabel"))
{
    setObjectName(QStringLiteral("mainWindow"));
    keepWindowsOnScreen(); // every window of the program opens whole
    m_interaction.setParent(this);
    m_browser->setProgress(m_statusArea); // a long fill of the file list moves the first bar
    setCentralWidget(buildCentralWidget());
    m_menus = new MainMenus(this);
    m_editor = new TagEditorDialog(
        m_interaction,
        [this](const QString &path, const TagInfo &read, const EditorFields &fields, bool strip,
               QString *) {
            return saveEditorFields(path, read, fields, strip, m_session.locations().workDir,
                                    m_interaction);
        },
        this);
    m_grid = new TagGridDialog(m_interaction, m_editor, m_session.locations().workDir, this);
    m_grid->setRunAtPriority([this](const std::function<void()> &run) { runBatch(run); });
    m_batch = std::make_unique<BatchHost>(
        BatchHost::Parts{m_browser, m_renamePage, m_statusArea,
                         QList<QWidget *>{m_tabs, m_statusArea->exitButton()} +
                             m_menus->lockableMenus()},
        [this](const QString &shown) { m_lastDirectory = shown; });
    m_grid->setProgress(m_batch.get());
    m_structure = std::make_unique<StructureCommandsUi>(StructureCommandsUi::Parts{
        m_session, m_interaction, this, *m_batch, m_browser, m_renamePage,
        [this](const std::function<void()> &operation) { runBatch(operation); },
        [this] { updateCommands(); }});
    m_cycle = std::make_unique<FocusCycle>(m_session.locations().workDir,
                                           [this] { return m_batch->busy(); });
    connectMenus();
    connectBrowser();
    connectPages();
    connectPlayer();

    // Start-up: the settings file, the player, the journal, the directory to show.
    reloadSettings(true);
    m_session.updateUndoAvailability();
    m_menus->shellRegistration->setChecked(m_session.shellEntryEnabled());
    if (m_menus->shellRegistration->isChecked()) {
        m_session.registerShell(true); // for this language and this program
    }
    retranslate();
    showStartDirectory(startPath);
    // Only a switch to another program deactivates ZOV; its own dialogs and boxes do not.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive) {
            appOnActivate();
        } else {
            appDeactivate();
        }
    });
    setMinimumSize(601, 471);       // not 600 wide or 470 high or less
    qApp->installEventFilter(this); // "Show hints" switches every tool tip of the program
    updateCommands();
    m_started = true; // from now on the focus events drive the focus cycle
}

MainWindow::~MainWindow() = default;

QWidget *MainWindow::buildCentralWidget()
{
    m_tabs->addTab(m_renamePage, QString());
    m_tabs->addTab(m_cleanupPage, QString());
    setSavedScriptsHome(m_cleanupPage, m_session.locations().workDir, m_interaction);
    m_tabs->addTab(m_fromNamePage, QString());
    m_cycleLabel->setAlignment(Qt::AlignCenter);
    QFont large = m_cycleLabel->font();
    large.setPointSize(large.pointSize() * 3);
    large.setBold(true);
    m_cycleLabel->setFont(large);
    m_cycleLabel->hide();

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(m_cycleLabel, 3);
    layout->addWidget(m_browser, 3);
    layout->addWidget(m_tabs, 0);
    layout->addWidget(m_statusArea);
    return central;
}

void MainWindow::showStartDirectory(const QString &startPath)
{
    const QFileInfo start(startPath);
    const bool startFile = !startPath.isEmpty() && start.isFile();
    m_startDirectory = startFile ? start.absolutePath() : startPath;
    m_browser->setDirectory(m_session.firstDirectory(m_startDirectory));
    m_lastDirectory = m_browser->directory();
    if (startFile) {
        m_browser->selectFile(start.fileName());
    }
}

void MainWindow::connectMenus()
{
    MainMenus &m = *m_menus;
    connect(m.exit, &QAction::triggered, this, &QWidget::close);
    connect(m.sizeIncrease, &QAction::triggered, this, &MainWindow::enlarge);
    connect(m.sizeStandard, &QAction::triggered, this, [this] {
        setFont(QFont());
        showNormal();
        resize(601, 471);
    });
    connect(m.hints, &QAction::toggled, this, [this](bool on) {
        m_session.settings().hints = on ? QStringLiteral("On") : QStringLiteral("Off");
    });
    connect(m.english, &QAction::triggered, this, [this] { setLanguage(Language::English); });
    connect(m.german, &QAction::triggered, this, [this] { setLanguage(Language::German); });
    connect(m_menus, &MainMenus::priorityChosen, this, [this](Priority priority) {
        if (m_batch->busy()) {
            setThreadPriority(priority); // at once; the batch returns to normal at its end
        }
    });
    connect(m.characters, &QAction::triggered, this, [this] {
        CharacterDialog dialog(m_session.locations().configDir, m_interaction, this);
        if (dialog.exec() == QDialog::Accepted) {
            reloadSettings(false);
        }
    });
    connect(m.structure, &QAction::triggered, this, [this] { m_structure->showProperties(); });
    connectFavourites(); // the user's directories and programs
    // The shell entry is rewritten for the language and the program.
    connect(m.shellRegistration, &QAction::triggered, this,
            [this](bool checked) { m_session.registerShell(checked); });
    connect(m.help, &QAction::triggered, this, [this] { showHelp(0, this); });
    connect(m.tips, &QAction::triggered, this, [this] { TipsWindow(this).exec(); });
    connect(m.about, &QAction::triggered, this, [this] { AboutBox(this).exec(); });
    connect(m.homepage, &QAction::triggered, this,
            [this] { AboutBox::openHomePage(m_interaction); });
    connect(m.refresh, &QAction::triggered, m_browser, &BrowserPanel::refresh);
    connect(m.selectAll, &QAction::triggered, m_browser, &BrowserPanel::selectAll);
    connect(m.invertSelection, &QAction::triggered, m_browser, &BrowserPanel::invertSelection);
    connect(m_statusArea->exitButton(), &QPushButton::clicked, this, &QWidget::close);
    // Help on the page shown (context 4, 7 or 2).
    connect(m_statusArea->helpButton(), &QPushButton::clicked, this, [this] {
        static const int contexts[] = {4, 7, 2};
        showHelp(contexts[std::clamp(m_tabs->currentIndex(), 0, 2)], this);
    });
}

void MainWindow::connectBrowser()
{
    connect(m_browser, &BrowserPanel::filesChanged, this, &MainWindow::updateCommands);
    connect(m_browser, &BrowserPanel::selectionChanged, this, [this] {
        updateStatus();
        showCleanupSamples();
    });
    connect(m_browser, &BrowserPanel::fileClicked, this, [this] { showLiveName(true); });
    ScrollingStatus *status = m_statusArea->status();
    status->setScrollAllowed([this] { return m_browser->selectedCount() == 1; });
    connect(status, &ScrollingStatus::doubleClicked, this, [this] {
        if (m_browser->selectedCount() == 1) {
            showLiveName(false);
        } else {
            updateStatus();
        }
    });
    connect(m_browser, &BrowserPanel::fileMenuRequested, this, [this](const QPoint &at) {
        FileMenuCommands commands{[this] {
                                      m_tabs->setCurrentIndex(0);
                                      runRename(false, false);
                                  },
                                  [this] { m_tabs->setCurrentIndex(1); }, [this] { editTags(); },
                                  [this] { tagsFromNames(); }, [this] { sendTo(); }};
        addPlayerMenuCommands(commands);
        execFileMenu(this, at, *m_browser, m_session, commands);
    });
    connect(m_browser, &BrowserPanel::editTagsRequested, this, &MainWindow::editTags);
    connect(m_browser, &BrowserPanel::directoryMenuRequested, this, [this](const QPoint &at) {
        execDirectoryMenu(this, at, *m_browser, m_structure->menuCommands());
    });
}

void MainWindow::connectPages()
{
    connect(m_renamePage, &RenamePage::settingsChanged, this, [this] {
        updateStatus();
        showLiveName(false);
    });
    connect(m_renamePage, &RenamePage::includeSubdirectoriesToggled, this,
            &MainWindow::updateCommands);
    connect(m_renamePage, &RenamePage::structureBoxToggled, m_structure.get(),
            &StructureCommandsUi::boxToggled);
    connect(m_renamePage, &RenamePage::goClicked, this, [this] { runRename(false); });
    connect(m_renamePage, &RenamePage::previewClicked, this, [this] { runRename(true); });
    connect(m_renamePage, &RenamePage::undoClicked, this, &MainWindow::runUndo);
    connect(m_renamePage, &RenamePage::numberSettingClicked, this,
            &MainWindow::chooseTrackPosition);
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::updateCommands);
    connect(m_fromNamePage, &FromNamePage::goClicked, this, &MainWindow::tagsFromNames);
    connect(m_fromNamePage, &FromNamePage::fromDirectoriesClicked, this,
            [this] { m_fromNamePage->fillFromDirectoryNames(m_browser->directory()); });
    connectCleanupPage();
    connectNameConversion();
}

void MainWindow::chooseTrackPosition()
{
    ScrollingStatus *status = m_statusArea->status();
    runTrackPositionDialog(
        m_session.locations().configDir, m_interaction, m_rename, status,
        [this] { showLiveName(false); }, this);
}

void MainWindow::enlarge()
{
    // By a quarter, while the window stays below the height of a screen under 1250 pixels.
    const QSize screen = screenSize();
    const QSize larger = size() * 125 / 100;
    if (larger.height() < screen.height() && screen.height() < 1250) {
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.25);
        setFont(f);
        resize(larger);
    }
}

void MainWindow::reloadSettings(bool atStart)
{
    if (m_session.loadSettings(screenSize())) {
        applySettings(atStart);
    }
    checkPlayer();
}

void MainWindow::applySettings(bool atStart)
{
    const IniValues &settings = m_session.settings();
    settings.applyTo(m_rename, atStart);
    m_cleanupPage->showOptions(settings.cleanup);
    if (atStart) {
        m_renamePage->showSettings(m_rename);
        if (settings.width.toInt() > 0 && settings.height.toInt() > 0) {
            resize(settings.width.toInt(), settings.height.toInt());
        }
        m_menus->lastPosition->setChecked(settings.positionFlag == QLatin1String("true"));
        const QSize screen = screenSize();
        move(onScreen(m_menus->lastPosition->isChecked()
                          ? QPoint(settings.left.toInt(), settings.top.toInt())
                          : QPoint((screen.width() - 601) / 2, (screen.height() - 460) / 2),
                      size()));
        const int page = settings.page().digitValue();
        m_tabs->setCurrentIndex(page >= 0 && page <= 2 ? page : 0);
    } else if (settings.jolietChecked) {
        m_renamePage->checkJoliet();
    }
    m_menus->hints->setChecked(settings.hints == QLatin1String("On"));
    m_browser->setFontSize(settings.fontSize);
    showFavourites();
}

void MainWindow::setLanguage(Language language)
{
    zov::setLanguage(language);
    retranslate();
    m_session.registerShell(m_menus->shellRegistration->isChecked());
}

void MainWindow::changeEvent(QEvent *event)
{
    // A switch from the menu has translated the window at once; the event then follows.
    if (event->type() == QEvent::LanguageChange && currentLanguage() != m_shownLanguage) {
        retranslate();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslate()
{
    m_shownLanguage = currentLanguage();
    setWindowTitle(QStringLiteral("ZOV  (Quobble)  V3.3"));
    m_tabs->setTabText(0, tr("ID3Tag -> filename"));
    m_tabs->setTabText(1, tr("Cleanup filenames"));
    m_tabs->setTabText(2, tr("Filename -> ID3Tag"));
    m_menus->retranslate(m_shownLanguage == Language::German);
    m_statusArea->retranslate();
    m_renamePage->retranslate();
    m_cleanupPage->retranslate();
    m_fromNamePage->retranslate();
    m_browser->retranslate();
    releaseKeysOfActions(this);
    updateStatus();
}

void MainWindow::setCollectionShown(bool shown)
{
    m_cycleLabel->setVisible(!shown);
    m_browser->setVisible(shown);
    m_tabs->setEnabled(shown);
    m_menus->setMenusEnabled(shown);
}

void MainWindow::appDeactivate()
{
    const QString shown = m_browser->directory();
    if (!m_started || m_activating || !m_cycle->deactivate(shown)) {
        return; // busy, or inactive already
    }
    m_rememberedSelection = m_browser->selectedRows();
    m_lastDirectory = shown;
    m_cycleLabel->setText(tr("DEACTIVATED"));
    setCollectionShown(false);
    // No directory of the collection stays in use while ZOV is inactive.
    QDir::setCurrent(QStringLiteral("/"));
}

void MainWindow::appOnActivate()
{
    if (!m_cycle->isInactive() || m_batch->busy()) {
        return;
    }
    // The fills below let events run; a focus change among them waits for the next one.
    m_activating = true;
    const auto done = qScopeGuard([this] { m_activating = false; });
    m_cycleLabel->setText(tr("INITIALIZATION"));
    reloadSettings(false);
    const std::optional<WalkBack> walk =
        m_cycle->activate(m_lastDirectory, m_interaction, *m_batch);
    if (walk) {
        m_browser->setDirectory(walk->reached);
    }
    // A process started from the shell entry shows its directory at every return.
    if (!m_startDirectory.isEmpty() && QDir(m_startDirectory).exists()) {
        m_browser->setDirectory(m_startDirectory);
    }
    m_lastDirectory = m_browser->directory();
    m_browser->selectRows(m_rememberedSelection);
    setCollectionShown(true);
    m_session.updateUndoAvailability();
    updateCommands();
}

void MainWindow::showHandedPath(const QString &path)
{
    if (m_batch->busy()) {
        m_handedPath = path; // shown when the batch has ended
        return;
    }
    const QFileInfo info(path);
    const QString directory = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    // The latest start from the shell entry is the directory shown at every return.
    if (!m_startDirectory.isEmpty()) {
        m_startDirectory = directory;
    }
    m_batch->showDirectory(directory);
    if (!info.isDir()) {
        m_browser->selectFile(info.fileName());
    }
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::updateCommands()
{
    if (m_batch->busy()) {
        return;
    }
    const bool notRoot = QDir(m_browser->directory()).absolutePath() != QLatin1String("/");
    const bool files = m_browser->fileCount() > 0;
    const bool subdirectories = m_renamePage->includeSubdirectories();
    const bool enabled = (notRoot && files) || subdirectories;
    // A ticked structure box holds the file list: deselected, disabled and greyed.
    const StructureBox box = m_renamePage->structureBox();
    m_renamePage->setCommandsEnabled(enabled && (files || box != StructureBox::Create), enabled);
    m_renamePage->setCreateEnabled(files || subdirectories);
    m_renamePage->setIncludeSubdirectoriesEnabled(m_tabs->currentIndex() == 0);
    m_renamePage->setUndoEnabled(m_session.renameSession().undoEnabled);
    updateCleanupUndo();
    m_fromNamePage->setCommandsEnabled(!isDriveRoot(m_browser->directory()) && files);
    m_browser->setFileListEnabled(box == StructureBox::None);
    m_browser->setFileListGreyed(box != StructureBox::None);
    updateStatus();
}

void MainWindow::updateStatus()
{
    m_statusArea->setSelectionOrder(selectionOrderText(m_renamePage->settings(m_rename)));
    const int selected = m_browser->selectedCount();
    if (selected > 0) {
        m_statusArea->setStatus(selectionCountText(selected, m_browser->fileCount()));
        return;
    }
    // Files the list cannot show are never passed over in silence: the status names how many
    // there are and the command that gives them names the list can show.
    const int undecodable = m_browser->undecodableCount();
    m_statusArea->setStatus(
        undecodable == 0 ? QString()
        : undecodable == 1
            ? tr("1 file name is not UTF-8: Properties → Convert file names to UTF-8")
            : tr("%1 file names are not UTF-8: Properties → Convert file names to UTF-8")
                  .arg(undecodable));
}

void MainWindow::showLiveName(bool readTag)
{
    const QStringList selected = m_browser->selectedFiles();
    if (selected.size() != 1) {
        return;
    }
    if (readTag || m_lastTagPath != selected.first()) {
        TagReadOptions options;
        options.keepAttributes = true; // a look at the file changes nothing on it
        m_lastTag = get_id3tag(selected.first(), m_interaction, options);
        m_lastTagPath = selected.first();
    }
    if (!m_lastTag.tagPresent) {
        m_statusArea->setStatus(tr("NoTag!"));
        return;
    }
    const QString name = composeLiveName(m_lastTag, QFileInfo(m_lastTagPath).fileName(),
                                         m_renamePage->settings(m_rename));
    m_statusArea->setStatus(name.isEmpty() ? selectionCountText(1, m_browser->fileCount())
                                           : name + QString(13, QLatin1Char(' ')));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    const QSize screen = screenSize();
    if (width() < screen.width() || height() < screen.height()) {
        m_lastNormalSize = size();
    }
    QMainWindow::resizeEvent(event);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_menus->hints->isChecked()) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_batch->busy()) {
        // The batch goes on to its end; the window closes then.
        m_batch->holdBackClose();
        m_statusArea->setStatus(tr("ZOV closes when the operation has ended."));
        event->ignore();
        return;
    }
    if (!m_shutDown) {
        m_shutDown = true;
        saveAtShutdown();
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::saveAtShutdown()
{
    IniShutdownState s;
    // A window that fills the screen is saved with the size it had before.
    const QSize screen = screenSize();
    const bool filling = width() >= screen.width() && height() >= screen.height();
    s.width = filling ? m_lastNormalSize.width() : width();
    s.height = filling ? m_lastNormalSize.height() : height();
    s.left = x();
    s.top = y();
    s.startAtLastPosition = m_menus->lastPosition->isChecked();
    s.rename = m_renamePage->settings(m_rename);
    s.page = QChar(u'0' + m_tabs->currentIndex());
    const QString &hints = m_session.settings().hints;
    s.hints = hints.isEmpty() ? QStringLiteral("On") : hints;
    s.playerPath = m_session.settings().playerPath;
    s.lastDirectory = m_browser->directory();
    s.fontSize = m_browser->fontSize();
    s.filterState = m_browser->filterState();
    s.sortIgnoringNonCharacters = m_browser->sortIgnoringNonCharacters();
    s.cleanup = m_cleanupPage->options();
    m_session.shutdown(s, m_menus->shellRegistration->isChecked());
}

} // namespace zov
