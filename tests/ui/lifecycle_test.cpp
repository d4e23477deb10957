#include "app/zovini.h"
#include "platform/instancechannel.h"
#include "ui/application.h"
#include "ui/windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace zov {
namespace {

class WindowLifeTest : public MainWindowTest {
protected:
    // Shown and active, as a user's window is: window shortcuts only work then.
    static void activate(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Waits until `done` holds, letting events run.
    static bool waitFor(const std::function<bool()> &done, int ms = 20000)
    {
        return QTest::qWaitFor(done, ms);
    }
    void writeSongs(int count)
    {
        for (int i = 0; i < count; ++i) {
            test::writeFile(music() + QString("/%1.mp3").arg(i, 3, 10, QChar('0')),
                            song("Song " + QByteArray::number(i)));
        }
    }
    QString workFile(const char *name) const { return locations().workDir + "/" + name; }
};

TEST_F(WindowLifeTest, TitlesReadAsTheyAreGiven)
{
    // A display name would be appended to every title ("… — ZOV Quobble").
    setUpApplication();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    const Zov zov(locations(), music());
    EXPECT_EQ(zov.window.windowTitle(), "ZOV  (Quobble)  V3.3");
}

// The start position: the saved one with "LastPosition=true", else centred (460 high for the
// rule); either way on the screen, also when the file was written for a larger one.
TEST_F(WindowLifeTest, TheWindowStartsWhereSavedOrCentredAndAlwaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char *what;
        QString flag;
        QPoint saved;
        QPoint expected;
    };
    const QList<Case> cases = {
        {"saved", "true", {40, 30}, {40, 30}},
        {"saved for a larger screen",
         "true",
         {1920, 1080},
         {screen.right() + 1 - 601, screen.bottom() + 1 - 471}},
        {"centred", "false", {40, 30}, {(screen.width() - 601) / 2, (screen.height() - 460) / 2}},
    };
    ASSERT_GE(screen.width(), 601);
    ASSERT_GE(screen.height(), 471);
    for (const Case &c : cases) {
        ZovIni ini(locations().configDir);
        ASSERT_TRUE(ini.create(Language::English, screen.size()));
        ASSERT_TRUE(ini.replaceLines({{5, QString("LastPosition_x=%1").arg(c.saved.x())},
                                      {6, QString("LastPosition_y=%1").arg(c.saved.y())},
                                      {7, "LastPosition=" + c.flag}}));
        Zov zov(locations(), music());
        EXPECT_EQ(zov.window.pos(), c.expected) << c.what;
    }
}

TEST_F(WindowLifeTest, TheExitKeysCloseTheWindowAsTheMenuSays)
{
    struct Case {
        Language language;
        Qt::Key key;
    };
    for (const Case c : {Case{Language::English, Qt::Key_X}, Case{Language::German, Qt::Key_N}}) {
        SCOPED_TRACE(c.language == Language::German ? "german" : "english");
        Zov zov(locations(), music());
        zov.window.setLanguage(c.language);
        activate(zov.window);
        QTest::keyClick(&zov.window, c.key, Qt::AltModifier);
        EXPECT_TRUE(waitFor([&] { return !zov.window.isVisible(); }, 5000));
        zov.window.setLanguage(Language::English);
    }
}

// Every key a user can press on the window belongs to one thing only: the shortcuts of the
// actions, the mnemonics of the menu titles, and the mnemonics of the buttons shown.
TEST_F(WindowLifeTest, NoKeyHasTwoOwners)
{
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    auto *pages = find<QTabWidget>(window, "pages");
    for (const Language language : {Language::English, Language::German}) {
        window.setLanguage(language);
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QMap<QKeySequence, QStringList> owners;
            for (const QAction *a : window.findChildren<QAction *>()) {
                for (const QKeySequence &key : a->shortcuts()) {
                    owners[key] << "action " + a->objectName();
                }
            }
            for (const QAction *a : window.menuBar()->actions()) {
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                if (a->isVisible() && !key.isEmpty()) {
                    owners[key] << "menu " + a->text();
                }
            }
            for (const QAbstractButton *b : window.findChildren<QAbstractButton *>()) {
                if (!b->shortcut().isEmpty() && b->isVisibleTo(&window)) {
                    owners[b->shortcut()] << "button " + b->objectName() + " " + b->text();
                }
            }
            for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
                EXPECT_EQ(it.value().size(), 1)
                    << "page " << page << ": " << it.key().toString().toStdString() << " is "
                    << it.value().join(", ").toStdString();
            }
        }
    }
    window.setLanguage(Language::English);
}

TEST_F(WindowLifeTest, ACloseDuringABatchWaitsForItsEnd)
{
    writeSongs(40);
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    activate(window);
    test::writeFile(workFile("wpl.zov"), "\n" + music().toUtf8() + "/000.mp3\n");
    // The close arrives while the rename run lets pending events run.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    QTest::mouseClick(find<QPushButton>(window, "renameGo"), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible()) << "closed in the middle of the batch";
    EXPECT_EQ(files().filter("Nordlicht - Gold - Song").size(), 40);
    EXPECT_TRUE(QFile::exists(workFile("wpl.zov"))) << "the shutdown ran during the batch";
    // Then it closes, with the shutdown of a closing window.
    EXPECT_TRUE(waitFor([&] { return !window.isVisible(); }));
    EXPECT_FALSE(QFile::exists(workFile("wpl.zov")));
    EXPECT_EQ(ZovIni(locations().configDir).readLines().value(12), "LastDir=" + music());
}

TEST_F(WindowLifeTest, UndoIsEnabledOnlyWhenTheJournalHoldsMovesToUndo)
{
    writeSongs(2);
    auto undoOf = [](MainWindow &w) { return w.findChild<QPushButton *>("renameUndo"); };
    {
        Zov zov(locations(), music());
        whenShown("previewDialog", [](QWidget *preview) {
            QTest::mouseClick(preview->findChild<QPushButton *>("previewCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(find<QPushButton>(zov.window, "renamePreview"), Qt::LeftButton);
        EXPECT_FALSE(undoOf(zov.window)->isEnabled()) << "after the preview";
        QTest::mouseClick(find<QPushButton>(zov.window, "renameGo"), Qt::LeftButton);
        EXPECT_TRUE(undoOf(zov.window)->isEnabled()) << "after a run that renamed";
        // A second run finds every file named already: nothing to undo then.
        QTest::mouseClick(find<QPushButton>(zov.window, "renameGo"), Qt::LeftButton);
        EXPECT_FALSE(undoOf(zov.window)->isEnabled()) << "after a run that renamed nothing";
        zov.window.close();
    }
    // The empty journal that run left does not enable it at the next start either.
    ASSERT_TRUE(QFile::exists(workFile("undo2.zov")));
    {
        const Zov zov(locations(), music());
        EXPECT_FALSE(zov.window.findChild<QPushButton *>("renameUndo")->isEnabled());
    }
    test::writeFile(workFile("undo1.zov"), music().toUtf8() + "/a.mp3\n");
    test::writeFile(workFile("undo2.zov"), music().toUtf8() + "/b.mp3\n");
    const Zov zov(locations(), music());
    EXPECT_TRUE(zov.window.findChild<QPushButton *>("renameUndo")->isEnabled());
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget *widget) { widget->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shown;
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(WindowLifeTest, AMessageBoxOfZovsOwnDoesNotDeactivateTheWindow)
{
    test::writeFile(music() + "/empty.mp3", QByteArray());
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    activate(window);
    auto *list = find<QListView>(window, "fileList");
    auto *label = find<QLabel>(window, "cycleLabel");
    // A deactivation shows the label, be it undone right after by the activation that follows.
    ShowCounter deactivations(label);
    QString text;
    bool deactivatedDuringBox = false;
    QTimer::singleShot(0, &window, [&] {
        deactivatedDuringBox = label->isVisibleTo(&window);
        answerNextBox(&text);
    });
    const QModelIndex row = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    EXPECT_TRUE(waitFor([&] { return !text.isEmpty(); }, 5000)) << "no too-short message";
    EXPECT_FALSE(deactivatedDuringBox);
    // The focus goes back to the window, as the window manager gives it back when the box has
    // closed. It comes after whatever the box's closing brought: a deactivation would have
    // shown the label by the time the window is active again.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(deactivations.shown, 0) << "the box deactivated the window";
    EXPECT_FALSE(label->isVisibleTo(&window));
    EXPECT_TRUE(list->isVisibleTo(&window));
}

TEST_F(WindowLifeTest, ASecondStartHandsItsPathToTheRunningWindow)
{
    const QString runtime = dir.filePath("runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    const QString other = dir.filePath("other");
    QDir().mkpath(other);
    test::writeFile(other + "/x.mp3", song("X"));

    Zov zov(locations(), music());
    ASSERT_EQ(zov.session.startInstance({}), Session::Start::Run);
    InstanceChannel channel(runtime);
    ASSERT_TRUE(channel.listen());
    QObject::connect(&channel, &InstanceChannel::pathReceived, &zov.window,
                     &MainWindow::showHandedPath);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("ZOV_CONFIG_DIR", locations().configDir);
    env.insert("ZOV_WORK_DIR", locations().workDir);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(ZOV_GUI_PATH, {"-open", other});
    ASSERT_TRUE(second.waitForStarted());
    EXPECT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    auto *list = find<QListView>(zov.window, "fileList");
    EXPECT_TRUE(waitFor([&] {
        return list->model()->rowCount() == 1 &&
               list->model()->index(0, 0).data().toString() == "x.mp3";
    }));
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
}

} // namespace
} // namespace zov
