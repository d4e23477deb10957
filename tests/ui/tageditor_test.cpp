#include "platform/fileops.h"
#include "platform/language.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "ui/tageditordialog.h"
#include "ui/windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <functional>

namespace zov {
namespace {

using test::ScriptedAnswerer;

// What the save hook was handed.
struct SaveCall {
    QString path;
    EditorFields fields;
    bool strip = false;
    bool tagWasThere = false;
};

QByteArray songWith(const test::RawTag &tag)
{
    return test::audioFrames() + test::rawTag(tag);
}

test::RawTag tag(const QByteArray &title, const QByteArray &artist = "Nordlicht", int track = -1)
{
    test::RawTag t;
    t.title = title;
    t.artist = artist;
    t.album = "Gold";
    t.year = "1999";
    t.comment = "first";
    t.track = track;
    t.genre = 17; // Rock
    return t;
}

// Calls `onShow` each time the watched window is shown.
struct ShowFilter : QObject {
    std::function<void()> onShow;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            onShow();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The dialog with a hook that records its calls, and the steps a user takes: each step runs
// when the dialog has been shown for the next file, and must close it.
class TagEditorTest : public ::testing::Test {
protected:
    using Step = std::function<void(TagEditorDialog &)>;

    void SetUp() override
    {
        setLanguage(Language::English);
        dialog.installEventFilter(&shown);
        shown.onShow = [this] {
            QTimer::singleShot(0, &dialog, [this] {
                if (steps.empty()) {
                    ADD_FAILURE() << "the dialog opened once more than expected";
                    click("exitButton");
                    return;
                }
                const Step step = steps.front();
                steps.pop_front();
                step(dialog);
                ++opened;
            });
        };
    }
    void TearDown() override
    {
        EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not taken";
        setLanguage(Language::English);
    }

    QString file(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        return test::writeFile(path, bytes);
    }
    template <typename T> T *widget(const char *name)
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *field(const char *name) { return widget<QLineEdit>(name); }
    QString text(const char *name) { return field(name)->text(); }
    void click(const char *name)
    {
        QTest::mouseClick(widget<QAbstractButton>(name), Qt::LeftButton);
    }

    QTemporaryDir dir;
    ShowFilter shown; // before the dialog, which it watches
    ScriptedAnswerer answerer;
    QList<SaveCall> calls;
    bool saveWorks = true;
    TagEditorDialog dialog{answerer,
                           [this](const QString &path, const TagInfo &read,
                                  const EditorFields &fields, bool strip, QString *error) {
                               calls += SaveCall{path, fields, strip, read.tagPresent};
                               if (!saveWorks) {
                                   *error = QStringLiteral("disk on fire");
                               }
                               return saveWorks;
                           }};
    std::deque<Step> steps;
    int opened = 0;
};

TEST_F(TagEditorTest, AWalkSavesAndCopiesWithTheTrackCountedOn)
{
    const QStringList paths{file("m/a.mp3", songWith(tag("One", "Nordlicht", 0))),
                            file("m/b.mp3", songWith(tag("Two", "Someone else"))),
                            file("m/c.mp3", songWith(tag("Three", "Third")))};
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("positionStatus")->text(), "1/3");
        EXPECT_EQ(widget<QLabel>("directoryStatus")->text(), dir.filePath("m"));
        EXPECT_TRUE(widget<QCheckBox>("samplerBox")->isEnabled());
        EXPECT_EQ(text("nameField"), "a");
        EXPECT_EQ(widget<QComboBox>("genreList")->currentText(), "Rock");
        widget<QSpinBox>("trackField")->setValue(5);
        field("commentField")->setText("shared");
        click("saveCopyButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("positionStatus")->text(), "2/3");
        EXPECT_EQ(text("nameField"), "b");
        EXPECT_FALSE(widget<QAbstractButton>("undoNameButton")->isEnabled());
        EXPECT_EQ(text("titleField"), "Two"); // the title is the file's own
        EXPECT_EQ(text("artistField"), "Nordlicht");
        EXPECT_EQ(text("commentField"), "shared");
        EXPECT_EQ(widget<QSpinBox>("trackField")->value(), 6);
        click("saveCopyButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QSpinBox>("trackField")->value(), 7);
        click("saveButton");
    });
    dialog.walk(paths);
    ASSERT_EQ(calls.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].path, paths[i]);
        EXPECT_EQ(calls[i].fields.track, 5 + i);
        EXPECT_EQ(calls[i].fields.comment, "shared");
        EXPECT_FALSE(calls[i].strip);
    }
    EXPECT_EQ(calls[2].fields.genre, "Rock");

    // Save ended copy mode: the next walk shows the files as they are; Exit stops it.
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(text("artistField"), "Nordlicht");
        EXPECT_EQ(text("commentField"), "first");
        click("exitButton");
    });
    dialog.walk(paths);
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(calls.size(), 3);
}

TEST_F(TagEditorTest, SamplerCopiesNoArtistAndIsClearedAtEveryWalk)
{
    const QStringList paths{file("a.mp3", songWith(tag("One"))),
                            file("b.mp3", songWith(tag("Two", "Other")))};
    steps.push_back([this](TagEditorDialog &) {
        widget<QCheckBox>("samplerBox")->setChecked(true);
        click("saveCopyButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(text("artistField"), "");
        EXPECT_EQ(text("albumField"), "Gold");
        click("skipButton");
    });
    dialog.walk(paths);
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_FALSE(widget<QCheckBox>("samplerBox")->isChecked());
        EXPECT_FALSE(widget<QCheckBox>("samplerBox")->isEnabled()); // one file only
        EXPECT_EQ(text("artistField"), "Nordlicht");                // Skip ended copy mode
        click("skipButton");
    });
    dialog.walk({paths[0]});
}

TEST_F(TagEditorTest, StripTwiceRestoresTheTextsAndSaveWhileOnStrips)
{
    const QString path = file("a.mp3", songWith(tag("One")));
    steps.push_back([this](TagEditorDialog &) {
        field("titleField")->setText("Edited title");
        click("stripButton");
        for (const char *name :
             {"titleField", "artistField", "albumField", "commentField", "yearField"}) {
            EXPECT_EQ(text(name), "") << name;
        }
        EXPECT_FALSE(widget<QComboBox>("genreList")->isEnabled());
        click("stripButton");
        EXPECT_EQ(text("titleField"), "Edited title");
        EXPECT_EQ(text("artistField"), "Nordlicht");
        EXPECT_EQ(text("albumField"), "Gold");
        EXPECT_EQ(text("commentField"), "first");
        EXPECT_EQ(text("yearField"), "1999");
        EXPECT_TRUE(widget<QComboBox>("genreList")->isEnabled());
        click("stripButton");
        click("saveButton");
    });
    EXPECT_EQ(dialog.editPreviewFile(path, 1, 1), TagEditorDialog::Outcome::Stripped);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].strip);
}

TEST_F(TagEditorTest, TheHeaderAndTheLabelsFollowTheTexts)
{
    const QString tagged = file("a.mp3", songWith(tag("One")));
    const QString bare = file("b.mp3", test::audioFrames());
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("headerLabel")->text(), "ID3Tag");
        EXPECT_EQ(widget<QLabel>("titleLabel")->text(), "Title (3)");
        field("titleField")->setText(QString(31, 'x'));
        EXPECT_EQ(widget<QLabel>("titleLabel")->text(), "Title (31) extended");
        EXPECT_EQ(widget<QLabel>("headerLabel")->text(), "ID3Tag / Lyrics3 V2.0 (extended Tag)");
        field("commentField")->setText(QString(40, 'c'));
        EXPECT_EQ(widget<QLabel>("commentLabel")->text(), "Comment (30)");
        widget<QSpinBox>("trackField")->setValue(256);
        EXPECT_EQ(widget<QSpinBox>("trackField")->value(), 0);
        click("skipButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("headerLabel")->text(), "ID3Tag not present!");
        EXPECT_TRUE(widget<QLabel>("headerLabel")->styleSheet().contains("red"));
        EXPECT_FALSE(widget<QAbstractButton>("stripButton")->isEnabled());
        EXPECT_EQ(widget<QComboBox>("genreList")->currentText(), "Rock"); // kept from before
        click("skipButton");
    });
    dialog.walk({tagged, bare});
}

TEST_F(TagEditorTest, TheNameFieldRefusesForbiddenCharactersAndRenamesToAFreeName)
{
    const QString a = file("a.mp3", songWith(tag("One")));
    file("b.mp3", songWith(tag("B")));
    file("b (1).mp3", songWith(tag("B1")));
    steps.push_back([this](TagEditorDialog &) {
        QLineEdit *name = field("nameField");
        name->setText("A"); // a change of case only is no other name for Undo
        EXPECT_FALSE(widget<QAbstractButton>("undoNameButton")->isEnabled());
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "b?");
        EXPECT_EQ(name->text(), "b");
        EXPECT_TRUE(widget<QAbstractButton>("undoNameButton")->isEnabled());
        click("saveNameButton");
        EXPECT_EQ(name->text(), "b (2)");
        click("skipButton");
    });
    dialog.walk({a});
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("b (2).mp3")));
    EXPECT_EQ(dialog.currentPath(), dir.filePath("b (2).mp3"));
    EXPECT_EQ(test::readFile(dir.filePath("b.mp3")), songWith(tag("B")));

    // Save renames before the tag is handed on, so the hook gets the new path; "&Undo" puts
    // the old name back at once.
    const QString moved = dir.filePath("b (2).mp3");
    steps.push_back([this](TagEditorDialog &) {
        field("nameField")->setText("c");
        click("saveButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        field("nameField")->setText("d");
        click("saveNameButton");
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("d.mp3")));
        click("undoNameButton");
        EXPECT_EQ(text("nameField"), "c");
        EXPECT_FALSE(widget<QAbstractButton>("undoNameButton")->isEnabled());
        click("skipButton");
    });
    dialog.walk({moved});
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].path, dir.filePath("c.mp3"));
    dialog.walk({dir.filePath("c.mp3")});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("c.mp3")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("d.mp3")));
}

TEST_F(TagEditorTest, ARefusedOrFailedRenameIsReportedAndKeepsTheFile)
{
    const QString a = file("a.mp3", songWith(tag("One")));
    answerer.expect(BoxKind::Warning, "cannot be the name");
    answerer.expect(BoxKind::Error, "could not be renamed");
    steps.push_back([this](TagEditorDialog &) {
        field("nameField")->setText("..");
        click("saveButton"); // refused: the dialog stays open
        field("nameField")->setText("z");
        {
            const ScopedFaultInjector fault(
                [](const FileCall &call) { return call.step == FileStep::Rename ? EACCES : 0; });
            click("saveNameButton");
        }
        EXPECT_EQ(text("nameField"), "z");
        click("exitButton");
    });
    dialog.walk({a});
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(dialog.currentPath(), a);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(TagEditorTest, AFailedSaveNamesTheFileAndLeavesTheDialogOpen)
{
    const QString a = file("a.mp3", songWith(tag("One")));
    saveWorks = false;
    answerer.expect(BoxKind::Error, QDir::toNativeSeparators(a));
    steps.push_back([this](TagEditorDialog &) {
        click("saveButton");
        EXPECT_TRUE(dialog.isVisible());
        click("skipButton");
    });
    EXPECT_EQ(dialog.editPreviewFile(a, 1, 1), TagEditorDialog::Outcome::Skipped);
    EXPECT_TRUE(answerer.shown().first().contains("disk on fire"));
}

TEST_F(TagEditorTest, DirectoryNamesFillArtistAndAlbumInTurns)
{
    const QString gold = file("Music/Nordlicht/Gold/a.mp3", songWith(tag("One", "", -1)));
    const QString cd = file("Music/Nordlicht/Gold/CD 2/b.mp3", songWith(tag("Two", "", -1)));
    steps.push_back([this](TagEditorDialog &) {
        click("directoryNamesButton");
        EXPECT_EQ(text("albumField"), "Gold");
        EXPECT_EQ(text("artistField"), "Nordlicht");
        click("directoryNamesButton");
        EXPECT_EQ(text("artistField"), "Gold");
        EXPECT_EQ(text("albumField"), "Nordlicht");
        click("skipButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        field("albumField")->clear();
        click("directoryNamesButton"); // each file starts with the first role
        EXPECT_EQ(text("commentField"), "firstCD 2");
        EXPECT_EQ(text("albumField"), "Gold");
        EXPECT_EQ(text("artistField"), "Nordlicht");
        click("skipButton");
    });
    dialog.walk({gold, cd});
}

// Clicks the items of the popup menus one after the other as they open.
void clickMenuItems(QStringList items, QStringList *seen)
{
    QTimer::singleShot(10, [items, seen]() mutable {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            clickMenuItems(items, seen);
            return;
        }
        const QString wanted = items.takeFirst();
        QAction *item = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->objectName() == wanted || a->text() == wanted) {
                item = a;
            }
        }
        if (!item || !item->isEnabled()) {
            ADD_FAILURE() << "no item to click: " << wanted.toStdString();
            menu->close();
            return;
        }
        *seen += menu->objectName();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        if (!items.isEmpty()) {
            clickMenuItems(items, seen);
        }
    });
}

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

TEST_F(TagEditorTest, EnterCyclesTheFieldsAndTheFocusIsRemembered)
{
    const QStringList paths{file("a.mp3", songWith(tag("One"))),
                            file("b.mp3", songWith(tag("Two")))};
    steps.push_back([this](TagEditorDialog &) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget *order[] = {widget<QWidget>("titleField"), widget<QWidget>("artistField"),
                            widget<QWidget>("albumField"), widget<QWidget>("commentField"),
                            widget<QWidget>("yearField"),  widget<QWidget>("genreList"),
                            widget<QWidget>("titleField")};
        order[0]->setFocus();
        for (int i = 1; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
        }
        EXPECT_TRUE(dialog.isVisible()); // Enter presses no button
        field("albumField")->setFocus();
        click("skipButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_EQ(QApplication::focusWidget(), field("albumField"));
        click("skipButton");
    });
    dialog.walk(paths);
}

TEST_F(TagEditorTest, TheGridShowsItsRowWithTheNameFixed)
{
    const QString a = file("a.mp3", songWith(tag("One", "Nordlicht", 3)));
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_FALSE(field("nameField")->isEnabled());
        EXPECT_EQ(text("titleField"), "Row title");
        EXPECT_EQ(text("artistField"), "Row artist");
        EXPECT_EQ(text("commentField"), "first");
        EXPECT_EQ(widget<QSpinBox>("trackField")->value(), 3);
        EXPECT_EQ(widget<QComboBox>("genreList")->currentText(), "Rock"); // row genre 0
        click("saveButton");
    });
    const TagEditorDialog::RowValues row{"Row title", "Row artist", "Row album", "2001", 0};
    EXPECT_EQ(dialog.editGridFile(a, row), TagEditorDialog::Outcome::Saved);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].fields.year, "2001");
    EXPECT_EQ(calls[0].fields.album, "Row album");
}

TEST_F(TagEditorTest, CaptionsInGerman)
{
    const QString a = file("a.mp3", songWith(tag("One")));
    const QString bare = file("b.mp3", test::audioFrames());
    setLanguage(Language::German);
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Ändere ID3Tag/Dateiname"));
        EXPECT_EQ(widget<QAbstractButton>("saveButton")->text(), "&Speichern");
        EXPECT_EQ(widget<QAbstractButton>("saveCopyButton")->text(), "Speichern und k&opiere");
        EXPECT_EQ(widget<QAbstractButton>("skipButton")->text(),
                  QString::fromUtf8("&Überspringen"));
        EXPECT_EQ(widget<QAbstractButton>("exitButton")->text(), "E&nde");
        EXPECT_EQ(widget<QAbstractButton>("stripButton")->text(), QString::fromUtf8("(Löschen)"));
        EXPECT_EQ(widget<QAbstractButton>("directoryNamesButton")->text(),
                  "Ho&le Interpret && Album von Verzeichnisnamen");
        EXPECT_EQ(widget<QLabel>("titleLabel")->text(), "Titel (3)");
        EXPECT_EQ(widget<QLabel>("artistLabel")->text(), "Interpret (9)");
        EXPECT_EQ(widget<QMenu>("insertMenu")->actions().first()->text(), "Titel");
        EXPECT_EQ(widget<QMenu>("insertMenu")->actions().last()->text(), "Ende");
        EXPECT_EQ(widget<QMenu>("directoryNamesMenu")->actions().first()->text(),
                  "Achte auf Album/Sampler Verzeichnis");
        click("skipButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("headerLabel")->text(), "ID3Tag nicht vorhanden!");
        click("skipButton");
    });
    dialog.walk({a, bare});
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

TEST_F(TagEditorTest, ThePreviewSavesRangeByRangeWithTheNameFixed)
{
    const QString a = file("a.mp3", songWith(tag("One")));
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("positionStatus")->text(), "2/3");
        EXPECT_EQ(widget<QAbstractButton>("saveButton")->text(), "&Save && next");
        EXPECT_FALSE(field("nameField")->isEnabled());
        EXPECT_FALSE(widget<QAbstractButton>("undoNameButton")->isEnabled());
        EXPECT_TRUE(widget<QCheckBox>("samplerBox")->isEnabled());
        click("saveButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QAbstractButton>("saveButton")->text(), "&Save");
        EXPECT_FALSE(widget<QCheckBox>("samplerBox")->isEnabled());
        click("exitButton");
    });
    EXPECT_EQ(dialog.editPreviewFile(a, 2, 3), TagEditorDialog::Outcome::Saved);
    EXPECT_EQ(dialog.editPreviewFile(a, 1, 1), TagEditorDialog::Outcome::Exited);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].path, a);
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
    QString box;
    steps.push_back([&] {
        EXPECT_EQ(editor->findChild<QLabel *>("positionStatus")->text(), "1/2");
        editor->findChild<QLineEdit *>("nameField")->setText("renamed");
        answerNextBox(&box);
        press("saveButton"); // renamed, but no tag is stored yet: said so, the dialog stays
        EXPECT_TRUE(box.contains("saving tags comes with the tag writer")) << box.toStdString();
        press("skipButton");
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

} // namespace
} // namespace zov
