#include "rename/preview.h"
#include "rename/workfiles.h"
#include "support/scriptedanswerer.h"
#include "ui/helpwindow.h"
#include "ui/previewdialog.h"
#include "ui/windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QDateTime>

#include <algorithm>
#include <functional>

namespace zov {
namespace {

const QString kName = QStringLiteral("Nordlicht - Gold - ");

// The rename page's "&Preview" on a window showing the music directory, with `act` done on
// the preview dialog it opens (`act` closes it).
class PreviewTest : public MainWindowTest {
protected:
    void preview(Zov &zov, const std::function<void(PreviewDialog &)> &act)
    {
        bool shown = false;
        whenShown("previewDialog", [&](QWidget *w) {
            shown = true;
            act(*static_cast<PreviewDialog *>(w));
        });
        QTest::mouseClick(find<QPushButton>(zov.window, "renamePreview"), Qt::LeftButton);
        EXPECT_TRUE(shown) << "no preview dialog";
    }
    static QTableWidget *grid(QWidget &dialog)
    {
        return dialog.findChild<QTableWidget *>("previewGrid");
    }
    static QString text(QWidget &dialog, int row, int column)
    {
        const QTableWidgetItem *item = grid(dialog)->item(row, column);
        return item ? item->text() : QString();
    }
    static QStringList column(QWidget &dialog, int c)
    {
        QStringList out;
        for (int r = 0; r < grid(dialog)->rowCount(); ++r) {
            out << text(dialog, r, c);
        }
        return out;
    }
    // A click on a row of the grid, with Shift to extend the range to it.
    static void clickRow(QWidget &dialog, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTableWidget *g = grid(dialog);
        const QRect rect = g->visualRect(g->model()->index(row, 2));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    static void click(QWidget &dialog, const char *button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    }
    // "&Rename", once it takes clicks.
    static void confirm(QWidget &dialog)
    {
        auto *rename = dialog.findChild<QPushButton *>("previewRename");
        ASSERT_TRUE(QTest::qWaitFor([&] { return rename->isEnabled(); }));
        QTest::mouseClick(rename, Qt::LeftButton);
    }
    void writeSong(const QString &name, const QByteArray &bytes) const
    {
        test::writeFile(music() + "/" + name, bytes);
    }
};

TEST_F(PreviewTest, TheRowsShowNumberedDuplicatesMarksAndMissingFields)
{
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
        writeSong(name, song("Same"));
    }
    writeSong("d.mp3", test::audioFrames());
    writeSong("e.mp3", test::taggedSong("", 3, "Nordlicht", ""));
    Zov zov(locations(), music());
    preview(zov, [&](PreviewDialog &d) {
        EXPECT_EQ(column(d, 0), QStringList({"", "", "", "   !", "   !"}));
        EXPECT_EQ(column(d, 1), QStringList({"", "", "", "NoID3Tag", "2 NoAlbum - NoTitle"}));
        EXPECT_EQ(column(d, 2), QStringList({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
        EXPECT_EQ(column(d, 3), QStringList({kName + "Same.mp3", kName + "Same (2).mp3",
                                             kName + "Same (3).mp3", "! d.mp3", "! e.mp3"}));
        EXPECT_EQ(text(d, 4, 4), music() + "/e.mp3");
        EXPECT_EQ(d.windowTitle(),
                  "Preview                          <<<   2 files will not be renamed   >>>");
        // The given widths, where the caption fits: "Current filename" needs more here.
        const QList<int> widths = {50, 80, 100, 350, 500};
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(grid(d)->columnWidth(c),
                      std::max(widths[c], grid(d)->horizontalHeader()->sectionSizeHint(c)))
                << c;
        }
        EXPECT_EQ(d.minimumSize(), QSize(566, 350));
        EXPECT_EQ(grid(d)->selectionModel()->selectedRows().size(), 1) << "the first row";
        click(d, "previewCancel");
    });
    EXPECT_EQ(files(), QStringList({"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}));
    EXPECT_FALSE(QFile::exists(locations().workDir + "/fl_pre.zov"));
}

TEST_F(PreviewTest, AnExcludedMarkedFileKeepsItsOldNameAndUndoFollows)
{
    writeSong("a.mp3", song("One"));
    writeSong("b.mp3", test::audioFrames());
    writeSong("c.mp3", test::audioFrames());
    Zov zov(locations(), music());
    auto *undo = find<QPushButton>(zov.window, "renameUndo");
    ASSERT_FALSE(undo->isEnabled());
    QString message;
    preview(zov, [&](PreviewDialog &d) {
        clickRow(d, 1);
        click(d, "previewExclude");
        EXPECT_EQ(column(d, 0), QStringList({"", "! excluded", "   !"}));
        // A second exclusion over a range toggles each row of it.
        clickRow(d, 0);
        clickRow(d, 1, Qt::ShiftModifier);
        d.findChild<QAction *>("previewMenuExclude")->trigger();
        EXPECT_EQ(column(d, 0), QStringList({"excluded", "   !", "   !"}));
        d.findChild<QAction *>("previewMenuExclude")->trigger();
        EXPECT_EQ(column(d, 0), QStringList({"", "! excluded", "   !"}));
        answerNextBox(&message);
        confirm(d);
    });
    EXPECT_TRUE(message.startsWith("1 files are not renamed")) << message.toStdString();
    EXPECT_EQ(files(), QStringList({"! c.mp3", kName + "One.mp3", "b.mp3"}));
    EXPECT_FALSE(QFile::exists(locations().workDir + "/fl_pre.zov"));
    EXPECT_TRUE(undo->isEnabled()) << "after the run the preview started";
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(files(), QStringList({"a.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(PreviewTest, ShowOnlyFilesWithErrorsKeepsTheirRowsAndForgetsExclusions)
{
    writeSong("a.mp3", song("One"));
    writeSong("b.mp3", test::audioFrames());
    writeSong("c.mp3", test::taggedSong("", 3, "Nordlicht", ""));
    writeSong("d.mp3", song("Two"));
    Zov zov(locations(), music());
    QString message;
    preview(zov, [&](PreviewDialog &d) {
        clickRow(d, 0);
        clickRow(d, 2, Qt::ShiftModifier);
        click(d, "previewExclude");
        ASSERT_EQ(column(d, 0), QStringList({"excluded", "! excluded", "! excluded", ""}));
        click(d, "previewErrorsOnly");
        EXPECT_EQ(column(d, 2), QStringList({"b.mp3", "c.mp3"}));
        EXPECT_EQ(column(d, 0), QStringList({"   !", "   !"}));
        EXPECT_EQ(column(d, 1), QStringList({"NoID3Tag", "2 NoAlbum - NoTitle"}));
        answerNextBox(&message);
        confirm(d);
    });
    EXPECT_TRUE(message.startsWith("2 files are not renamed")) << message.toStdString();
    // a.mp3 was excluded, but its row was no longer shown.
    EXPECT_EQ(files(), QStringList({"! b.mp3", "! c.mp3", kName + "One.mp3", kName + "Two.mp3"}));
}

TEST_F(PreviewTest, ShowOnlyFilesWithErrorsDoesNothingWithoutErrors)
{
    writeSong("a.mp3", song("One"));
    writeSong("b.mp3", song("Two"));
    Zov zov(locations(), music());
    preview(zov, [&](PreviewDialog &d) {
        clickRow(d, 1);
        click(d, "previewExclude");
        d.findChild<QAction *>("previewMenuErrorsOnly")->trigger();
        EXPECT_EQ(column(d, 2), QStringList({"a.mp3", "b.mp3"}));
        EXPECT_EQ(column(d, 0), QStringList({"", "excluded"}));
        EXPECT_EQ(d.windowTitle(), "Preview");
        click(d, "previewCancel");
    });
}

TEST_F(PreviewTest, ReInitializeReadsTheTagsAgain)
{
    writeSong("a.mp3", song("Before"));
    Zov zov(locations(), music());
    int opened = 0;
    preview(zov, [&](PreviewDialog &d) {
        ++opened;
        EXPECT_EQ(text(d, 0, 3), kName + "Before.mp3");
        writeSong("a.mp3", song("After"));
        whenShown("previewDialog", [&](QWidget *again) {
            ++opened;
            EXPECT_EQ(text(*again, 0, 3), kName + "After.mp3");
            EXPECT_TRUE(grid(*again)->selectionModel()->selectedRows().isEmpty());
            click(*again, "previewCancel");
        });
        click(d, "previewReinitialize");
    });
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(files(), QStringList({"a.mp3"}));
}

TEST_F(PreviewTest, CaptionsFollowTheInterfaceLanguage)
{
    struct Case {
        Language language;
        QStringList headings;
        QString caption, marked, excluded;
        QStringList buttons; // exclude, re-initialize, errors only, edit, rename, cancel, help
    };
    const Case cases[] = {
        {Language::English,
         {"Status", "Info", "Current filename", "Previewed filename",
          "Current filename including path"},
         "Preview                          <<<   1 files will not be renamed   >>>",
         "NoID3Tag",
         "! excluded",
         {"Exclude/include selected file for renaming", "Re-initialize preview",
          "Show only files with errors in ID3Tag", "Edit &ID3Tag/filename", "&Rename", "&Cancel",
          "&Help"}},
        {Language::German,
         {"Status", "Info", "Aktueller Dateiname", "Neuer Dateiname",
          "Aktueller Dateiname inkl. Pfad"},
         "Vorschau                       <<<   1 Dateien werden nicht umbenannt   >>>",
         "KeinID3Tag",
         "! ausgeschlossen",
         {"Ausgewählte Dateien aus-/einschließen", "Vorschau neu berechnen",
          "Nur Dateien mit Fehlern im ID3Tag zeigen", "&ID3Tag/Dateiname bearbeiten", "&Umbenennen",
          "&Abbrechen", "&Hilfe"}},
    };
    writeSong("a.mp3", test::audioFrames());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        Zov zov(locations(), music());
        zov.window.setLanguage(c.language);
        preview(zov, [&](PreviewDialog &d) {
            QStringList headings;
            for (int i = 0; i < 5; ++i) {
                headings << grid(d)->horizontalHeaderItem(i)->text();
            }
            EXPECT_EQ(headings, c.headings);
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(text(d, 0, 1), c.marked);
            click(d, "previewExclude");
            EXPECT_EQ(text(d, 0, 0), c.excluded);
            QStringList buttons;
            for (const char *name :
                 {"previewExclude", "previewReinitialize", "previewErrorsOnly", "previewEdit",
                  "previewRename", "previewCancel", "previewHelp"}) {
                buttons << d.findChild<QPushButton *>(name)->text();
            }
            EXPECT_EQ(buttons, c.buttons);
            click(d, "previewCancel");
        });
        zov.window.setLanguage(Language::English);
    }
}

// The dialog on its own, on rows of a preview run, with the tag editor given or not.
class PreviewDialogTest : public ::testing::Test {
protected:
    static PreviewTable table()
    {
        QList<PreviewRow> rows;
        for (const char *name : {"c.mp3", "a.mp3", "b.mp3"}) {
            PreviewRow r;
            r.newName = QStringLiteral("X - %1").arg(name);
            r.path = QStringLiteral("/music/") + QLatin1String(name);
            rows << r;
        }
        return PreviewTable(rows, 0);
    }
    QTemporaryDir work;
};

TEST_F(PreviewDialogTest, TheTagEditorIsCalledForTheSelectedRangeAndMarksWhatItSaved)
{
    test::ScriptedAnswerer answers;
    PreviewDialog dialog(table(), {work.path()}, answers);
    auto *edit = dialog.findChild<QPushButton *>("previewEdit");
    auto *menuEdit = dialog.findChild<QAction *>("previewMenuEdit");
    EXPECT_FALSE(edit->isEnabled()) << "no editor yet";
    EXPECT_FALSE(menuEdit->isEnabled());
    EXPECT_TRUE(menuEdit->text().endsWith("\tAlt+I")) << menuEdit->text().toStdString();

    QStringList asked;
    dialog.setTagEditing([&](const QStringList &paths) {
        asked = paths;
        return QList<bool>{false, true};
    });
    EXPECT_TRUE(edit->isEnabled());
    auto *grid = dialog.findChild<QTableWidget *>("previewGrid");
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 4), true);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(asked, QStringList({"/music/b.mp3", "/music/c.mp3"}));
    EXPECT_EQ(grid->item(0, 1)->text(), "");
    EXPECT_EQ(grid->item(1, 1)->text(), "");
    EXPECT_EQ(grid->item(2, 1)->text(), "modified");
    EXPECT_TRUE(dialog.table().rows()[2].modified);
    EXPECT_EQ(grid->item(2, 3)->text(), "X - c.mp3") << "the new names wait for a new computation";
}

TEST_F(PreviewDialogTest, AltIAndADoubleClickEditTheirRows)
{
    test::ScriptedAnswerer answers;
    PreviewDialog dialog(table(), {work.path()}, answers);
    QList<QStringList> asked;
    dialog.setTagEditing([&](const QStringList &paths) {
        asked << paths;
        return QList<bool>(paths.size(), false);
    });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *grid = dialog.findChild<QTableWidget *>("previewGrid");
    grid->setFocus();
    QTest::keyClick(&dialog, Qt::Key_I, Qt::AltModifier);
    // A mnemonic clicks its button when the button's press has been shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 20000)) << "Alt+I";
    EXPECT_EQ(asked, QList<QStringList>({{"/music/a.mp3"}})) << "for the first row";
    const QRect third = grid->visualRect(grid->model()->index(2, 3));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(asked.value(1), QStringList({"/music/c.mp3"}));
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(PreviewDialogTest, ARenameWhoseListCannotBeWrittenIsReportedAndRenamesNothing)
{
    // No fl.zov: the preview run's list is gone.
    test::ScriptedAnswerer answers;
    answers.expect(BoxKind::Error, "could not be listed");
    PreviewDialog dialog(table(), {work.path()}, answers);
    dialog.show();
    auto *rename = dialog.findChild<QPushButton *>("previewRename");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rename->isEnabled(); }));
    QTest::mouseClick(rename, Qt::LeftButton);
    EXPECT_EQ(dialog.outcome(), PreviewOutcome::Cancel);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(QFile::exists(work.filePath("fl_pre.zov")));
}

TEST_F(PreviewDialogTest, HelpOpensAtThePreviewsSection)
{
    test::ScriptedAnswerer answers;
    PreviewDialog dialog(table(), {work.path()}, answers);
    QTest::mouseClick(dialog.findChild<QPushButton *>("previewHelp"), Qt::LeftButton);
    auto *help = dialog.findChild<HelpWindow *>("helpWindow");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->findChild<QTextBrowser *>("helpBrowser")->source(), HelpWindow::contextUrl(5));
    help->close();
}

TEST_F(PreviewDialogTest, WithoutFilesTheGridShowsOneEmptyRow)
{
    test::ScriptedAnswerer answers;
    PreviewDialog dialog(PreviewTable({}, 0), {work.path()}, answers);
    auto *grid = dialog.findChild<QTableWidget *>("previewGrid");
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 4), nullptr);
    grid->selectRow(0);
    dialog.toggleExcluded();
    dialog.showOnlyErrors();
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(PreviewDialogTest, WithAStructureOptionNothingCanBeExcluded)
{
    test::ScriptedAnswerer answers;
    PreviewDialog dialog(table(), {work.path(), true}, answers);
    EXPECT_FALSE(dialog.findChild<QPushButton *>("previewExclude")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QAction *>("previewMenuExclude")->isEnabled());
    dialog.toggleExcluded();
    EXPECT_EQ(dialog.table().rows()[0].status, PreviewStatus::Renamed);
}

} // namespace
} // namespace zov

namespace zov {
namespace {

// What a file is on disk: its name (relative), mode, time of last change and content.
QStringList diskState(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(QDir(root).relativeFilePath(f.filePath()))
                   .arg(int(f.permissions()), 0, 16)
                   .arg(f.lastModified().toMSecsSinceEpoch())
                   .arg(QString::fromLatin1(QCryptographicHash::hash(test::readFile(f.filePath()),
                                                                     QCryptographicHash::Sha256)
                                                .toHex()));
    }
    out.sort();
    return out;
}

TEST_F(PreviewTest, APreviewChangesNothingOnDisk)
{
    // Read-only files, untagged ones among them, in the directory and below it, all last
    // changed long ago.
    writeSong("a.mp3", song("Sommer"));
    writeSong("zz untagged.mp3", test::audioFrames());
    writeSong("! marked before.mp3", test::audioFrames());
    QDir().mkpath(music() + "/sub");
    writeSong("sub/c.mp3", test::audioFrames());
    writeSong("sub/d.mp3", song("Winter"));
    const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(981173106); // 3 February 2001
    for (const char *name :
         {"a.mp3", "zz untagged.mp3", "! marked before.mp3", "sub/c.mp3", "sub/d.mp3"}) {
        QFile f(music() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        f.close();
        if (QByteArray(name) != "sub/d.mp3") {
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
    }
    const struct {
        const char *name;
        bool subdirectories;
        bool userDefined;
        int rows;
    } cases[] = {
        {"the directory", false, false, 3},
        {"with its subdirectories", true, false, 5},
        {"user-defined names", true, true, 5},
    };
    const QStringList before = diskState(music());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Zov zov(locations(), music());
        find<QCheckBox>(zov.window, "includeSubdirectories")->setChecked(c.subdirectories);
        find<QCheckBox>(zov.window, "userDefined")->setChecked(c.userDefined);
        preview(zov, [&](PreviewDialog &d) {
            EXPECT_EQ(grid(d)->rowCount(), c.rows);
            EXPECT_EQ(diskState(music()), before) << "while the dialog is open";
            click(d, "previewCancel");
        });
        EXPECT_EQ(diskState(music()), before);
        for (const char *journal : {"undo1.zov", "undo2.zov", "undoid.zov", "fl_pre.zov"}) {
            EXPECT_FALSE(QFile::exists(locations().workDir + "/" + journal)) << journal;
        }
    }
}

TEST_F(PreviewTest, TheStatusLineShowsTheSelectionWhileTheDialogIsOpen)
{
    writeSong("a.mp3", song("One"));
    writeSong("b.mp3", song("Two"));
    Zov zov(locations(), music());
    auto *list = find<QListView>(zov.window, "fileList");
    list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
    auto *status = find<QLabel>(zov.window, "statusText");
    preview(zov, [&](PreviewDialog &d) {
        EXPECT_EQ(status->text(), "1/2");
        click(d, "previewCancel");
    });
    // The list is read again after the dialog; the status follows its selection.
    const qsizetype selected = list->selectionModel()->selectedRows().size();
    EXPECT_EQ(status->text(), selected == 0 ? QString() : QStringLiteral("%1/2").arg(selected));
}

TEST_F(PreviewDialogTest, InputMeantForTheWindowDoesNotConfirmTheRename)
{
    test::ScriptedAnswerer answers;
    QStringList paths;
    const PreviewTable rows = table();
    for (const PreviewRow &r : rows.rows()) {
        paths << r.path;
    }
    ASSERT_TRUE(WorkFiles(work.path()).write(workfile::kFiles, paths));
    PreviewDialog dialog(rows, {work.path()}, answers);
    dialog.show();
    auto *rename = dialog.findChild<QPushButton *>("previewRename");
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    auto *grid = dialog.findChild<QTableWidget *>("previewGrid");
    const auto strayInput = [&] {
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter);
        QTest::keyClick(&dialog, Qt::Key_Return);
    };
    // Input that arrives as the dialog opens: a Return typed ahead, the key of "&Rename",
    // the second click of a double click.
    EXPECT_FALSE(dialog.renameArmed());
    strayInput();
    QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
    QTest::mouseClick(rename, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.outcome(), PreviewOutcome::Cancel);
    // Later, Return still presses nothing; "&Rename" takes its click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rename->isEnabled(); }));
    strayInput();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFile::exists(work.filePath("fl_pre.zov")));
    QTest::mouseClick(rename, Qt::LeftButton);
    EXPECT_EQ(dialog.outcome(), PreviewOutcome::Rename);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(QFile::exists(work.filePath("fl_pre.zov")));
}

} // namespace
} // namespace zov
