#include "ui/tageditorfixture.h"

namespace zov {
namespace {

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
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        field("artistField")->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), field("artistField"));
        click("saveCopyButton");
    });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(dialog.focusWidget(), field("titleField")); // a sampler's artist is typed anew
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
    const QByteArray longTitle = "A title longer than thirty-one bytes";
    const QString extended =
        file("c.mp3", test::audioFrames() +
                          test::lyrics3Block({test::lyricsField("IND", "10"),
                                              test::lyricsField("ETT", longTitle)}) +
                          test::rawTag(tag(longTitle.left(30))));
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
    steps.push_back([this, longTitle](TagEditorDialog &) {
        EXPECT_EQ(text("titleField"), longTitle);
        EXPECT_EQ(widget<QLabel>("titleLabel")->text(), "Title (36) extended");
        EXPECT_EQ(widget<QLabel>("headerLabel")->text(), "ID3Tag / Lyrics3 V2.0 (extended Tag)");
        EXPECT_TRUE(widget<QLabel>("headerLabel")->styleSheet().isEmpty());
        field("titleField")->setText("Short");
        EXPECT_EQ(widget<QLabel>("headerLabel")->text(), "ID3Tag");
        click("skipButton");
    });
    dialog.walk({tagged, bare, extended});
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

// Every entry point starts without a genre: a file without a tag shows none, whatever the
// editor showed for the files of an earlier walk, and its Save hands on no genre.
TEST_F(TagEditorTest, EveryEntryStartsWithoutAGenreForAFileWithoutTag)
{
    const QString tagged = file("a.mp3", songWith(tag("One")));
    const QString bare = file("b.mp3", test::audioFrames());
    const std::function<void()> entries[] = {
        [&] { dialog.walk({bare}); },
        [&] {
            EXPECT_EQ(dialog.editGridFile(bare, std::nullopt), TagEditorDialog::Outcome::Saved);
        },
        [&] { EXPECT_EQ(dialog.editPreviewFile(bare, 1, 1), TagEditorDialog::Outcome::Saved); },
    };
    for (const auto &entry : entries) {
        steps.push_back([this](TagEditorDialog &) {
            EXPECT_EQ(widget<QComboBox>("genreList")->currentText(), "Rock");
            click("skipButton");
        });
        dialog.walk({tagged});
        steps.push_back([this](TagEditorDialog &) {
            EXPECT_EQ(widget<QComboBox>("genreList")->currentIndex(), -1);
            field("titleField")->setText("Typed");
            click("saveButton");
        });
        calls.clear();
        entry();
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].fields.genre, "");
    }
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

TEST_F(TagEditorTest, APreviewRangeAnswersPerFileAndExitSkipsTheRest)
{
    const QStringList paths{
        file("a.mp3", songWith(tag("One"))), file("b.mp3", songWith(tag("Two"))),
        file("c.mp3", songWith(tag("Three"))), file("d.mp3", songWith(tag("Four"))),
        file("e.mp3", songWith(tag("Five")))};
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("positionStatus")->text(), "1/5");
        click("skipButton");
    });
    steps.push_back([this](TagEditorDialog &) { click("saveButton"); });
    steps.push_back([this](TagEditorDialog &) {
        EXPECT_EQ(widget<QLabel>("positionStatus")->text(), "3/5");
        click("stripButton");
        click("saveButton");
    });
    steps.push_back([this](TagEditorDialog &) { click("exitButton"); }); // the fifth never opens
    EXPECT_EQ(dialog.editPreviewRange(paths), QList<bool>({false, true, true, false, false}));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_FALSE(calls[0].strip);
    EXPECT_TRUE(calls[1].strip);
}

} // namespace
} // namespace zov
