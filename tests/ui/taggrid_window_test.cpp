// The tag grid from the main window: "&Go!" on the page, the file list's command, and what
// the page hands to the extraction.

#include "fromname/extraction.h"
#include "tag/tagreader.h"
#include "ui/fromnamepage.h"
#include "ui/tageditorfixture.h"
#include "ui/taggriddialog.h"
#include "ui/windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>

namespace zov {
namespace {

TEST_F(MainWindowTest, GoOnThePageOpensTheGridWithOneRowPerFileOfTheList)
{
    for (const char *name : {"01 Sommer.mp3", "02 Winter.mp3", "03 Herbst.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
    }
    Zov zov(locations(), music());
    zov.window.show();
    find<QTabWidget>(zov.window, "pages")->setCurrentIndex(2);
    auto *go = find<QPushButton>(zov.window, "fromNameGo");
    ASSERT_TRUE(go->isEnabled());
    QStringList names;
    whenShown("tagGridDialog", [&names](QWidget *w) {
        const QAbstractItemModel *m = w->findChild<QTableView *>("tagGrid")->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            names += m->index(r, FileName).data().toString();
            EXPECT_EQ(m->index(r, Number).data().toString(), "Tag!");
        }
        w->findChild<QPushButton *>("gridExit")->click();
    });
    QTest::mouseClick(go, Qt::LeftButton);
    names.sort();
    EXPECT_EQ(names, (QStringList{"01 Sommer.mp3", "02 Winter.mp3", "03 Herbst.mp3"}));
}

// The file list's command takes the selected files only.
TEST_F(MainWindowTest, TheFileListsCommandOpensTheGridOnTheSelectedFiles)
{
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
        test::writeFile(music() + "/" + name, song(name));
    }
    Zov zov(locations(), music());
    zov.window.show();
    auto *list = find<QListView>(zov.window, "fileList");
    ASSERT_EQ(list->model()->rowCount(), 3);
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
    QStringList names;
    whenShown("tagGridDialog", [&names](QWidget *w) {
        const QAbstractItemModel *m = w->findChild<QTableView *>("tagGrid")->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            names += m->index(r, FileName).data().toString();
        }
        w->findChild<QPushButton *>("gridExit")->click();
    });
    QStringList seen;
    clickMenuItems({"Filename -> ID3Tag"}, &seen);
    emit list->customContextMenuRequested(list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(seen, QStringList{"fileMenu"});
    EXPECT_EQ(names, QStringList{"b.mp3"});
}

TEST_F(MainWindowTest, GoWaitsForADirectoryWithFiles)
{
    QDir().mkpath(music() + "/empty");
    Zov zov(locations(), music() + "/empty");
    EXPECT_FALSE(find<QPushButton>(zov.window, "fromNameGo")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(zov.window, "tagsFromDirectoryNames")->isEnabled());
}

// The grid with the real extraction helpers and the real store: a kept row is in the file's
// tag, read back by the tag reader, and the status shows it; the bracket question removes the
// group and the space after it.
TEST(TagGridStore, KeepChangesWritesTheTagsAndBracketsAreRemovedWithTheirSpace)
{
    setLanguage(Language::English);
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    QDir().mkpath(work);
    for (const char *name : {"a.mp3", "b.mp3"}) {
        test::writeFile(dir.filePath(name), test::audioFrames(1));
    }
    test::ScriptedAnswerer answerer;
    TagGridDialog grid(answerer, nullptr, work);
    Extraction e;
    e.groups = QStringList{"All"};
    for (const char *name : {"a.mp3", "b.mp3"}) {
        GeneratedTagRow r;
        r.cells[FileName] = name;
        r.cells[Title] = "Title (12) Live";
        r.cells[Track] = "7";
        e.rows += r;
    }
    grid.load(dir.path(), e);
    auto *view = grid.findChild<QTableView *>("tagGrid");
    const QAbstractItemModel *m = view->model();
    answerer.expect(BoxKind::Confirmation, "Should this number \"(12)\"", Button::Yes);
    grid.removeNumbersInCell(0, Title);
    EXPECT_EQ(m->index(0, Title).data().toString(), "Title Live");

    view->setCurrentIndex(m->index(0, Title)); // the first row only
    view->selectionModel()->select(m->index(0, Title), QItemSelectionModel::ClearAndSelect);
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "keepQuestion" && w->isVisible()) {
                w->findChild<QPushButton *>("keepYes")->click();
            }
        }
    });
    grid.keepChanges();
    const TagInfo a = get_id3tag(dir.filePath("a.mp3"), answerer);
    EXPECT_TRUE(a.tagPresent);
    EXPECT_EQ(a.title, "Title Live");
    EXPECT_EQ(a.trackByte, 7);
    EXPECT_FALSE(get_id3tag(dir.filePath("b.mp3"), answerer).tagPresent);
    EXPECT_EQ(m->index(0, Number).data().toString(), "Tag!");
    EXPECT_EQ(m->index(0, Title).data().toString(), "Title Live"); // as stored
    EXPECT_EQ(m->index(1, Number).data().toString(), "");
}

// What the page hands to the extraction: the pattern in the English token words in either
// language, the checked fixed values only, and no year where the field shows its own name.
TEST(FromNamePageSettings, AreWhatTheControlsShow)
{
    for (const Language language : {Language::English, Language::German}) {
        setLanguage(language);
        FromNamePage page;
        EXPECT_EQ(page.settings().pattern, "title - artist - album - comment");
        page.findChild<QPushButton *>("tokenArtist")->click();
        page.findChild<QPushButton *>("tokenTitle")->click();
        page.findChild<QCheckBox *>("fixedAlbumOn")->setChecked(true);
        page.findChild<QLineEdit *>("fixedAlbum")->setText("Gold");
        page.findChild<QCheckBox *>("fixedYearOn")->setChecked(true);
        page.findChild<QCheckBox *>("underscoreToSpace")->setChecked(false);
        ExtractionSettings s = page.settings();
        EXPECT_EQ(s.pattern, "artist - title - ");
        EXPECT_FALSE(s.title.has_value());
        EXPECT_EQ(s.album.value_or(""), "Gold");
        EXPECT_TRUE(s.yearOn);
        EXPECT_EQ(s.yearSource, ExtractionSettings::YearSource::File);
        EXPECT_EQ(s.yearText, "");
        EXPECT_FALSE(s.underscoreToSpace);
        EXPECT_TRUE(s.existingTagFirst);
        EXPECT_FALSE(s.genre.has_value());
        page.findChild<QRadioButton *>("yearFromSystem")->click();
        QTest::keyClicks(page.findChild<QLineEdit *>("fixedYear"), "1999");
        s = page.settings();
        EXPECT_EQ(s.yearText, "1999");
        page.findChild<QCheckBox *>("fixedGenreOn")->setChecked(true);
        page.findChild<QComboBox *>("fixedGenre")->setCurrentText("Rock");
        EXPECT_EQ(page.settings().genre.value_or(""), "Rock");
    }
    setLanguage(Language::English);
}

// The whole path in the window: "&Go!" on the page, a column set for all files in the grid,
// "Keep changes!" with All, and the tags on disk.
TEST_F(MainWindowTest, FromGoToTheTagsOnDisk)
{
    for (const char *name : {"Sommer - Nordlicht.mp3", "Winter - Nordlicht.mp3"}) {
        test::writeFile(music() + "/" + name, test::audioFrames(1));
    }
    Zov zov(locations(), music());
    zov.window.show();
    find<QTabWidget>(zov.window, "pages")->setCurrentIndex(2);
    whenShown("tagGridDialog", [](QWidget *w) {
        auto *view = w->findChild<QTableView *>("tagGrid");
        QStringList seen;
        clickMenuItems({"editColumnAll"}, &seen);
        QHeaderView *header = view->horizontalHeader();
        emit header->customContextMenuRequested(
            QPoint(header->sectionViewportPosition(Album) + 3, 3));
        auto *editor = header->findChild<QLineEdit *>("columnEditor");
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "Gold");
        QTest::keyClick(editor, Qt::Key_Return);
        QTimer::singleShot(0, [] {
            for (QWidget *box : QApplication::topLevelWidgets()) {
                if (box->objectName() == "keepQuestion" && box->isVisible()) {
                    box->findChild<QPushButton *>("keepAll")->click();
                }
            }
        });
        w->findChild<QPushButton *>("gridKeep")->click();
        EXPECT_EQ(view->model()->index(0, Number).data().toString(), "Tag!");
        w->findChild<QPushButton *>("gridExit")->click();
    });
    QTest::mouseClick(find<QPushButton>(zov.window, "fromNameGo"), Qt::LeftButton);
    for (const char *title : {"Sommer", "Winter"}) {
        const TagInfo tag = get_id3tag(music() + "/" + title + " - Nordlicht.mp3", zov.interaction);
        EXPECT_TRUE(tag.tagPresent) << title;
        EXPECT_EQ(tag.title, QLatin1String(title));
        EXPECT_EQ(tag.artist, "Nordlicht");
        EXPECT_EQ(tag.album, "Gold");
    }
}

// "Get artist & album tag from directorynames" fills the page's fixed fields from the
// directory shown, ticks their boxes, and swaps the roles on the next press.
TEST_F(MainWindowTest, TheDirectoryNameButtonFillsTheFixedFields)
{
    const QString album = music() + "/Nordlicht/Gold/CD 2";
    QDir().mkpath(album);
    test::writeFile(album + "/a.mp3", song("a.mp3"));
    Zov zov(locations(), album);
    zov.window.show();
    find<QTabWidget>(zov.window, "pages")->setCurrentIndex(2);
    auto *button = find<QPushButton>(zov.window, "tagsFromDirectoryNames");
    ASSERT_TRUE(button->isEnabled());
    const auto text = [&](const char *name) { return find<QLineEdit>(zov.window, name)->text(); };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(text("fixedArtist"), "Nordlicht");
    EXPECT_EQ(text("fixedAlbum"), "Gold");
    EXPECT_EQ(text("fixedComment"), "CD 2") << "a CD directory's name replaces the comment";
    for (const char *box : {"fixedArtistOn", "fixedAlbumOn", "fixedCommentOn"}) {
        EXPECT_TRUE(find<QCheckBox>(zov.window, box)->isChecked()) << box;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(text("fixedArtist"), "Gold");
    EXPECT_EQ(text("fixedAlbum"), "Nordlicht");
    const QList<QAction *> options = find<QMenu>(zov.window, "directoryNamesMenu")->actions();
    ASSERT_EQ(options.size(), 3);
    EXPECT_TRUE(options[0]->isChecked() && options[1]->isChecked());
}

} // namespace
} // namespace zov
