#include "ui/mainmenus.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>

namespace zov {
namespace {

QAction *namedAction(QMenu *menu, const char *name, const QKeySequence &shortcut = {})
{
    QAction *a = menu->addAction(QString());
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    return a;
}

QAction *checkable(QAction *action)
{
    action->setCheckable(true);
    return action;
}

// The menu bar's items closer together: with both lists filled, the German bar holds six long
// titles, which the style's usual spacing pushes beyond the window's start width, hiding the
// last menus behind the bar's extension button.
class CompactMenuBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_MenuBarItemSpacing) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem) {
            // Four pixels on each side of a title, as far apart as the titles of a menu.
            s.setWidth(std::min(s.width(), size.width() + 8));
        }
        return s;
    }
};

} // namespace

MainMenus::MainMenus(QMainWindow *window) : QObject(window)
{
    createProperties(window);
    QMenuBar *bar = window->menuBar();
    auto *compact = new CompactMenuBarStyle;
    compact->setParent(bar);
    bar->setStyle(compact);
    createUserDefined(window);
    createLanguageAndPriority();

    m_helpMenu = bar->addMenu(QString());
    help = namedAction(m_helpMenu, "helpAction", QKeySequence(Qt::Key_F1));
    tips = namedAction(m_helpMenu, "tipsAction");
    homepage = namedAction(m_helpMenu, "homepageAction");
    about = namedAction(m_helpMenu, "aboutAction");

    // Hidden items whose shortcuts work: they belong to the window, not to a menu.
    auto *hidden = new QMenu(window);
    refresh = namedAction(hidden, "refreshAction", QKeySequence(Qt::Key_F5));
    selectAll = namedAction(hidden, "selectAllAction", QKeySequence(Qt::CTRL | Qt::Key_A));
    invertSelection =
        namedAction(hidden, "invertSelectionAction", QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction *a : {sizeIncrease, refresh, selectAll, invertSelection}) {
        window->addAction(a);
    }
}

void MainMenus::createProperties(QMainWindow *window)
{
    m_properties = window->menuBar()->addMenu(QString());
    m_properties->setObjectName(QStringLiteral("propertiesMenu"));
    m_sizeMenu = m_properties->addMenu(QString());
    // "increase" is not shown, but its shortcut works.
    sizeIncrease = new QAction(window);
    sizeIncrease->setObjectName(QStringLiteral("sizeIncrease"));
    sizeIncrease->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    sizeStandard = namedAction(m_sizeMenu, "sizeStandard", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    userDirectories = namedAction(m_properties, "userDirectoriesAction");
    programs =
        namedAction(m_properties, "externalProgramsAction", QKeySequence(Qt::CTRL | Qt::Key_E));
    structure = namedAction(m_properties, "directoryStructureAction");
    playerPath = checkable(
        namedAction(m_properties, "playerPathAction", QKeySequence(Qt::CTRL | Qt::Key_W)));
    characters = namedAction(m_properties, "charactersAction");
    m_properties->addSeparator();
    convertNames = namedAction(m_properties, "convertNamesAction");
    undoNames = namedAction(m_properties, "undoNamesAction");
    m_properties->addSeparator();
    lastPosition = checkable(namedAction(m_properties, "lastPositionAction"));
    hints = checkable(namedAction(m_properties, "hintsAction"));
    shellRegistration = checkable(namedAction(m_properties, "shellRegistrationAction"));
    m_properties->addSeparator();
    exit = namedAction(m_properties, "exitAction");
}

void MainMenus::createUserDefined(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    m_userDirectoriesMenu = bar->addMenu(QString());
    m_userDirectoriesMenu->setObjectName(QStringLiteral("userDirectoriesMenu"));
    m_userDirectoriesMenu->menuAction()->setVisible(false);
    m_programsMenu = bar->addMenu(QString());
    m_programsMenu->setObjectName(QStringLiteral("programsMenu"));
    m_programsMenu->menuAction()->setVisible(false);
    for (int i = 0; i < 6; ++i) {
        const std::size_t k = std::size_t(i);
        userDirectory[k] = m_userDirectoriesMenu->addAction(QString());
        userDirectory[k]->setObjectName(QStringLiteral("userDirectoryItem%1").arg(i + 1));
        userDirectory[k]->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
        userDirectory[k]->setVisible(false);
        program[k] = m_programsMenu->addAction(QString());
        program[k]->setObjectName(QStringLiteral("programItem%1").arg(i + 1));
        program[k]->setVisible(false);
        connect(program[k], &QAction::triggered, this, [this, i] { emit programChosen(i); });
    }
    // Not shown, but its shortcut works: it belongs to the window.
    startFolder = new QAction(window);
    startFolder->setObjectName(QStringLiteral("startFolderItem"));
    startFolder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    window->addAction(startFolder);
    for (QAction *a : userDirectory) {
        connect(a, &QAction::triggered, this,
                [this, a] { emit userDirectoryChosen(a->data().toString()); });
    }
    connect(startFolder, &QAction::triggered, this,
            [this] { emit userDirectoryChosen(startFolder->data().toString()); });
}

void MainMenus::showUserDefined(const IniValues &settings)
{
    // The caption is the text itself: an "&" in a path is no mnemonic.
    const auto caption = [](QAction *a, const QString &text) {
        a->setData(text);
        a->setText(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    };
    bool anyDirectory = false;
    bool anyProgram = false;
    for (std::size_t k = 0; k < 6; ++k) {
        const QString &directory = settings.userDirectories[k];
        caption(userDirectory[k], directory);
        userDirectory[k]->setVisible(!directory.isEmpty());
        anyDirectory = anyDirectory || !directory.isEmpty();
        // A program slot is filled by its line, even one that gives no name.
        const bool filled =
            !settings.programCaptions[k].isEmpty() || !settings.programPaths[k].isEmpty();
        caption(program[k], settings.programCaptions[k]);
        program[k]->setVisible(filled);
        anyProgram = anyProgram || filled;
    }
    m_userDirectoriesMenu->menuAction()->setVisible(anyDirectory);
    m_programsMenu->menuAction()->setVisible(anyProgram);
    caption(startFolder, settings.lastDirectory);
}

void MainMenus::createLanguageAndPriority()
{
    QMenuBar *bar = qobject_cast<QMainWindow *>(parent())->menuBar();
    m_languageMenu = bar->addMenu(QString());
    auto *languages = new QActionGroup(this);
    english = checkable(namedAction(m_languageMenu, "languageEnglish"));
    german = checkable(namedAction(m_languageMenu, "languageGerman"));
    languages->addAction(english);
    languages->addAction(german);

    m_priorityMenu = bar->addMenu(QString());
    auto *priorities = new QActionGroup(this);
    const char *const names[] = {"priorityNormal", "priorityIdle", "priorityLow", "priorityHigh"};
    for (int i = 0; i < 4; ++i) {
        priority[i] = checkable(namedAction(m_priorityMenu, names[i]));
        priorities->addAction(priority[i]);
        connect(priority[i], &QAction::triggered, this,
                [this, i] { emit priorityChosen(Priority(i)); });
    }
    priority[0]->setChecked(true);
}

Priority MainMenus::chosenPriority() const
{
    for (int i = 0; i < 4; ++i) {
        if (priority[i]->isChecked()) {
            return Priority(i);
        }
    }
    return Priority::Normal;
}

QList<QWidget *> MainMenus::lockableMenus() const
{
    return {m_properties, m_languageMenu, m_userDirectoriesMenu, m_programsMenu};
}

void MainMenus::setMenusEnabled(bool enabled)
{
    for (QMenu *menu : {m_properties, m_languageMenu, m_priorityMenu, m_helpMenu,
                        m_userDirectoriesMenu, m_programsMenu}) {
        menu->setEnabled(enabled);
    }
}

void MainMenus::retranslate(bool isGerman)
{
    english->setChecked(!isGerman);
    german->setChecked(isGerman);
    m_properties->setTitle(tr("Pr&operties"));
    m_sizeMenu->setTitle(tr("ZOV size"));
    sizeIncrease->setText(tr("increase"));
    sizeStandard->setText(tr("standard"));
    userDirectories->setText(tr("Userdefined directories"));
    programs->setText(tr("External programs"));
    structure->setText(tr("Directory structure"));
    playerPath->setText(tr("WinAmp path"));
    characters->setText(tr("Characters && delimiter"));
    convertNames->setText(tr("Convert file names to UTF-8"));
    undoNames->setText(tr("Undo the last conversion"));
    lastPosition->setText(tr("Startwith last saved position"));
    hints->setText(tr("Show hints"));
    shellRegistration->setText(tr("Shell registration"));
    exit->setText(tr("E&xit"));
    m_userDirectoriesMenu->setTitle(tr("Userdefined directories"));
    m_programsMenu->setTitle(tr("&External programs"));
    m_languageMenu->setTitle(tr("Language"));
    english->setText(tr("english"));
    german->setText(tr("german"));
    m_priorityMenu->setTitle(tr("Priority"));
    const char *const levels[] = {QT_TR_NOOP("normal"), QT_TR_NOOP("idle"), QT_TR_NOOP("low"),
                                  QT_TR_NOOP("high")};
    for (int i = 0; i < 4; ++i) {
        priority[i]->setText(tr(levels[i]));
    }
    m_helpMenu->setTitle(tr("&Help"));
    help->setText(tr("&Help"));
    tips->setText(tr("&Shortcuts && tips"));
    homepage->setText(tr("Homepage"));
    about->setText(tr("&About"));
    // The shortcuts that change with the language.
    userDirectories->setShortcut(isGerman ? QKeySequence(Qt::CTRL | Qt::Key_B)
                                          : QKeySequence(Qt::CTRL | Qt::Key_U));
    structure->setShortcut(isGerman ? QKeySequence(Qt::CTRL | Qt::Key_V)
                                    : QKeySequence(Qt::CTRL | Qt::Key_D));
    exit->setShortcut(isGerman ? QKeySequence(Qt::ALT | Qt::Key_N)
                               : QKeySequence(Qt::ALT | Qt::Key_X));
}

} // namespace zov
