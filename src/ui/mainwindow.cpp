#include "ui/mainwindow.h"

#include "app/filelistmodel.h"
#include "app/focuscycle.h"
#include "app/lifecycle.h"
#include "platform/mprisplayer.h"
#include "platform/playerplaylist.h"
#include "platform/priority.h"
#include "platform/registry.h"
#include "platform/shellentry.h"
#include "rename/namecomposer.h"
#include "rename/preview.h"
#include "rename/selectionboxes.h"
#include "rename/undo.h"
#include "rename/workfiles.h"
#include "tag/tagreader.h"
#include "ui/aboutbox.h"
#include "ui/browserpanel.h"
#include "ui/characterdialog.h"
#include "ui/cleanuppage.h"
#include "ui/fromnamepage.h"
#include "ui/helpwindow.h"
#include "ui/renamepage.h"
#include "ui/scrollingstatus.h"
#include "ui/tipswindow.h"
#include "ui/trackpositiondialog.h"
#include "ui/widgetinteraction.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace zov {
namespace {

QAction *namedAction(QMenu *menu, const char *name, const QKeySequence &shortcut = {})
{
    QAction *a = menu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    return a;
}

QSize screenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : kNominalScreen;
}

} // namespace

MainWindow::MainWindow(Locations locations, const QString &startPath, QWidget *parent)
    : QMainWindow(parent), m_locations(std::move(locations)), m_ini(m_locations.configDir),
      m_interaction(std::make_unique<WidgetInteraction>(this)), m_browser(new BrowserPanel),
      m_tabs(new QTabWidget), m_renamePage(new RenamePage), m_cleanupPage(new CleanupPage),
      m_fromNamePage(new FromNamePage), m_status(new ScrollingStatus), m_order(new QLabel),
      m_fileProgress(new QProgressBar), m_directoryProgress(new QProgressBar),
      m_help(new QPushButton), m_exit(new QPushButton), m_cycleLabel(new QLabel),
      m_cycle(std::make_unique<FocusCycle>(m_locations.workDir, [this] { return m_busy; }))
{
    setObjectName(QStringLiteral("mainWindow"));
    m_tabs->setObjectName(QStringLiteral("pages"));
    m_status->setObjectName(QStringLiteral("statusText"));
    m_order->setObjectName(QStringLiteral("selectionOrder"));
    m_fileProgress->setObjectName(QStringLiteral("fileProgress"));
    m_directoryProgress->setObjectName(QStringLiteral("directoryProgress"));
    m_browser->setProgress(this); // a long fill of the file list moves the first bar
    m_help->setObjectName(QStringLiteral("helpButton"));
    m_exit->setObjectName(QStringLiteral("exitButton"));

    m_tabs->addTab(m_renamePage, QString());
    m_tabs->addTab(m_cleanupPage, QString());
    m_tabs->addTab(m_fromNamePage, QString());

    // Progress bars above the status bars, "Help" and "Exit" beside them.
    auto *bars = new QGridLayout;
    bars->setVerticalSpacing(2);
    bars->addWidget(m_fileProgress, 0, 0);
    bars->addWidget(m_directoryProgress, 0, 1);
    bars->addWidget(m_status, 1, 0);
    bars->addWidget(m_order, 1, 1);
    bars->addWidget(m_help, 0, 2, 2, 1, Qt::AlignBottom);
    bars->addWidget(m_exit, 0, 3, 2, 1, Qt::AlignBottom);
    bars->setColumnStretch(0, 1);
    bars->setColumnStretch(1, 1);
    for (QProgressBar *bar : {m_fileProgress, m_directoryProgress}) {
        bar->setTextVisible(false);
        bar->setMaximumHeight(8);
    }

    m_cycleLabel->setObjectName(QStringLiteral("cycleLabel"));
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
    layout->addLayout(bars);
    setCentralWidget(central);
    createMenus();

    // Start-up: the registry, the settings file, the player, the directory to show.
    QDir().mkpath(m_locations.workDir);
    Registry registry(m_locations.configDir);
    Language language = Language::English;
    parseLanguage(registry.value(QStringLiteral("Language")), &language);
    zov::setLanguage(language);
    loadSettings(true);
    checkPlayerPath();
    m_session.undoEnabled = WorkFiles(m_locations.workDir).exists(workfile::kUndoNew);
    retranslate();

    // The directory given on the command line, else the last one ("/" means not set).
    const QFileInfo start(startPath);
    const bool startFile = !startPath.isEmpty() && start.isFile();
    m_startDirectory = startFile ? start.absolutePath() : startPath;
    QString directory = m_startDirectory;
    if (directory.isEmpty()) {
        directory = m_settings.lastDirectory;
        if (!directory.isEmpty() && !QDir(directory).exists()) {
            m_interaction->inform(BoxKind::Warning,
                                  tr("ZOV will use / as startup directory!\nFollowing diretory "
                                     "doesn´t exist anymore!\n\n") +
                                      directory);
            directory = QStringLiteral("/");
        }
    }
    if (directory.isEmpty() || !QDir(directory).exists()) {
        directory = QStringLiteral("/");
    }
    m_browser->setDirectory(directory);
    m_lastDirectory = m_browser->directory();
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive) {
            appOnActivate();
        } else {
            appDeactivate();
        }
    });

    connect(m_browser, &BrowserPanel::filesChanged, this, &MainWindow::updateCommands);
    connect(m_browser, &BrowserPanel::selectionChanged, this, [this] {
        updateStatus();
        QStringList names;
        for (const QString &path : m_browser->selectedFiles()) {
            names += QFileInfo(path).fileName();
        }
        m_cleanupPage->setSamples(names);
    });
    connect(m_browser, &BrowserPanel::fileClicked, this, [this] { showLiveName(true); });
    m_status->setScrollAllowed([this] { return m_browser->selectedCount() == 1; });
    connect(m_status, &ScrollingStatus::doubleClicked, this, [this] {
        if (m_browser->selectedCount() == 1) {
            showLiveName(false);
        } else {
            updateStatus();
        }
    });
    connect(m_browser, &BrowserPanel::fileMenuRequested, this, &MainWindow::showFileMenu);
    connect(m_browser, &BrowserPanel::directoryMenuRequested, this, &MainWindow::showDirectoryMenu);
    connect(m_renamePage, &RenamePage::settingsChanged, this, [this] {
        updateStatus();
        showLiveName(false);
    });
    connect(m_renamePage, &RenamePage::includeSubdirectoriesToggled, this,
            &MainWindow::updateCommands);
    connect(m_renamePage, &RenamePage::goClicked, this, [this] { runRename(false); });
    connect(m_renamePage, &RenamePage::previewClicked, this, [this] { runRename(true); });
    connect(m_renamePage, &RenamePage::undoClicked, this, &MainWindow::runUndo);
    connect(m_renamePage, &RenamePage::numberSettingClicked, this, [this] {
        TrackPositionDialog dialog(m_locations.configDir, this);
        dialog.setValues(m_rename.numberFixedPosition, m_rename.numberRelativePosition,
                         m_rename.numberBrackets);
        // Every choice shows at once in the live view, while the status bar is yellow.
        const QString before = m_status->styleSheet();
        m_status->setStyleSheet(QStringLiteral("background: yellow"));
        connect(&dialog, &TrackPositionDialog::positionsChanged, this,
                [this](int fixed, int relative) {
                    m_rename.numberFixedPosition = fixed;
                    m_rename.numberRelativePosition = relative;
                    showLiveName(false);
                });
        if (dialog.exec() == QDialog::Accepted) {
            m_rename.numberBrackets = dialog.brackets();
        }
        m_rename.numberFixedPosition = dialog.fixedPosition();
        m_rename.numberRelativePosition = dialog.relativePosition();
        m_status->setStyleSheet(before);
        showLiveName(false);
    });
    connect(m_characters, &QAction::triggered, this, [this] {
        CharacterDialog dialog(m_locations.configDir, *m_interaction, this);
        if (dialog.exec() == QDialog::Accepted) {
            loadSettings(false);
        }
    });
    // The shell entry: checked when one exists; rewritten for the language and the program.
    m_shellRegistration->setChecked(ShellEntry(ShellEntry::defaultDirectory()).enabled());
    connect(m_shellRegistration, &QAction::triggered, this, &MainWindow::registerShell);
    if (m_shellRegistration->isChecked()) {
        registerShell();
    }
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);
    // Help: the contents, or the page shown (context 4, 7 or 2).
    connect(m_helpAction, &QAction::triggered, this, [this] { showHelp(0, this); });
    connect(m_help, &QPushButton::clicked, this, [this] {
        static const int contexts[] = {4, 7, 2};
        showHelp(contexts[std::clamp(m_tabs->currentIndex(), 0, 2)], this);
    });
    connect(m_tips, &QAction::triggered, this, [this] { TipsWindow(this).exec(); });
    connect(m_about, &QAction::triggered, this, [this] { AboutBox(this).exec(); });
    connect(m_homepage, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(homePage())); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::updateCommands);
    setMinimumSize(601, 471);       // not 600 wide or 470 high or less
    qApp->installEventFilter(this); // "Show hints" switches every tool tip of the program
    updateCommands();
    updateStatus();
    if (startFile) {
        m_browser->selectFile(start.fileName());
    }
    m_started = true; // from now on the focus events drive the focus cycle
}

MainWindow::~MainWindow() = default;

void MainWindow::createMenus()
{
    m_properties = menuBar()->addMenu(QString());
    m_properties->setObjectName(QStringLiteral("propertiesMenu"));
    m_sizeMenu = m_properties->addMenu(QString());
    // "increase" is not shown, but its shortcut works: it belongs to the window, not the menu.
    m_sizeIncrease = new QAction(this);
    m_sizeIncrease->setObjectName(QStringLiteral("sizeIncrease"));
    m_sizeIncrease->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    addAction(m_sizeIncrease);
    m_sizeStandard =
        namedAction(m_sizeMenu, "sizeStandard", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    m_userDirectories = namedAction(m_properties, "userDirectoriesAction");
    m_programs =
        namedAction(m_properties, "externalProgramsAction", QKeySequence(Qt::CTRL | Qt::Key_E));
    m_structure = namedAction(m_properties, "directoryStructureAction");
    m_playerPath =
        namedAction(m_properties, "playerPathAction", QKeySequence(Qt::CTRL | Qt::Key_W));
    m_characters = namedAction(m_properties, "charactersAction");
    m_properties->addSeparator();
    m_lastPosition = namedAction(m_properties, "lastPositionAction");
    m_lastPosition->setCheckable(true);
    m_hints = namedAction(m_properties, "hintsAction");
    m_hints->setCheckable(true);
    m_shellRegistration = namedAction(m_properties, "shellRegistrationAction");
    m_shellRegistration->setCheckable(true);
    m_properties->addSeparator();
    m_exitAction = namedAction(m_properties, "exitAction");
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    connect(m_sizeIncrease, &QAction::triggered, this, [this] {
        // By a quarter, while the window stays below the height of a screen under 1250 pixels.
        const QSize screen = screenSize();
        const QSize larger = size() * 125 / 100;
        if (larger.height() < screen.height() && screen.height() < 1250) {
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * 1.25);
            setFont(f);
            resize(larger);
        }
    });
    connect(m_sizeStandard, &QAction::triggered, this, [this] {
        setFont(QFont());
        showNormal();
        resize(601, 471);
    });
    connect(m_hints, &QAction::toggled, this, [this](bool on) {
        m_settings.hints = on ? QStringLiteral("On") : QStringLiteral("Off");
    });

    m_userDirectoriesMenu = menuBar()->addMenu(QString());
    m_userDirectoriesMenu->menuAction()->setVisible(false);
    m_programsMenu = menuBar()->addMenu(QString());
    m_programsMenu->menuAction()->setVisible(false);

    m_languageMenu = menuBar()->addMenu(QString());
    auto *languages = new QActionGroup(this);
    m_english = namedAction(m_languageMenu, "languageEnglish");
    m_german = namedAction(m_languageMenu, "languageGerman");
    for (QAction *a : {m_english, m_german}) {
        a->setCheckable(true);
        languages->addAction(a);
    }
    connect(m_english, &QAction::triggered, this, [this] { setLanguage(Language::English); });
    connect(m_german, &QAction::triggered, this, [this] { setLanguage(Language::German); });

    m_priorityMenu = menuBar()->addMenu(QString());
    auto *priorities = new QActionGroup(this);
    const char *const names[] = {"priorityNormal", "priorityIdle", "priorityLow", "priorityHigh"};
    for (int i = 0; i < 4; ++i) {
        m_priority[i] = namedAction(m_priorityMenu, names[i]);
        m_priority[i]->setCheckable(true);
        priorities->addAction(m_priority[i]);
        connect(m_priority[i], &QAction::triggered, this, [this, i] {
            if (m_busy) {
                setThreadPriority(Priority(i));
            }
        });
    }
    m_priority[0]->setChecked(true);

    m_helpMenu = menuBar()->addMenu(QString());
    m_helpAction = namedAction(m_helpMenu, "helpAction", QKeySequence(Qt::Key_F1));
    m_tips = namedAction(m_helpMenu, "tipsAction");
    m_homepage = namedAction(m_helpMenu, "homepageAction");
    m_about = namedAction(m_helpMenu, "aboutAction");

    // Hidden items whose shortcuts work.
    auto *hidden = new QMenu(this);
    QAction *refresh = namedAction(hidden, "refreshAction", QKeySequence(Qt::Key_F5));
    QAction *selectAll = namedAction(hidden, "selectAllAction", QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction *invert =
        namedAction(hidden, "invertSelectionAction", QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction *a : {refresh, selectAll, invert}) {
        addAction(a);
    }
    connect(refresh, &QAction::triggered, this, &MainWindow::refreshLists);
    connect(selectAll, &QAction::triggered, m_browser, &BrowserPanel::selectAll);
    connect(invert, &QAction::triggered, m_browser, &BrowserPanel::invertSelection);
}

void MainWindow::loadSettings(bool atStart)
{
    QString error;
    if (!m_ini.exists() && !m_ini.create(currentLanguage(), screenSize(), &error)) {
        m_interaction->inform(BoxKind::Error, error);
    }
    const std::optional<IniValues> values =
        m_ini.load(currentLanguage(), screenSize(), *m_interaction, &error);
    if (!values) {
        return;
    }
    m_settings = *values;
    m_settings.applyTo(m_rename, atStart);
    m_cleanupPage->showOptions(m_settings.cleanup);
    if (atStart) {
        m_renamePage->showSettings(m_rename);
        const bool ok = m_settings.width.toInt() > 0 && m_settings.height.toInt() > 0;
        if (ok) {
            resize(m_settings.width.toInt(), m_settings.height.toInt());
        }
        m_lastPosition->setChecked(m_settings.positionFlag == QLatin1String("true"));
        if (m_lastPosition->isChecked()) {
            move(m_settings.left.toInt(), m_settings.top.toInt());
        }
        const int page = m_settings.page().digitValue();
        m_tabs->setCurrentIndex(page >= 0 && page <= 2 ? page : 0);
    } else if (m_settings.jolietChecked) {
        m_renamePage->checkJoliet();
    }
    m_hints->setChecked(m_settings.hints == QLatin1String("On"));
    m_browser->setFontSize(m_settings.fontSize);
}

void MainWindow::checkPlayerPath()
{
    const QString path = m_settings.playerPath;
    if (path.size() > 2 && !QFileInfo(path).isFile()) {
        m_interaction->inform(BoxKind::Warning, tr("WinAmp-directory doesn´t exist anymore!\n\n"
                                                   "Please chose new WinAnmp-directory."));
        m_settings.playerPath = QStringLiteral(".");
        m_ini.repairPlayerPath();
    }
    m_playerPath->setCheckable(true);
    m_playerPath->setChecked(isPlayerConfigured());
    m_browser->setPlayerConfigured(isPlayerConfigured());
    m_player = makePlayer(m_settings.playerPath);
    m_playlist = std::make_unique<PlayerPlaylist>(*m_player, m_locations.workDir);
}

bool MainWindow::isPlayerConfigured() const
{
    return m_settings.playerPath.size() >= 2; // "." is none
}

void MainWindow::setLanguage(Language language)
{
    zov::setLanguage(language);
    retranslate();
    registerShell();
}

void MainWindow::registerShell()
{
    ShellEntry entry(ShellEntry::defaultDirectory());
    if (m_shellRegistration->isChecked()) {
        entry.write(currentLanguage(), QCoreApplication::applicationFilePath());
    } else {
        entry.removeAll();
    }
    writeRegistry();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A switch from the menu has translated the window at once; the event then follows.
        if (currentLanguage() != m_shownLanguage) {
            retranslate();
        }
    } else if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            appOnActivate();
        } else {
            appDeactivate();
        }
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::retranslate()
{
    m_shownLanguage = currentLanguage();
    const bool german = m_shownLanguage == Language::German;
    m_english->setChecked(!german);
    m_german->setChecked(german);
    setWindowTitle(QStringLiteral("ZOV  (Quobble)  V3.3"));
    m_tabs->setTabText(0, tr("ID3Tag -> filename"));
    m_tabs->setTabText(1, tr("Cleanup filenames"));
    m_tabs->setTabText(2, tr("Filename -> ID3Tag"));
    m_properties->setTitle(tr("Pr&operties"));
    m_sizeMenu->setTitle(tr("ZOV size"));
    m_sizeIncrease->setText(tr("increase"));
    m_sizeStandard->setText(tr("standard"));
    m_userDirectories->setText(tr("Userdefined directories"));
    m_programs->setText(tr("External programs"));
    m_structure->setText(tr("Directory structure"));
    m_playerPath->setText(tr("WinAmp path"));
    m_characters->setText(tr("Characters && delimiter"));
    m_lastPosition->setText(tr("Startwith last saved position"));
    m_hints->setText(tr("Show hints"));
    m_shellRegistration->setText(tr("Shell registration"));
    m_exitAction->setText(tr("E&xit"));
    m_userDirectoriesMenu->setTitle(tr("Userdefined directories"));
    m_programsMenu->setTitle(tr("&External programs"));
    m_languageMenu->setTitle(tr("Language"));
    m_english->setText(tr("english"));
    m_german->setText(tr("german"));
    m_priorityMenu->setTitle(tr("Priority"));
    m_priority[0]->setText(tr("normal"));
    m_priority[1]->setText(tr("idle"));
    m_priority[2]->setText(tr("low"));
    m_priority[3]->setText(tr("high"));
    m_helpMenu->setTitle(tr("&Help"));
    m_helpAction->setText(tr("&Help"));
    m_tips->setText(tr("&Shortcuts && tips"));
    m_homepage->setText(tr("Homepage"));
    m_about->setText(tr("&About"));
    m_help->setText(tr("Help"));
    m_exit->setText(tr("E&xit"));
    // The shortcuts that change with the language.
    m_userDirectories->setShortcut(german ? QKeySequence(Qt::CTRL | Qt::Key_B)
                                          : QKeySequence(Qt::CTRL | Qt::Key_U));
    m_structure->setShortcut(german ? QKeySequence(Qt::CTRL | Qt::Key_V)
                                    : QKeySequence(Qt::CTRL | Qt::Key_D));
    m_exitAction->setShortcut(german ? QKeySequence(Qt::ALT | Qt::Key_N)
                                     : QKeySequence(Qt::ALT | Qt::Key_X));
    m_fileProgress->setToolTip(tr("renaming progress-bar"));
    m_directoryProgress->setToolTip(tr("directory-operation progress-bar"));
    m_order->setToolTip(tr("order of selections are shown here"));
    m_renamePage->retranslate();
    m_cleanupPage->retranslate();
    m_fromNamePage->retranslate();
    m_browser->retranslate();
    updateStatus();
}

void MainWindow::appDeactivate()
{
    const QString shown = m_browser->directory();
    if (!m_started || !m_cycle->deactivate(shown)) {
        return; // busy, or inactive already
    }
    m_rememberedSelection = m_browser->selectedRows();
    m_lastDirectory = shown;
    m_cycleLabel->setText(tr("DEACTIVATED"));
    m_cycleLabel->show();
    m_browser->hide();
    // No directory of the collection stays in use while ZOV is inactive.
    QDir::setCurrent(QStringLiteral("/"));
    m_tabs->setEnabled(false);
    for (QMenu *menu : {m_properties, m_languageMenu, m_priorityMenu, m_helpMenu}) {
        menu->setEnabled(false);
    }
}

void MainWindow::appOnActivate()
{
    if (!m_cycle->isInactive() || m_busy) {
        return;
    }
    m_cycleLabel->setText(tr("INITIALIZATION"));
    loadSettings(false);
    checkPlayerPath();
    const std::optional<WalkBack> walk = m_cycle->activate(m_lastDirectory, *m_interaction, *this);
    if (walk) {
        m_browser->setDirectory(walk->reached);
    }
    // A process started from the shell entry shows its directory at every return.
    if (!m_startDirectory.isEmpty() && QDir(m_startDirectory).exists()) {
        m_browser->setDirectory(m_startDirectory);
    }
    m_lastDirectory = m_browser->directory();
    m_browser->selectRows(m_rememberedSelection);
    m_cycleLabel->hide();
    m_browser->show();
    m_tabs->setEnabled(true);
    for (QMenu *menu : {m_properties, m_languageMenu, m_priorityMenu, m_helpMenu}) {
        menu->setEnabled(true);
    }
    m_session.undoEnabled = WorkFiles(m_locations.workDir).exists(workfile::kUndoNew);
    updateCommands();
}

void MainWindow::writeRegistry()
{
    Registry registry(m_locations.configDir);
    registry.setValue(QStringLiteral("ZOV Directory"), m_locations.workDir + QLatin1Char('/'));
    registry.setValue(QStringLiteral("Language"), registryLanguageName(currentLanguage()));
}

void MainWindow::updateCommands()
{
    if (m_busy) {
        return;
    }
    const bool notRoot = QDir(m_browser->directory()).absolutePath() != QLatin1String("/");
    const bool files = m_browser->fileCount() > 0;
    const bool enabled = (notRoot && files) || m_renamePage->includeSubdirectories();
    m_renamePage->setCommandsEnabled(enabled, enabled);
    m_renamePage->setIncludeSubdirectoriesEnabled(m_tabs->currentIndex() == 0);
    m_renamePage->setUndoEnabled(m_session.undoEnabled);
    updateStatus();
}

void MainWindow::updateStatus()
{
    m_order->setText(selectionOrderText(m_renamePage->settings(m_rename)));
    const int selected = m_browser->selectedCount();
    m_status->setText(selected == 0 ? QString()
                                    : selectionCountText(selected, m_browser->fileCount()));
}

void MainWindow::showLiveName(bool readTag)
{
    const QStringList selected = m_browser->selectedFiles();
    if (selected.size() != 1) {
        return;
    }
    if (readTag || m_lastTagPath != selected.first()) {
        m_lastTag = get_id3tag(selected.first(), *m_interaction);
        m_lastTagPath = selected.first();
    }
    if (!m_lastTag.tagPresent) {
        m_status->setText(tr("NoTag!"));
        return;
    }
    const QString name = composeLiveName(m_lastTag, QFileInfo(m_lastTagPath).fileName(),
                                         m_renamePage->settings(m_rename));
    m_status->setText(name.isEmpty() ? selectionCountText(1, m_browser->fileCount())
                                     : name + QString(13, QLatin1Char(' ')));
}

void MainWindow::showFileMenu(const QPoint &at)
{
    const bool any = m_browser->fileCount() > 0;
    const bool selected = m_browser->selectedCount() > 0;
    const bool mp3 = m_browser->maskState() == 0;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("fileMenu"));
    QAction *rename = menu.addAction(tr("ID3Tag -> filename"), this, [this] {
        m_tabs->setCurrentIndex(0);
        runRename(false); // "create" is to be held off here once the structure step exists
    });
    QAction *cleanup =
        menu.addAction(tr("Cleanup filenames"), this, [this] { m_tabs->setCurrentIndex(1); });
    QAction *fromName = menu.addAction(tr("Filename -> ID3Tag"));
    QAction *edit = menu.addAction(tr("Edit ID3Tag/filename"));
    menu.addSeparator();
    QAction *invert =
        menu.addAction(tr("Invert selection"), m_browser, &BrowserPanel::invertSelection);
    QAction *all = menu.addAction(tr("Select all"), m_browser, &BrowserPanel::selectAll);
    QAction *none = menu.addAction(tr("Deselect all"), m_browser, &BrowserPanel::deselectAll);
    menu.addSeparator();
    QMenu *mask = menu.addMenu(tr("Change mask"));
    mask->setObjectName(QStringLiteral("changeMaskMenu"));
    m_browser->addMaskItems(mask);
    QAction *sendTo = menu.addAction(tr("Copy/move/delete files"));
    menu.addSeparator();
    QAction *play = menu.addAction(tr("Play files with WinAmp"), this,
                                   [this] { m_playlist->play(m_browser->selectedFiles()); });
    QAction *add = menu.addAction(tr("Add files to WinAmp´s playlist"));
    QAction *next = menu.addAction(tr("Next song"), this, [this] { m_player->next(); });
    QAction *stop = menu.addAction(tr("Stop playing"), this, [this] {
        m_player->stop();
        m_playlist->remove();
    });
    const bool playerConfigured = isPlayerConfigured();
    invert->setEnabled(any || !mp3);
    all->setEnabled(any || !mp3);
    rename->setEnabled(mp3 && any);
    cleanup->setEnabled(mp3 && selected);
    none->setEnabled(mp3 && selected);
    sendTo->setEnabled(false);   // the send-to dialog comes with its own change
    fromName->setEnabled(false); // so does the filename-to-tag grid
    edit->setEnabled(false);     // and the tag editor
    add->setEnabled(false);
    play->setEnabled(mp3 && selected && playerConfigured);
    const bool playerAnswers = mp3 && playerConfigured && m_player->isRunning();
    next->setEnabled(playerAnswers);
    stop->setEnabled(playerAnswers);
    menu.exec(at);
}

void MainWindow::showDirectoryMenu(const QPoint &at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("directoryMenu"));
    QAction *heading = menu.addAction(tr("directory-structure"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setEnabled(false);
    // The structure commands come with their own change.
    for (const QString &text : {tr("  create"), tr("  reorganize"), tr("  break")}) {
        menu.addAction(text)->setEnabled(false);
    }
    menu.addSeparator();
    menu.addAction(tr("Start explorer on current directory"), this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_browser->directory()));
    });
    menu.exec(at);
}

void MainWindow::runRename(bool preview)
{
    RenameInputs in;
    in.directory = m_browser->directory();
    in.selection = m_browser->selectedFiles();
    in.includeSubdirectories = m_renamePage->includeSubdirectories();
    in.settings = m_renamePage->settings(m_rename);
    in.preview = preview;
    in.workDir = m_locations.workDir;
    RenameRunResult result;
    runBatch([&] {
        RenameRun run(in, m_session, *m_interaction, *this, *this, *m_player, m_playlist.get());
        result = run.run();
    });
    if (preview) {
        // The preview dialog comes with the tag editor; until then the count is shown.
        const PreviewTable table(result.rows, result.notRenamedCount);
        m_status->setText(table.caption());
    } else {
        m_renamePage->switchOffUserDefined();
    }
    updateCommands();
}

void MainWindow::runUndo()
{
    runBatch([this] {
        UndoRun undo(m_locations.workDir, m_session, *m_interaction, *this, *this, *m_player,
                     m_playlist.get());
        undo.run();
    });
    updateCommands();
}

void MainWindow::runBatch(const std::function<void()> &operation)
{
    // A batch operation: the focus cycle keeps still, and the thread runs at the chosen
    // priority until the operation ends.
    m_busy = true;
    for (int i = 0; i < 4; ++i) {
        if (m_priority[i]->isChecked()) {
            setThreadPriority(Priority(i));
        }
    }
    operation();
    setThreadPriority(Priority::Normal);
    m_busy = false;
}

void MainWindow::lockCommands(bool onlyGoButton)
{
    if (onlyGoButton) {
        m_renamePage->setCommandsEnabled(false, true);
        return;
    }
    for (QWidget *w : {static_cast<QWidget *>(m_browser), static_cast<QWidget *>(m_tabs),
                       static_cast<QWidget *>(m_help), static_cast<QWidget *>(m_exit)}) {
        w->setEnabled(false);
    }
    menuBar()->setEnabled(false);
}

void MainWindow::unlockCommands()
{
    for (QWidget *w : {static_cast<QWidget *>(m_browser), static_cast<QWidget *>(m_tabs),
                       static_cast<QWidget *>(m_help), static_cast<QWidget *>(m_exit)}) {
        w->setEnabled(true);
    }
    menuBar()->setEnabled(true);
}

void MainWindow::setFileListEnabled(bool enabled)
{
    m_browser->setEnabled(enabled);
}

void MainWindow::showDirectory(const QString &directory)
{
    if (QDir(directory).exists()) {
        m_browser->setDirectory(directory);
        m_lastDirectory = m_browser->directory();
    }
}

void MainWindow::refreshLists()
{
    m_browser->refresh();
}

void MainWindow::setFiles(int maximum, int position)
{
    m_fileProgress->setMaximum(std::max(maximum, 1));
    m_fileProgress->setValue(position);
}

void MainWindow::setDirectories(int maximum, int position)
{
    m_directoryProgress->setMaximum(std::max(maximum, 1));
    m_directoryProgress->setValue(position);
}

void MainWindow::setStatus(const QString &text)
{
    m_status->setText(text);
}

void MainWindow::processPendingEvents()
{
    QCoreApplication::processEvents();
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
    if (event->type() == QEvent::ToolTip && !m_hints->isChecked()) {
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    saveAtShutdown();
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
    s.startAtLastPosition = m_lastPosition->isChecked();
    s.rename = m_renamePage->settings(m_rename);
    s.page = QChar(u'0' + m_tabs->currentIndex());
    s.hints = m_settings.hints.isEmpty() ? QStringLiteral("On") : m_settings.hints;
    s.playerPath = m_settings.playerPath;
    s.lastDirectory = m_browser->directory();
    s.fontSize = m_browser->fontSize();
    s.filterState = m_browser->filterState();
    s.sortIgnoringNonCharacters = m_browser->sortIgnoringNonCharacters();
    s.cleanup = m_cleanupPage->options();
    m_ini.saveAtShutdown(s);
    removeShutdownFiles(m_locations.workDir);
    registerShell();
}

} // namespace zov
