// Every window of the program opens whole on a 1024 by 768 screen and shows its captions
// whole, in English and in German: the main window at its start size on every page, with and
// without the menus of the user's lists, and each dialog as it opens.

#include "app/zovini.h"
#include "fromname/extraction.h"
#include "platform/fileops.h"
#include "rename/preview.h"
#include "support/scriptedanswerer.h"
#include "ui/aboutbox.h"
#include "ui/application.h"
#include "ui/characterdialog.h"
#include "ui/columnpreviewdialog.h"
#include "ui/directoryselectdialog.h"
#include "ui/helpwindow.h"
#include "ui/pathdialog.h"
#include "ui/previewdialog.h"
#include "ui/savedscriptsdialog.h"
#include "ui/sendtodialog.h"
#include "ui/structurepropertiesdialog.h"
#include "ui/tageditordialog.h"
#include "ui/taggriddialog.h"
#include "ui/tipswindow.h"
#include "ui/trackpositiondialog.h"
#include "ui/userdefineddialog.h"
#include "ui/windowfixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <cerrno>
#include <QToolButton>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s.toStdString();
}

namespace zov {
namespace {

// The text a control shows: without the "&" of a mnemonic ("&&" shows one "&").
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return text;
}

int widthOf(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// Where a control is, for the failure messages: its object name, or its class and text.
QString describe(const QWidget *w, const QString &text)
{
    QString where = w->objectName();
    for (const QWidget *p = w->parentWidget(); where.isEmpty() && p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty()) {
            where = QStringLiteral("in ") + p->objectName();
        }
    }
    return QStringLiteral("%1 (%2) \"%3\"")
        .arg(where, QString::fromLatin1(w->metaObject()->className()), text);
}

// Collects every caption of a window that does not fit the room its control gives it.
class Cuts {
public:
    explicit Cuts(QString context) : m_context(std::move(context)) {}
    const QStringList &list() const { return m_cuts; }
    int checked() const { return m_checked; }

    void needs(const QWidget *w, const QString &text, int needed, int room)
    {
        if (needed > room) {
            m_cuts << QStringLiteral("%1: %2 needs %3, has %4")
                          .arg(m_context, describe(w, text))
                          .arg(needed)
                          .arg(room);
        }
    }
    void add(const QString &what) { m_cuts << m_context + QStringLiteral(": ") + what; }

    // Every shown caption below `window`.
    void checkWindow(QWidget *window)
    {
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->window() == window && w->isVisible()) {
                check(w);
            }
        }
    }

private:
    void check(QWidget *w)
    {
        ++m_checked;
        checkNotSqueezed(w);
        if (auto *box = qobject_cast<QCheckBox *>(w)) {
            checkIndicatorButton(box, QStyle::SE_CheckBoxContents);
        } else if (auto *radio = qobject_cast<QRadioButton *>(w)) {
            checkIndicatorButton(radio, QStyle::SE_RadioButtonContents);
        } else if (auto *push = qobject_cast<QPushButton *>(w)) {
            checkPushButton(push);
        } else if (auto *tool = qobject_cast<QToolButton *>(w)) {
            checkToolButton(tool);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            checkLabel(label);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            checkGroup(group);
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            checkHeader(header);
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            checkTabs(tabs);
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            checkMenuBar(bar);
        }
    }

    // A control with a caption has the height it needs and is not cut off by its parent
    // (inside a scrolled view it may be).
    void checkNotSqueezed(QWidget *w)
    {
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLabel *>(w) &&
            !qobject_cast<QGroupBox *>(w)) {
            return;
        }
        if (w->height() < w->minimumSizeHint().height()) {
            add(QStringLiteral("%1 needs %2 high, has %3")
                    .arg(describe(w, QString()))
                    .arg(w->minimumSizeHint().height())
                    .arg(w->height()));
        }
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            if (qobject_cast<const QAbstractScrollArea *>(p)) {
                return;
            }
        }
        QRegion covered(w->rect());
        for (const QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                covered -= child->geometry();
            }
        }
        if (!(covered - w->visibleRegion()).isEmpty() && !qobject_cast<QGroupBox *>(w)) {
            add(QStringLiteral("%1 is partly out of sight").arg(describe(w, QString())));
        }
    }

    void checkIndicatorButton(QAbstractButton *button, QStyle::SubElement contents)
    {
        const QString text = shownText(button->text());
        if (text.isEmpty()) {
            return;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(contents, &option, button);
        needs(button, text, widthOf(button->fontMetrics(), text),
              std::min(room.right(), button->width() - 1) - room.left() + 1);
    }

    void checkPushButton(QPushButton *button)
    {
        const QString text = shownText(button->text());
        if (text.isEmpty()) {
            return;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        int room = button->style()
                       ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                       .width();
        if (!button->icon().isNull()) {
            room -= button->iconSize().width() + 4;
        }
        if (button->menu()) {
            room -= button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        }
        needs(button, text, widthOf(button->fontMetrics(), text), room);
    }

    void checkToolButton(QToolButton *button)
    {
        const QString text = shownText(button->text());
        if (text.isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly ||
            button->objectName() == QLatin1String("qt_menubar_ext_button")) {
            return;
        }
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        int room = button->width() - 2 * frame;
        if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !button->icon().isNull()) {
            room -= button->iconSize().width() + 4;
        }
        needs(button, text, widthOf(button->fontMetrics(), text), room);
    }

    void checkLabel(QLabel *label)
    {
        if (label->text().isEmpty() || label->pixmap().cacheKey() != QPixmap().cacheKey()) {
            return;
        }
        QString text = label->text();
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        if (label->buddy()) {
            text = shownText(text); // only a label with a buddy has a mnemonic
        }
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                           -label->margin(), -label->margin());
        if (label->wordWrap()) {
            const int height = label->heightForWidth(label->width());
            if (height > label->height()) {
                add(QStringLiteral("%1 needs %2 high, has %3")
                        .arg(describe(label, text))
                        .arg(height)
                        .arg(label->height()));
            }
            return;
        }
        needs(label, text, widthOf(label->fontMetrics(), text), room.width());
    }

    void checkGroup(QGroupBox *group)
    {
        const QString text = shownText(group->title());
        if (text.isEmpty()) {
            return;
        }
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (group->isCheckable()) {
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        }
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        needs(group, text, widthOf(group->fontMetrics(), text), group->width() - label.left());
    }

    // A section in sight shows its caption whole: it is as wide as its caption and not cut
    // by the left edge of the view (one beyond the right edge is there to scroll to).
    void checkHeader(QHeaderView *header)
    {
        if (header->orientation() != Qt::Horizontal) {
            return;
        }
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            const int start = header->sectionViewportPosition(i);
            const int end = start + header->sectionSize(i);
            if (header->isSectionHidden(i) || text.isEmpty() || end <= 0 ||
                start >= header->viewport()->width()) {
                continue; // out of sight: the view scrolls to it
            }
            needs(header, text, widthOf(header->fontMetrics(), text) + 2 * margin,
                  end - std::max(start, 0));
        }
    }

    void checkTabs(QTabBar *tabs)
    {
        const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            const QString text = shownText(tabs->tabText(i));
            const QRect rect = tabs->tabRect(i);
            needs(tabs, text, widthOf(tabs->fontMetrics(), text) + space,
                  std::min(rect.right(), tabs->width() - 1) - std::max(rect.left(), 0) + 1);
        }
    }

    // Every menu of the bar is in the bar, none in the extension that opens beside it.
    void checkMenuBar(QMenuBar *bar)
    {
        if (const auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
            more && more->isVisible()) {
            add(QStringLiteral("the menu bar has no room for all its menus"));
        }
        for (QAction *action : bar->actions()) {
            if (!action->isVisible() || action->isSeparator()) {
                continue;
            }
            const QRect rect = bar->actionGeometry(action);
            if (rect.isEmpty() || !bar->rect().contains(rect)) {
                add(QStringLiteral("the menu \"%1\" is not in the bar").arg(shownText(action->text())));
                continue;
            }
            const QString text = shownText(action->text());
            needs(bar, text, widthOf(bar->fontMetrics(), text), rect.width());
        }
    }

    QString m_context;
    QStringList m_cuts;
    int m_checked = 0;
};

// The screen the tests run on: the offscreen platform given 1024 by 768 pixels (the test's
// arguments name its configuration).
const QRect kScreen(0, 0, 1024, 768);

class WindowSizesTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QScreen *screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->availableGeometry(), kScreen)
            << "run with -platform offscreen:configfile=<a configuration of one 1024x768 screen>";
    }

    // ZOV.INI with a user directory and two external programs (and so the menus of both lists
    // in the bar), or with neither.
    void writeSettings(Language language, bool lists)
    {
        QStringList l = ZovIni::defaultLines(language, kScreen.size());
        if (lists) {
            const qsizetype programs = l.indexOf("[external programs]");
            ASSERT_GT(programs, 0);
            l.insert(programs + 1, "Tagger=/usr/bin/false");
            l.insert(programs + 1, "Audio editor=/usr/bin/true");
            l.insert(programs - 1, "F1=" + music());
        }
        ASSERT_TRUE(ZovIni(locations().configDir).writeLines(l));
    }

    static void showAndWait(QWidget &window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The window lies on the screen, and its title fits the width of its frame beside the
    // icon and the buttons of a title bar.
    static void checkFrame(QWidget &window, Cuts &cuts)
    {
        const QRect frame = window.frameGeometry();
        if (!kScreen.contains(frame)) {
            cuts.add(QStringLiteral("the window (%1,%2 %3x%4) is not whole on the screen")
                         .arg(frame.x())
                         .arg(frame.y())
                         .arg(frame.width())
                         .arg(frame.height()));
        }
        constexpr int kTitleBarButtons = 120; // icon, minimize, maximize, close
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        cuts.needs(&window, window.windowTitle(), title.horizontalAdvance(window.windowTitle()),
                   frame.width() - kTitleBarButtons);
    }
};

struct MainWindowCase {
    Language language;
    bool lists; // user directories and external programs, so both their menus in the bar
    int pointSize;
};

class MainWindowSizeTest : public WindowSizesTest,
                           public ::testing::WithParamInterface<MainWindowCase> {};

TEST_P(MainWindowSizeTest, EveryCaptionIsWholeAtTheStartSizeOnEveryPage)
{
    const MainWindowCase c = GetParam();
    writeSettings(c.language, c.lists);
    setLanguage(c.language);
    const QFont font = QApplication::font();
    QApplication::setFont(QFont(font.family(), c.pointSize));
    const auto restore = qScopeGuard([font] { QApplication::setFont(font); });
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    showAndWait(window);
    EXPECT_EQ(window.size(), QSize(601, 471));
    for (const char *menu : {"programsMenu", "userDirectoriesMenu"}) {
        EXPECT_EQ(find<QMenu>(window, menu)->menuAction()->isVisible(), c.lists) << menu;
    }

    auto *pages = find<QTabWidget>(window, "pages");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        Cuts cuts(QStringLiteral("%1, %2 lists, %3 points, page %4")
                      .arg(c.language == Language::German ? "German" : "English",
                           c.lists ? "with" : "without")
                      .arg(c.pointSize)
                      .arg(page));
        checkFrame(window, cuts);
        cuts.checkWindow(&window);
        EXPECT_EQ(cuts.list(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowSizeTest,
                         ::testing::Values(MainWindowCase{Language::English, false, 9},
                                           MainWindowCase{Language::English, true, 9},
                                           MainWindowCase{Language::German, false, 9},
                                           MainWindowCase{Language::German, true, 9},
                                           MainWindowCase{Language::English, true, 10},
                                           MainWindowCase{Language::German, false, 10}));

// A dialog of the program, opened the way a test can build it.
struct DialogCase {
    const char *name;
    // Opens the dialog and hands it to `check` while it is shown; closes it afterwards.
    std::function<void(const std::function<void(QWidget &)> &check)> open;
};

class DialogSizeTest : public WindowSizesTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        WindowSizesTest::SetUp();
        QDir().mkpath(locations().workDir);
        ASSERT_TRUE(ZovIni(locations().configDir)
                        .writeLines(ZovIni::defaultLines(GetParam(), kScreen.size())));
        setLanguage(GetParam());
        test::writeFile(song(), zov::song("Ein ziemlich langer Titel eines Liedes"));
    }
    QString song() const
    {
        return music() + "/01 - Nordlicht - Gold - Ein ziemlich langer Titel eines Liedes.mp3";
    }

    // Shows a dialog built by the test over the main window, as the program opens it.
    template <typename T>
    static void shown(T &dialog, const std::function<void(QWidget &)> &check)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        check(dialog);
        dialog.close();
    }
    // Runs `modal`, which shows the dialog named `objectName` modally; `check` gets it, then
    // `close` ends it.
    static void whileModal(const char *objectName, const std::function<void()> &modal,
                           const std::function<void(QWidget &)> &check)
    {
        bool seen = false;
        whenShown(QString::fromLatin1(objectName), [&](QWidget *w) {
            seen = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
            check(*w);
            w->close();
        });
        modal();
        EXPECT_TRUE(seen) << objectName;
    }

    QList<DialogCase> dialogs(MainWindow &window, Interaction &interaction)
    {
        const QString config = locations().configDir;
        const QString work = locations().workDir;
        return {
            {"character", [&, config](auto check) {
                 CharacterDialog d(config, interaction, &window);
                 shown(d, check);
             }},
            {"track numbers", [&, config](auto check) {
                 TrackPositionDialog d(config, interaction, &window);
                 shown(d, check);
             }},
            {"structure properties", [&, config](auto check) {
                 StructurePropertiesDialog d(config, interaction, &window);
                 whileModal("structurePropertiesDialog",
                            [&] { d.run(StructureDialogMode::Other); }, check);
             }},
            {"user-defined directories", [&, config](auto check) {
                 UserDefinedDialog d(config, interaction, &window);
                 whileModal("userDefinedDialog", [&] { d.run(UserDefinedKind::Directories); },
                            check);
             }},
            {"external programs", [&, config](auto check) {
                 UserDefinedDialog d(config, interaction, &window);
                 whileModal("userDefinedDialog", [&] { d.run(UserDefinedKind::Programs); },
                            check);
             }},
            {"send-to", [&, work](auto check) {
                 SendToDialog d(work, interaction, &window);
                 shown(d, check);
             }},
            {"player path", [&, config](auto check) {
                 PathDialog d(PathDialog::Mode::Player, ".", false, config, interaction, &window);
                 whileModal("pathDialog", [&] { d.run(); }, check);
             }},
            {"program path", [&, config](auto check) {
                 PathDialog d(PathDialog::Mode::Program, "=" + music(), false, config,
                              interaction, &window);
                 whileModal("pathDialog", [&] { d.run(); }, check);
             }},
            {"directory select", [&](auto check) {
                 DirectorySelectDialog d(music(), &window);
                 shown(d, check);
             }},
            {"saved scripts", [&, work](auto check) {
                 SavedScriptsDialog d(work, "\"_\" \" \"", interaction, &window);
                 shown(d, check);
             }},
            {"tips", [&](auto check) {
                 TipsWindow d(&window);
                 shown(d, check);
             }},
            {"about", [&](auto check) {
                 AboutBox d(&window);
                 shown(d, check);
             }},
            {"preview", [&, work](auto check) {
                 QList<PreviewRow> rows;
                 for (int i = 1; i <= 30; ++i) {
                     PreviewRow r;
                     const QString current =
                         QString("%1 - Nordlicht - Gold - Ein ziemlich langer Titel "
                                 "eines Liedes.mp3")
                             .arg(i, 2, 10, QChar('0'));
                     r.newName = "Nordlicht - Ein ziemlich langer Titel eines Liedes (" +
                                 QString::number(i) + ").mp3";
                     r.path = music() + "/" + current;
                     rows << r;
                 }
                 PreviewDialog d(PreviewTable(rows, 0), {work}, interaction, &window);
                 whileModal("previewDialog", [&] { d.exec(); }, check);
             }},
            {"tag editor", [&](auto check) {
                 auto *editor = window.findChild<TagEditorDialog *>();
                 ASSERT_NE(editor, nullptr);
                 whileModal("tagEditorDialog", [&] { editor->walk({song()}); }, check);
             }},
            {"tag grid", [&](auto check) {
                 auto *grid = window.findChild<TagGridDialog *>();
                 ASSERT_NE(grid, nullptr);
                 Extraction e;
                 e.groups = QStringList{"All"};
                 GeneratedTagRow r;
                 r.cells[FileName] = QFileInfo(song()).fileName();
                 r.cells[Title] = "Ein ziemlich langer Titel eines Liedes";
                 r.cells[Artist] = "Nordlicht";
                 r.cells[Album] = "Gold";
                 e.rows += r;
                 grid->load(music(), e);
                 shown(*grid, check);
             }},
            {"column preview", [&](auto check) {
                 ColumnPreviewDialog d(&window);
                 d.fill({{1, "Ein ziemlich langer Titel (12) eines Liedes",
                          "Ein ziemlich langer Titel eines Liedes"}},
                        Title);
                 shown(d, check);
             }},
            {"help", [&](auto check) {
                 HelpWindow d(&window);
                 d.setWindowFlag(Qt::Window);
                 d.showContext(0);
                 shown(d, check);
             }},
        };
    }
};

TEST_P(DialogSizeTest, EveryDialogOpensWholeOnTheScreenWithItsCaptionsWhole)
{
    test::ScriptedAnswerer answerer;
    Zov zov(locations(), music());
    showAndWait(zov.window);
    for (const DialogCase &dialog : dialogs(zov.window, answerer)) {
        Cuts cuts(QStringLiteral("%1, %2").arg(GetParam() == Language::German ? "German" : "English",
                                               dialog.name));
        dialog.open([&cuts](QWidget &w) {
            QApplication::processEvents();
            checkFrame(w, cuts);
            cuts.checkWindow(&w);
        });
        EXPECT_GT(cuts.checked(), 0) << dialog.name;
        EXPECT_EQ(cuts.list(), QStringList()) << dialog.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogSizeTest,
                         ::testing::Values(Language::English, Language::German));

// The boxes of the window's questions and messages: titled with the program's name, Qt's
// standard buttons and the system's reasons in the interface language, and whole on the screen.
TEST_F(WindowSizesTest, MessageBoxesSpeakTheLanguageOfTheWindow)
{
    const struct {
        Language language;
        const char *yes;
        const char *cancel;
        const char *reason;
    } cases[] = {
        {Language::English, "Yes", "Cancel", "File exists: "},
        {Language::German, "Ja", "Abbrechen", "Die Datei existiert bereits: "},
    };
    for (const auto &c : cases) {
        setLanguage(c.language);
        Zov zov(locations(), music());
        showAndWait(zov.window);
        const QString target = music() + "/Nordlicht - Gold.mp3";
        Cuts cuts(c.language == Language::German ? "German box" : "English box");
        QStringList seen;
        whenShown("messageBox", [&](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            seen << box->windowTitle() << shownText(box->button(QMessageBox::Yes)->text())
                 << shownText(box->button(QMessageBox::Cancel)->text()) << box->text();
            checkFrame(*box, cuts);
            cuts.checkWindow(box);
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(zov.interaction.ask(BoxKind::Confirmation, fileErrorText(EEXIST, target),
                                      {Button::Yes, Button::Cancel}),
                  Button::Cancel);
        EXPECT_EQ(seen, (QStringList{"ZOV", c.yes, c.cancel, c.reason + target}));
        EXPECT_EQ(cuts.list(), QStringList());
    }
}

} // namespace
} // namespace zov
