#include "platform/language.h"
#include "ui/aboutbox.h"
#include "ui/helpwindow.h"
#include "ui/tipswindow.h"
#include "ui/windowfixture.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

namespace zov {
namespace {

// Every help context the program asks for.
const int kContexts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 25};

QList<QWidget *> helpWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("helpWindow")) {
            windows << w;
        }
    }
    return windows;
}

QTextBrowser *helpBrowser()
{
    const QList<QWidget *> windows = helpWindows();
    return windows.size() == 1 ? windows[0]->findChild<QTextBrowser *>("helpBrowser") : nullptr;
}

void closeHelp()
{
    for (QWidget *w : helpWindows()) {
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The top of the block that holds the named anchor, in document coordinates; -1 when no text
// of the document carries that name.
qreal anchorTop(const QTextDocument &document, const QString &name)
{
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                return document.documentLayout()->blockBoundingRect(b).top();
            }
        }
    }
    return -1;
}

QStringList labelTexts(const QWidget *page)
{
    QStringList texts;
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->isHidden()) {
            texts << label->text();
        }
    }
    return texts;
}

template <typename T> T *child(const QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void checkLinks(QTextBrowser *browser);

// The help documents, one per interface language.
struct HelpDocument {
    Language language;
    const char *path;
};
const HelpDocument kDocuments[] = {{Language::English, "/help/zov.html"},
                                   {Language::German, "/help/zov_de.html"}};

TEST(HelpWindowTest, EveryContextOpensItsSectionInTheOneWindow)
{
    showHelp(0);
    ASSERT_EQ(helpWindows().size(), 1);
    QWidget *window = helpWindows()[0];
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), "ZOV Help");
    QTextBrowser *browser = helpBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->documentTitle().isEmpty());

    // Each language has its own document with a section for every context.
    for (const HelpDocument &d : kDocuments) {
        setLanguage(d.language);
        for (const int context : kContexts) {
            SCOPED_TRACE(testing::Message() << d.path << " " << context);
            showHelp(context);
            EXPECT_EQ(helpWindows(), QList<QWidget *>{window});
            const QString anchor = QString("ctx-%1").arg(context);
            EXPECT_EQ(browser->source().scheme(), "qrc");
            EXPECT_EQ(browser->source().path(), d.path);
            EXPECT_EQ(browser->source().fragment(), anchor);
            const qreal top = anchorTop(*browser->document(), anchor);
            ASSERT_GE(top, 0) << "no section " << anchor.toStdString();
            const int shown = browser->verticalScrollBar()->value();
            EXPECT_GE(top + 1, shown);
            EXPECT_LT(top, shown + browser->viewport()->height());
        }
        // The shared style sheet is found: headings carry its colour.
        const QTextBlock heading = browser->document()->findBlock(0);
        EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0x1f, 0x3d, 0x7a));
    }
    EXPECT_EQ(browser->documentTitle(), "ZOV-Hilfe");
    setLanguage(Language::English);
    // A section far enough from the end of the document comes to the top of the view.
    const QTextDocument &document = *browser->document();
    showHelp(1);
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_EQ(browser->verticalScrollBar()->value(), qRound(anchorTop(document, "ctx-1")));

    // A context without a section of its own shows the contents.
    showHelp(4);
    showHelp(99);
    EXPECT_EQ(browser->source().fragment(), "ctx-0");
    EXPECT_EQ(browser->verticalScrollBar()->value(), qRound(anchorTop(document, "ctx-0")));

    // Escape closes it.
    QTest::keyClick(browser, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(helpWindows().isEmpty());
    showHelp(1);
    ASSERT_EQ(helpWindows().size(), 1);
    window = helpWindows()[0];
    browser = helpBrowser();

    // The contents button leads back from anywhere; a closed window is opened anew.
    showHelp(7);
    child<QPushButton>(*window, "helpContents")->click();
    EXPECT_EQ(browser->source().fragment(), "ctx-0");
    closeHelp();
    EXPECT_TRUE(helpWindows().isEmpty());
    showHelp(22);
    ASSERT_EQ(helpWindows().size(), 1);
    EXPECT_EQ(helpBrowser()->source().fragment(), "ctx-22");
    closeHelp();
}

TEST(HelpWindowTest, EveryLinkOfTheDocumentsLeadsToASection)
{
    for (const HelpDocument &d : kDocuments) {
        SCOPED_TRACE(d.path);
        setLanguage(d.language);
        showHelp(0);
        checkLinks(helpBrowser());
        closeHelp();
    }
    setLanguage(Language::English);
}

void checkLinks(QTextBrowser *browser)
{
    ASSERT_NE(browser, nullptr);
    QSet<QString> anchors;
    QStringList links;
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString &name : format.anchorNames()) {
                anchors << name;
            }
            if (format.isAnchor() && format.anchorHref().startsWith('#')) {
                links << format.anchorHref().mid(1);
            }
        }
    }
    for (const char *section : {"undo", "shortcuts", "cli"}) {
        EXPECT_TRUE(anchors.contains(section)) << section;
    }
    EXPECT_GE(links.size(), 12);
    for (const QString &link : links) {
        EXPECT_TRUE(anchors.contains(link)) << link.toStdString();
    }
}

TEST(TipsWindowTest, ShowsTheShortcutsAndTheTips)
{
    TipsWindow tips;
    tips.show();
    EXPECT_EQ(tips.objectName(), "tipsWindow");
    EXPECT_TRUE(tips.isModal());
    EXPECT_EQ(tips.windowTitle(), "Shortcuts & tips");
    auto *tabs = child<QTabWidget>(tips, "tipsTabs");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Shortcuts");
    EXPECT_EQ(tabs->tabText(1), "Tips");
    EXPECT_EQ(child<QPushButton>(tips, "tipsOk")->text(), "OK");
    EXPECT_EQ(tips.findChildren<QPushButton *>().size(), 1);

    EXPECT_EQ(labelTexts(child<QWidget>(tips, "tipsShortcutsPage")),
              (QStringList{"Properties",
                           "CTRL+DEL : standard ZOV-size",
                           "CTRL+U     : userdefined directories",
                           "CTRL+E     : external programs",
                           "CTRL+D     : directory structure options",
                           "CTRL+W    : select WinAmp-path",
                           "Userdefined directories",
                           "CTRL+1              : opens startup-directory ",
                           "ALT+1 - ALT+6   : directory #1 - #6",
                           "Filelistbox",
                           "CTRL+A                 : select all files",
                           "CTRL+I                   : invert selection",
                           "ALT+I                     : edit ID3Tag/filename",
                           "ALT+leftclick          : plays current Song with WinAmp",
                           "ALT+rightclick        : stop & close WinAmp",
                           "Edit ID3Tag (WinAmp control)",
                           "ALT+cursor up         : stop",
                           "ALT+cursor down    : play / pause",
                           "ALT+cursor left        : seeking backward",
                           "ALT+cursor right      : seeking forward"}));
    auto *increase = child<QLabel>(tips, "tipsIncreaseSize");
    EXPECT_EQ(increase->text(), "CTRL+INS  : increase ZOV-size");
    EXPECT_FALSE(increase->isVisible());

    EXPECT_EQ(
        labelTexts(child<QWidget>(tips, "tipsTipsPage")),
        (QStringList{
            "Mainwindow", "- right-click on selected directory/files will show a pop-up-menu",
            "- double-click on filename will open ID3Tag / Lyrics3 V2.0 window",
            "tags will be shown there and can be modified", "Preview",
            "- rightclick on preview-list will show a pup-up-menu", "Edit ID3Tag/filename",
            "- rightclick on \"Insert tags from internal clipboard\" will show",
            "a pop-up-menu where you can select the entries to be inserted*",
            "- rightclick on \"Get album & artist tag...\" will show a pop-up-menu",
            "with retrieving options*", "* These options are temporarily and will not be saved!"}));

    child<QPushButton>(tips, "tipsOk")->click();
    EXPECT_FALSE(tips.isVisible());
    EXPECT_EQ(tips.result(), QDialog::Accepted);
}

TEST(AboutBoxTest, ShowsTheProductItsPurposeAndTheHomePage)
{
    AboutBox about;
    about.show();
    EXPECT_EQ(about.objectName(), "aboutBox");
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_FALSE(child<QLabel>(about, "aboutIcon")->pixmap().isNull());
    EXPECT_EQ(child<QLabel>(about, "aboutProduct")->text(), "Quobble");
    EXPECT_EQ(child<QLabel>(about, "aboutVersion")->text(), "V3.3");
    EXPECT_EQ(QStringLiteral(ZOV_VERSION), "3.3"); // the program's version is the about box's
    const QString purpose = child<QLabel>(about, "aboutPurpose")->text();
    EXPECT_TRUE(purpose.contains("ID3 tags")) << purpose.toStdString();
    EXPECT_TRUE(purpose.contains("same name")) << purpose.toStdString();
    auto *home = child<QLabel>(about, "aboutHomePage");
    EXPECT_TRUE(home->openExternalLinks());
    // The project has no web site: its home page is the README that comes with the program,
    // here the source tree's, since the test runs from the build tree.
    const QUrl page = homePage();
    ASSERT_TRUE(page.isLocalFile()) << page.toString().toStdString();
    EXPECT_TRUE(page.toLocalFile().endsWith("/README.md")) << page.toString().toStdString();
    EXPECT_TRUE(QFileInfo(page.toLocalFile()).isFile()) << page.toString().toStdString();
    EXPECT_TRUE(home->text().contains("href=\"" + page.toString(QUrl::FullyEncoded) + "\""))
        << home->text().toStdString();
    for (const QLabel *label : about.findChildren<QLabel *>()) {
        EXPECT_TRUE(label->alignment() & Qt::AlignHCenter) << label->objectName().toStdString();
    }
    child<QPushButton>(about, "aboutOk")->click();
    EXPECT_FALSE(about.isVisible());
}

// Translates every text of the program's own windows into "DE:" + the English text.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return QByteArrayView(context).startsWith("zov::") ? "DE:" + QString(sourceText)
                                                           : QString();
    }
    bool isEmpty() const override { return false; }
};

TEST(HelpLanguageTest, TheWindowsFollowALanguageChange)
{
    TipsWindow tips;
    AboutBox about;
    showHelp(3);
    ASSERT_EQ(helpWindows().size(), 1);
    QWidget *help = helpWindows()[0];
    auto *tabs = child<QTabWidget>(tips, "tipsTabs");
    auto *shortcutLine = child<QLabel>(tips, "tipsShortcutsPageLine14");
    auto *product = child<QLabel>(about, "aboutProduct");

    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tips.windowTitle(), "DE:Shortcuts & tips");
    EXPECT_EQ(tabs->tabText(0), "DE:Shortcuts");
    EXPECT_EQ(tabs->tabText(1), "DE:Tips");
    EXPECT_EQ(shortcutLine->text(), "DE:ALT+rightclick        : stop & close WinAmp");
    EXPECT_EQ(child<QLabel>(tips, "tipsIncreaseSize")->text(), "DE:CTRL+INS  : increase ZOV-size");
    EXPECT_EQ(child<QLabel>(tips, "tipsTipsPageLine11")->text(),
              "DE:* These options are temporarily and will not be saved!");
    EXPECT_EQ(about.windowTitle(), "DE:About");
    EXPECT_EQ(product->text(), "DE:Quobble");
    EXPECT_EQ(help->windowTitle(), "DE:ZOV Help");
    EXPECT_EQ(child<QPushButton>(*help, "helpContents")->text(), "DE:&Contents");

    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tips.windowTitle(), "Shortcuts & tips");
    EXPECT_EQ(shortcutLine->text(), "ALT+rightclick        : stop & close WinAmp");
    EXPECT_EQ(product->text(), "Quobble");
    EXPECT_EQ(help->windowTitle(), "ZOV Help");
    closeHelp();
}

// The help window as a user meets it in the main window: however it was closed or put away,
// F1, the "&Help" menu item and the "Help" button open it again, shown and in front, at once and
// after the closed window has gone.
TEST_F(MainWindowTest, HelpOpensAgainHoweverItWasClosed)
{
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    window.show();
    auto *helpAction = find<QAction>(window, "helpAction");
    auto *helpButton = find<QPushButton>(window, "helpButton");
    const auto visibleHelp = [] {
        QList<QWidget *> shown;
        for (QWidget *w : helpWindows()) {
            if (w->isVisible() && !w->isMinimized()) {
                shown << w;
            }
        }
        return shown;
    };
    const struct {
        const char *how;
        std::function<void(QWidget *)> close;
    } closings[] = {
        {"its close method", [](QWidget *w) { w->close(); }},
        {"the title bar's close button",
         [](QWidget *w) {
             // What the window manager's close request turns into.
             QCloseEvent event;
             QCoreApplication::sendEvent(w->windowHandle(), &event);
         }},
        {"its Close button", [](QWidget *w) { child<QPushButton>(*w, "helpClose")->click(); }},
        {"Escape",
         [](QWidget *w) {
             QTest::keyClick(w->findChild<QTextBrowser *>("helpBrowser"), Qt::Key_Escape);
         }},
        {"minimizing it", [](QWidget *w) { w->showMinimized(); }},
    };
    const struct {
        const char *what;
        std::function<void()> open;
    } openers[] = {
        {"F1",
         [&window] {
             window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
             QTest::keyClick(&window, Qt::Key_F1);
         }},
        {"the Help menu", [helpAction] { helpAction->trigger(); }},
        {"the Help button", [helpButton] { QTest::mouseClick(helpButton, Qt::LeftButton); }},
    };
    for (const auto &closing : closings) {
        for (const auto &opener : openers) {
            SCOPED_TRACE(testing::Message() << closing.how << ", then " << opener.what);
            helpAction->trigger();
            ASSERT_EQ(visibleHelp().size(), 1);
            closing.close(visibleHelp()[0]);
            EXPECT_TRUE(visibleHelp().isEmpty());
            opener.open();
            ASSERT_EQ(visibleHelp().size(), 1);
            // The closed window goes; the one opened stays.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_EQ(visibleHelp().size(), 1);
            EXPECT_EQ(helpWindows().size(), 1);
            EXPECT_TRUE(visibleHelp()[0]->isActiveWindow() ||
                        QTest::qWaitForWindowActive(visibleHelp()[0]));
            closeHelp();
        }
    }
}

// "Homepage" on a system without any program that opens a page or a document: the error box
// says so, in the interface language, and names the page.
TEST_F(MainWindowTest, HomepageWithoutAnOpenerSaysSo)
{
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
    qputenv("PATH", emptyPath.path().toUtf8());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        browser.isNull() ? qunsetenv("BROWSER") : qputenv("BROWSER", browser);
        defaultBrowser.isNull() ? qunsetenv("DEFAULT_BROWSER")
                                : qputenv("DEFAULT_BROWSER", defaultBrowser);
    });
    const struct {
        Language language;
        const char *start;
    } cases[] = {{Language::English, "The home page could not be opened"},
                 {Language::German, "Die Homepage konnte nicht geöffnet werden"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        setLanguage(c.language);
        Zov zov(locations(), music());
        QString text;
        answerNextBox(&text);
        find<QAction>(zov.window, "homepageAction")->trigger();
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.start))) << text.toStdString();
        EXPECT_TRUE(text.contains(homePage().toLocalFile())) << text.toStdString();
    }
}

// The help window opens whole on the screen, frame included, over a window that stands low on
// it, in both languages: on a screen of 1024 by 768 pixels, where its 720 by 600 pixels fit,
// and on one of 800 by 480, where it has to be made smaller. The offscreen platform's screen
// has these sizes in further runs of this test program, which get their screen and a window
// frame from a configuration file.
TEST(HelpWindowScreenTest, TheHelpWindowOpensWholeOnTheScreen)
{
    const QByteArray childRun = qgetenv("ZOV_HELP_SCREEN_RUN");
    if (childRun.isEmpty()) {
        for (const QSize size : {QSize(1024, 768), QSize(800, 480)}) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString config = dir.filePath("screen.json");
            const QJsonObject screen{{"name", "Screen"},
                                     {"x", 0},
                                     {"y", 0},
                                     {"width", size.width()},
                                     {"height", size.height()},
                                     {"logicalDpi", 96},
                                     {"logicalBaseDpi", 96},
                                     {"dpr", 1}};
            const QJsonObject root{{"windowFrameMargins", true}, {"screens", QJsonArray{screen}}};
            QFile file(config);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QJsonDocument(root).toJson());
            file.close();
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ZOV_HELP_SCREEN_RUN",
                       QString("%1x%2").arg(size.width()).arg(size.height()));
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::MergedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=HelpWindowScreenTest.*", "-platform",
                       "offscreen:configfile=" + config});
            ASSERT_TRUE(run.waitForFinished(60000));
            const QByteArray output = run.readAll();
            EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        }
        return;
    }
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(QString("%1x%2").arg(free.width()).arg(free.height()), QString(childRun));
    for (const Language language : {Language::English, Language::German}) {
        SCOPED_TRACE(language == Language::German ? "German" : "English");
        setLanguage(language);
        QWidget low;
        low.resize(601, 400);
        low.move(free.width() - 601, free.height() - 400);
        low.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&low));
        showHelp(0, &low);
        ASSERT_EQ(helpWindows().size(), 1);
        QWidget *help = helpWindows()[0];
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        const QRect frame = help->frameGeometry();
        EXPECT_NE(frame, help->geometry()); // the frame counts
        EXPECT_TRUE(free.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_GE(help->width(), help->minimumSizeHint().width());
        EXPECT_GE(help->height(), 300); // still a window to read in
        closeHelp();
    }
    setLanguage(Language::English);
}

} // namespace
} // namespace zov
