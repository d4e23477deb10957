#include "tag/tagreader.h"
#include "ui/tageditorfixture.h"
#include "ui/windowfixture.h"

#include <QListView>
#include <QMap>
#include <QPushButton>
#include <QTextBrowser>

namespace zov {
namespace {

TEST_F(TagEditorTest, TheRightClickMenusReopenUntilExitAndChooseWhatIsDone)
{
    const QString first = file("Music/Nordlicht/Gold/CD 2/a.mp3", songWith(tag("One")));
    const QString second = file("b.mp3", songWith(tag("Two", "Other")));
    QStringList seen;
    steps.push_back([&](TagEditorDialog &) {
        clickMenuItems({"noticeCdDirectories", "directoryNamesExit"}, &seen);
        auto *names = widget<QAbstractButton>("directoryNamesButton");
        emit names->customContextMenuRequested(QPoint(2, 2));
        EXPECT_EQ(seen, QStringList({"directoryNamesMenu", "directoryNamesMenu"}));
        click("directoryNamesButton");
        EXPECT_EQ(text("commentField"), "first"); // no CD option: the comment stays
        EXPECT_FALSE(widget<QAbstractButton>("insertClipboardButton")->isEnabled());
        click("storeClipboardButton");
        click("skipButton");
    });
    steps.push_back([&](TagEditorDialog &) {
        seen.clear();
        clickMenuItems({"insertTitle", "insertArtist", "insertExit"}, &seen);
        emit widget<QAbstractButton>("insertClipboardButton")
            ->customContextMenuRequested(QPoint(2, 2));
        EXPECT_EQ(seen.size(), 3);
        click("insertClipboardButton");
        EXPECT_EQ(text("titleField"), "One");    // checked now
        EXPECT_EQ(text("artistField"), "Other"); // unchecked now
        EXPECT_EQ(text("albumField"), "Gold");
        click("skipButton");
    });
    dialog.walk({first, second});
}

// Every Alt key of the dialog presses one command only, in both languages; Help opens the
// help document at the editor's section.
TEST_F(TagEditorTest, KeysAreUniqueAndHelpShowsTheEditorsSection)
{
    const QString a = file("a.mp3", songWith(tag("One")));
    for (const Language language : {Language::English, Language::German}) {
        steps.push_back([this, language](TagEditorDialog &) {
            setLanguage(language);
            QMap<QChar, QString> keys;
            for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) {
                const QString caption = QString(b->text()).replace("&&", "");
                const qsizetype amp = caption.indexOf('&');
                if (amp < 0 || amp + 1 >= caption.size()) {
                    continue;
                }
                const QChar key = caption[amp + 1].toLower();
                EXPECT_FALSE(keys.contains(key))
                    << b->text().toStdString() << " and " << keys[key].toStdString();
                keys[key] = b->text();
            }
            EXPECT_GE(keys.size(), 8);
            click("skipButton");
        });
    }
    steps.push_back([this](TagEditorDialog &) {
        click("helpButton");
        QWidget *help = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "helpWindow" || w->findChild<QTextBrowser *>("helpBrowser")) {
                help = w;
            }
        }
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->findChild<QTextBrowser *>("helpBrowser")->source().fragment(), "ctx-8");
        help->close();
        click("skipButton");
    });
    dialog.walk({a});
    dialog.walk({a});
    dialog.walk({a});
}

// The walk from the main window: the "&ID3Tag" button, the file menu and a double-click on the
// list open it over the selection; the list is read again at its end.
TEST_F(MainWindowTest, TheWindowWalksItsSelectionInTheEditor)
{
    test::writeFile(music() + "/a.mp3", song("One"));
    test::writeFile(music() + "/b.mp3", song("Two"));
    Zov zov(locations(), music());
    zov.window.show();
    auto *button = find<QAbstractButton>(zov.window, "editTagButton");
    auto *list = find<QListView>(zov.window, "fileList");
    auto *editor = find<TagEditorDialog>(zov.window, "tagEditorDialog");
    ASSERT_TRUE(button && list && editor);
    EXPECT_FALSE(button->isEnabled());
    list->selectAll();
    ASSERT_TRUE(button->isEnabled());

    std::deque<std::function<void()>> steps;
    ShowFilter shown;
    const auto press = [editor](const char *name) {
        QTest::mouseClick(editor->findChild<QAbstractButton *>(QLatin1String(name)),
                          Qt::LeftButton);
    };
    shown.onShow = [&] {
        QTimer::singleShot(0, editor, [&] {
            if (steps.empty()) {
                ADD_FAILURE() << "the editor opened once more than expected";
                press("exitButton");
                return;
            }
            const auto step = steps.front();
            steps.pop_front();
            step();
        });
    };
    editor->installEventFilter(&shown);
    steps.push_back([&] {
        EXPECT_EQ(editor->findChild<QLabel *>("positionStatus")->text(), "1/2");
        editor->findChild<QLineEdit *>("nameField")->setText("renamed");
        editor->findChild<QLineEdit *>("titleField")->setText("A title longer than thirty bytes");
        press("saveButton"); // renamed, then the tag written to the renamed file
    });
    steps.push_back([&] {
        EXPECT_EQ(editor->findChild<QLabel *>("positionStatus")->text(), "2/2");
        press("exitButton");
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(files(), QStringList({"b.mp3", "renamed.mp3"}));
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "renamed.mp3");
    const TagInfo written = get_id3tag(music() + "/renamed.mp3", zov.interaction);
    EXPECT_EQ(written.longTitle, "A title longer than thirty bytes");
    EXPECT_EQ(written.artist, "Nordlicht");
    EXPECT_TRUE(written.hasLyrics3);

    // A double-click on a file, and the file menu's item.
    list->clearSelection();
    steps.push_back([&] {
        EXPECT_EQ(editor->findChild<QLabel *>("positionStatus")->text(), "1/1");
        EXPECT_FALSE(editor->findChild<QCheckBox *>("samplerBox")->isEnabled());
        press("exitButton");
    });
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_TRUE(steps.empty());
    steps.push_back([&] { press("exitButton"); });
    list->selectAll(); // the list was read again
    QStringList seen;
    clickMenuItems({"Edit ID3Tag/filename"}, &seen);
    emit list->customContextMenuRequested(first.center());
    EXPECT_EQ(seen, QStringList{"fileMenu"});
    EXPECT_TRUE(steps.empty());
}

// The rename preview of the window edits its rows in the window's tag editor.
TEST_F(MainWindowTest, ThePreviewEditsItsRowsInTheEditor)
{
    test::writeFile(music() + "/a.mp3", song("One"));
    Zov zov(locations(), music());
    bool edited = false;
    whenShown("previewDialog", [&](QWidget *preview) {
        auto *edit = preview->findChild<QPushButton *>("previewEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isEnabled());
        whenShown("tagEditorDialog", [&](QWidget *editor) {
            edited = true;
            EXPECT_EQ(editor->findChild<QLabel *>("positionStatus")->text(), "1/1");
            EXPECT_FALSE(editor->findChild<QLineEdit *>("nameField")->isEnabled());
            EXPECT_EQ(editor->findChild<QLineEdit *>("titleField")->text(), "One");
            QTest::mouseClick(editor->findChild<QPushButton *>("exitButton"), Qt::LeftButton);
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::mouseClick(preview->findChild<QPushButton *>("previewCancel"), Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>(zov.window, "renamePreview"), Qt::LeftButton);
    EXPECT_TRUE(edited);
}

} // namespace
} // namespace zov
