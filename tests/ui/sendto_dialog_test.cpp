// The send-to dialog: its controls by object name, in German; and from the main window, the
// file list's command with its enable rule, sendto.zov and the refresh afterwards.

#include "app/sendto.h"
#include "ui/browserpanel.h"
#include "ui/sendtodialog.h"
#include "ui/tageditorfixture.h"
#include "ui/windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace zov {
namespace {

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

class SendToDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &d : {music(), work()}) {
            ASSERT_TRUE(QDir().mkpath(d));
        }
        setLanguage(Language::English);
    }
    void TearDown() override { setLanguage(Language::English); }
    QString music() const { return dir.filePath("music"); }
    QString work() const { return dir.filePath("work"); }
    // Songs a.mp3 and b.mp3, and a listed one that is gone.
    void listSongs()
    {
        test::writeFile(music() + "/a.mp3", "a");
        test::writeFile(music() + "/b.mp3", "bb");
        QString error;
        ASSERT_TRUE(writeSendToList(
            work(), {music() + "/a.mp3", music() + "/gone.mp3", music() + "/b.mp3"}, &error));
    }
    QTemporaryDir dir;
};

QStringList itemsOf(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    return items;
}

TEST_F(SendToDialogTest, TheDialogInGermanCopiesIntoANewDestination)
{
    listSongs();
    setLanguage(Language::German);
    test::ScriptedAnswerer answers;
    SendToDialog dialog(work(), answers);
    const QString destination = dir.filePath("Kopien/neu");
    whenShown("sendToDialog", [&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), "  sende an beliebiges Verzeichnis...");
        EXPECT_EQ(child<QLabel>(d, "sendToFilesLabel")->text(), "Dateien:");
        EXPECT_EQ(itemsOf(child<QListWidget>(d, "sendToFiles")), (QStringList{"a.mp3", "b.mp3"}));
        auto *field = child<QLineEdit>(d, "sendToDestination");
        EXPECT_EQ(field->text(), music()) << "starts with the files' directory";
        auto *copy = child<QRadioButton>(d, "sendToCopy");
        EXPECT_TRUE(copy->isChecked());
        EXPECT_EQ(copy->text(), "&Kopieren");
        // "&delete" needs no destination.
        QTest::mouseClick(child<QRadioButton>(d, "sendToDelete"), Qt::LeftButton);
        EXPECT_FALSE(field->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "sendToBrowse")->isEnabled());
        EXPECT_FALSE(child<QLabel>(d, "sendToDestinationLabel")->isEnabled());
        QTest::mouseClick(child<QRadioButton>(d, "sendToMove"), Qt::LeftButton);
        EXPECT_TRUE(field->isEnabled());
        QTest::mouseClick(copy, Qt::LeftButton);
        // "&Browse" puts the directories in the file list's place, at the destination.
        auto *stack = child<QStackedWidget>(d, "sendToStack");
        QTest::mouseClick(child<QPushButton>(d, "sendToBrowse"), Qt::LeftButton);
        auto *tree = child<QTreeView>(d, "sendToDirectories");
        EXPECT_EQ(stack->currentWidget(), tree->parentWidget());
        auto *model = qobject_cast<QFileSystemModel *>(tree->model());
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->filePath(tree->currentIndex()), music());
        // Choosing a directory there puts it into the field.
        tree->setCurrentIndex(model->index(dir.path()));
        EXPECT_EQ(field->text(), dir.path());
        field->setText(destination);
        QTest::mouseClick(child<QPushButton>(d, "sendToOk"), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.run(), SendToOperation::Copy);
    EXPECT_EQ(test::readFile(destination + "/a.mp3"), "a");
    EXPECT_EQ(test::readFile(destination + "/b.mp3"), "bb");
    EXPECT_TRUE(QFile::exists(music() + "/a.mp3"));
    EXPECT_EQ(child<QStackedWidget>(&dialog, "sendToStack")->currentIndex(), 0)
        << "leaving shows the file list again";
    EXPECT_EQ(child<QProgressBar>(&dialog, "sendToProgress")->value(), 0);
}

// Each Alt letter does its one thing, in both languages: the operations, the destination's
// field, "&Browse", and "&OK", which copies. Return in the directory tree opens a directory
// and sends nothing.
TEST_F(SendToDialogTest, EachAltLetterDoesItsOwnThing)
{
    struct Case {
        Language language;
        Qt::Key del, move, copy, destination, browse;
    };
    for (const Case &c :
         {Case{Language::English, Qt::Key_D, Qt::Key_M, Qt::Key_P, Qt::Key_E, Qt::Key_B},
          Case{Language::German, Qt::Key_L, Qt::Key_V, Qt::Key_K, Qt::Key_Z, Qt::Key_D}}) {
        SCOPED_TRACE(c.language == Language::German ? "german" : "english");
        listSongs();
        setLanguage(c.language);
        const QString destination = dir.filePath(c.language == Language::German ? "de" : "en");
        ASSERT_TRUE(QDir().mkpath(destination + "/inner"));
        test::ScriptedAnswerer answers;
        SendToDialog dialog(work(), answers);
        whenShown("sendToDialog", [&](QWidget *d) {
            // A failure leaves the dialog, so that the run ends.
            const auto leave = qScopeGuard([d] {
                if (d->isVisible()) {
                    d->close();
                }
            });
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            const auto alt = [d](Qt::Key key) { QTest::keyClick(d, key, Qt::AltModifier); };
            auto *field = child<QLineEdit>(d, "sendToDestination");
            struct Operation {
                Qt::Key key;
                const char *radio;
            };
            for (const Operation &o :
                 {Operation{c.del, "sendToDelete"}, Operation{c.move, "sendToMove"},
                  Operation{c.copy, "sendToCopy"}}) {
                alt(o.key);
                auto *radio = child<QRadioButton>(d, o.radio);
                EXPECT_TRUE(QTest::qWaitFor([radio] { return radio->isChecked(); })) << o.radio;
            }
            alt(c.destination);
            EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); })) << "destination";
            field->setText(destination);
            alt(c.browse);
            auto *tree = child<QTreeView>(d, "sendToDirectories");
            auto *stack = child<QStackedWidget>(d, "sendToStack");
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return stack->currentWidget() == tree->parentWidget();
            })) << "browse";
            auto *model = qobject_cast<QFileSystemModel *>(tree->model());
            ASSERT_EQ(model->filePath(tree->currentIndex()), destination);
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << "Return in the tree sent the files";
            EXPECT_TRUE(tree->isExpanded(tree->currentIndex())) << "Return opens the directory";
            EXPECT_EQ(field->text(), destination);
            alt(Qt::Key_O);
            EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); })) << "Alt+O";
        });
        EXPECT_EQ(dialog.run(), SendToOperation::Copy);
        EXPECT_EQ(test::readFile(destination + "/a.mp3"), "a");
        EXPECT_EQ(test::readFile(destination + "/b.mp3"), "bb");
        EXPECT_FALSE(QFile::exists(destination + "/inner/a.mp3"));
    }
}

// A wrong destination keeps the dialog open; Cancel leaves it with nothing done.
TEST_F(SendToDialogTest, AWrongDestinationKeepsTheDialogOpen)
{
    listSongs();
    test::ScriptedAnswerer answers;
    answers.expect(BoxKind::Error, "Error in destination directory.\n\nPlease re-enter directory.");
    SendToDialog dialog(work(), answers);
    bool stillOpen = false;
    whenShown("sendToDialog", [&](QWidget *d) {
        child<QLineEdit>(d, "sendToDestination")->setText("x");
        QTest::mouseClick(child<QRadioButton>(d, "sendToMove"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "sendToOk"), Qt::LeftButton);
        stillOpen = d->isVisible();
        QTest::mouseClick(child<QPushButton>(d, "sendToCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.run(), std::nullopt);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(QFile::exists(music() + "/a.mp3"));
}

// The state of "Copy/move/delete files" when the file list's menu opens.
bool sendToEnabled(QListView *list)
{
    bool enabled = false;
    QTimer::singleShot(10, [&enabled] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction *a : menu->actions()) {
            if (a->objectName() == "sendToAction") {
                enabled = a->isEnabled();
            }
        }
        menu->close();
    });
    emit list->customContextMenuRequested(QPoint(5, 5));
    return enabled;
}

TEST_F(MainWindowTest, TheFileListsCommandNeedsASelectionInEveryMask)
{
    test::writeFile(music() + "/a.mp3", song("A"));
    test::writeFile(music() + "/cover.jpg", "jpg");
    Zov zov(locations(), music());
    zov.window.show();
    auto *list = find<QListView>(zov.window, "fileList");
    EXPECT_FALSE(sendToEnabled(list));
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(sendToEnabled(list));
    auto *browser = find<BrowserPanel>(zov.window, "browserPanel");
    browser->setMaskState(1); // inv (*.mp3): the other files
    ASSERT_EQ(browser->listedNames(), QStringList{"cover.jpg"});
    EXPECT_FALSE(sendToEnabled(list));
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(sendToEnabled(list));
}

// The selection goes to sendto.zov in list order; a move refreshes the window's file list.
TEST_F(MainWindowTest, AMoveFromTheFileListRefreshesIt)
{
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
    }
    const QString destination = dir.filePath("moved");
    Zov zov(locations(), music());
    zov.window.show();
    auto *list = find<QListView>(zov.window, "fileList");
    ASSERT_EQ(list->model()->rowCount(), 3);
    for (const int row : {2, 0}) {
        list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
    }
    QByteArray listed;
    whenShown("sendToDialog", [&](QWidget *d) {
        listed = test::readFile(locations().workDir + "/sendto.zov");
        EXPECT_EQ(itemsOf(child<QListWidget>(d, "sendToFiles")), (QStringList{"a.mp3", "c.mp3"}));
        QTest::mouseClick(child<QRadioButton>(d, "sendToMove"), Qt::LeftButton);
        child<QLineEdit>(d, "sendToDestination")->setText(destination);
        QTest::mouseClick(child<QPushButton>(d, "sendToOk"), Qt::LeftButton);
    });
    QStringList seen;
    clickMenuItems({"sendToAction"}, &seen);
    emit list->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(seen, QStringList{"fileMenu"});
    EXPECT_EQ(listed, (music() + "/a.mp3\n" + music() + "/c.mp3\n").toUtf8());
    EXPECT_EQ(QDir(destination).entryList(QDir::Files), (QStringList{"a.mp3", "c.mp3"}));
    EXPECT_EQ(find<BrowserPanel>(zov.window, "browserPanel")->listedNames(), QStringList{"b.mp3"});
}

// The overwrite question in the window's own message box: "All" is a button of its own and
// answers every further question.
TEST_F(MainWindowTest, AllInTheOverwriteBoxOverwritesEveryExistingTarget)
{
    const QString destination = dir.filePath("copies");
    ASSERT_TRUE(QDir().mkpath(destination));
    for (const char *name : {"a.mp3", "b.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
        test::writeFile(destination + "/" + name, "old");
    }
    Zov zov(locations(), music());
    zov.window.show();
    auto *list = find<QListView>(zov.window, "fileList");
    zov.window.findChild<BrowserPanel *>()->selectAll();
    QStringList questions;
    std::function<void()> answerAll = [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                questions << box->text();
                auto *all = box->findChild<QAbstractButton *>("allButton");
                ASSERT_NE(all, nullptr);
                EXPECT_EQ(all->text(), "All");
                all->click();
                return;
            }
        }
        QTimer::singleShot(0, answerAll);
    };
    whenShown("sendToDialog", [&](QWidget *d) {
        child<QLineEdit>(d, "sendToDestination")->setText(destination);
        QTimer::singleShot(0, answerAll);
        QTest::mouseClick(child<QPushButton>(d, "sendToOk"), Qt::LeftButton);
    });
    QStringList seen;
    clickMenuItems({"sendToAction"}, &seen);
    emit list->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(questions, QStringList{"File exists!\n\nOverwrite?"});
    EXPECT_EQ(test::readFile(destination + "/a.mp3"), song("a.mp3"));
    EXPECT_EQ(test::readFile(destination + "/b.mp3"), song("b.mp3"));
}

} // namespace
} // namespace zov
