// The browser panel on the offscreen platform: the directory tree that brings the directory
// shown into view without moving under the user's hand, and the file list's selection and rows.
#include "app/filelistmodel.h"
#include "platform/language.h"
#include "support/fixtures.h"
#include "ui/browserpanel.h"
#include "ui/treereveal.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

// Readable QStrings in the failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zov {
namespace {

constexpr int kWaitMs = 30000;

template <typename T> T *child(const QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

bool inView(const QAbstractItemView &view, const QModelIndex &index)
{
    return index.isValid() && view.viewport()->rect().contains(view.visualRect(index));
}

QFileSystemModel *directoryModel(const BrowserPanel &panel)
{
    const auto *tree = panel.findChild<QTreeView *>(QStringLiteral("directoryList"));
    return tree ? qobject_cast<QFileSystemModel *>(tree->model()) : nullptr;
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_NE(directories, nullptr);
        ASSERT_TRUE(reads.isValid());
        panel.resize(700, 260);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        tree = child<QTreeView>(panel, "directoryList");
        files = child<QListView>(panel, "fileList");
        reveal = panel.findChild<TreeReveal *>();
        ASSERT_NE(reveal, nullptr);
    }
    // A directory of 120 subdirectories, far more than the tree shows at once.
    QString manyDirectories()
    {
        const QString parent = dir.filePath("parent");
        for (int i = 0; i < 120; ++i) {
            EXPECT_TRUE(QDir().mkpath(parent + QStringLiteral("/d%1").arg(i, 3, 10, QChar('0'))));
        }
        return parent;
    }
    // Shows the directory and waits until the tree has brought it into view, then until every
    // level down to it has been read, the directories beside it are all in the tree in their
    // order, and the reveal has ended: it has brought the directory into view for the last
    // time, and the tree moves its rows no more but for changes on disk.
    void showRevealed(const QString &directory)
    {
        panel.setDirectory(directory);
        const auto revealed = [&] {
            return directories->filePath(tree->currentIndex()) == directory &&
                   inView(*tree, tree->currentIndex());
        };
        ASSERT_TRUE(QTest::qWaitFor(revealed, kWaitMs))
            << directories->filePath(tree->currentIndex()).toStdString();
        const QString level = QFileInfo(directory).path();
        const auto levelsIn = [&] {
            return levelsRead(level) && rowsAsOnDisk(level) && !reveal->isActive();
        };
        ASSERT_TRUE(QTest::qWaitFor(levelsIn, kWaitMs))
            << level.toStdString() << ": " << rowNames(level).join(' ').toStdString()
            << (reveal->isActive() ? " (still revealing)" : "");
        EXPECT_EQ(directories->filePath(tree->currentIndex()), directory);
    }
    // Waits until the tree has read the directory again since `loaded` was made, and shows
    // its subdirectories as they are on disk, in their order: what a read that moves rows
    // brings has come in then.
    void waitUntilReadAgain(QSignalSpy &loaded, const QString &directory)
    {
        const auto readAgain = [&] {
            for (const QList<QVariant> &signal : std::as_const(loaded)) {
                if (signal.value(0).toString() == directory) {
                    return rowsAsOnDisk(directory);
                }
            }
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor(readAgain, kWaitMs))
            << directory.toStdString() << ": " << rowNames(directory).join(' ').toStdString();
    }
    // Every level from the root down to the directory has reported its listing.
    bool levelsRead(const QString &directory) const
    {
        QSet<QString> read;
        for (const QList<QVariant> &signal : std::as_const(reads)) {
            read.insert(signal.value(0).toString());
        }
        for (QString level = directory;; level = QFileInfo(level).path()) {
            if (!read.contains(level)) {
                return false;
            }
            if (QFileInfo(level).isRoot()) {
                return true;
            }
        }
    }
    // The names of the directory's rows in the tree, in the tree's order.
    QStringList rowNames(const QString &directory) const
    {
        const QModelIndex parent = treeIndex(directory);
        QStringList names;
        for (int row = 0; row < directories->rowCount(parent); ++row) {
            names << directories->fileName(directories->index(row, 0, parent));
        }
        return names;
    }
    bool rowsAsOnDisk(const QString &directory) const
    {
        return rowNames(directory) ==
               QDir(directory).entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Scrolls the tree a line at a time, as the user does with the scroll bar, until the
    // directory's row is in the middle third of the view. There it stays in view while rows
    // of a level above come or go: directories that other programs make or remove there.
    void scrollToTheMiddle(const QString &directory)
    {
        QScrollBar *bar = tree->verticalScrollBar();
        const int height = tree->viewport()->height();
        for (int step = 0; step < 1000; ++step) {
            const QRect row = tree->visualRect(treeIndex(directory));
            ASSERT_TRUE(row.isValid()) << directory.toStdString() << " is not in the tree";
            if (row.top() < height / 3) {
                bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            } else if (row.bottom() > height * 2 / 3) {
                bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            } else {
                return;
            }
        }
        FAIL() << directory.toStdString() << " not scrolled into the middle";
    }
    // Looked up at each use: the rows of a level move when it is read again or sorted.
    QModelIndex treeIndex(const QString &path) const { return directories->index(path); }

    // Not in the shared temporary directory: directories that other tests make and remove
    // there would move the tree's rows. The tests of this program run one at a time (ctest
    // lock) for the same reason, since each makes its own directory beside the others.
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/browser-XXXXXX")};
    BrowserPanel panel;
    QFileSystemModel *directories = directoryModel(panel);
    // Every listing the tree's model reports, from before its first one.
    QSignalSpy reads{directories, &QFileSystemModel::directoryLoaded};
    QTreeView *tree = nullptr;
    QListView *files = nullptr;
    TreeReveal *reveal = nullptr;
};

// The user scrolls the tree away from the directory shown; then a directory under an open
// branch changes on disk. The tree stays where the user put it, and a click lands on the
// directory under the mouse, which the click does not move either.
TEST_F(BrowserTest, TheTreeStaysWhereTheUserScrolledItWhenADirectoryChanges)
{
    const QString parent = manyDirectories();
    const QString target = parent + "/d005";
    showRevealed(parent + "/d100");
    QScrollBar *bar = tree->verticalScrollBar();
    ASSERT_GT(bar->value(), 0);
    scrollToTheMiddle(target); // up to the parent's first rows
    ASSERT_TRUE(inView(*tree, treeIndex(target)));
    const int scrolled = bar->value();

    // The reveal, the only part of the panel that scrolls the tree, has ended: neither a read
    // nor a click may set it going again, or it would move the tree a moment later.
    QSignalSpy loaded(directories, &QFileSystemModel::directoryLoaded);
    test::writeFile(parent + "/new file.mp3", "x"); // files appearing: the parent is read again
    waitUntilReadAgain(loaded, parent);
    EXPECT_EQ(bar->value(), scrolled) << "the tree jumped back";
    EXPECT_FALSE(reveal->isActive()) << "the read set the tree moving";

    // Rows of the levels above may have come or gone meanwhile (the tree shows every level
    // down to the test's directory): the user scrolls the directory back into the middle if
    // they moved it, then clicks where it is.
    scrollToTheMiddle(target);
    const int beforeClick = bar->value();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(treeIndex(target)).center());
    EXPECT_EQ(panel.directory(), target);
    EXPECT_EQ(bar->value(), beforeClick) << "the click moved the tree";
    EXPECT_FALSE(reveal->isActive()) << "the click set the tree moving";

    loaded.clear();
    ASSERT_TRUE(QDir().mkpath(parent + "/d000a")); // a directory coming in below the click
    waitUntilReadAgain(loaded, parent);
    EXPECT_EQ(panel.directory(), target);
    EXPECT_EQ(directories->filePath(tree->currentIndex()), target);
}

// With the keyboard: Right opens the folder under the cursor, which stays there while the
// folder is read.
TEST_F(BrowserTest, RightOnAFolderKeepsTheCursorThere)
{
    const QString parent = manyDirectories();
    ASSERT_TRUE(QDir().mkpath(parent + "/d101/inner"));
    showRevealed(parent + "/d100");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    ASSERT_EQ(directories->filePath(tree->currentIndex()), parent + "/d101");

    QSignalSpy loaded(directories, &QFileSystemModel::directoryLoaded);
    QTest::keyClick(tree, Qt::Key_Right);
    waitUntilReadAgain(loaded, parent + "/d101");
    EXPECT_TRUE(tree->isExpanded(treeIndex(parent + "/d101")));
    EXPECT_EQ(directories->filePath(tree->currentIndex()), parent + "/d101")
        << "the cursor was thrown back";
    EXPECT_EQ(panel.directory(), parent + "/d101") << "the file list follows the keys";
}

// The file list follows the tree's current directory when keys move it: at once after one
// key, and once at the end of keys in quick succession (a key held down), each directory
// listed once; type-ahead the same. The tree's own moves (bringing the directory shown into
// view) list nothing more.
TEST_F(BrowserTest, TheFileListFollowsTheTreeByKeys)
{
    const QString parent = manyDirectories();
    test::writeFile(parent + "/d040/song.mp3", "x");
    test::writeFile(parent + "/d005/other.mp3", "x");
    QSignalSpy listed(&panel, &BrowserPanel::directoryChanged);
    showRevealed(parent + "/d010");
    ASSERT_EQ(listed.count(), 1) << "the reveal listed the directory again";
    tree->setFocus();

    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(panel.directory(), parent + "/d011") << "one key is followed at once";
    for (int i = 0; i < 29; ++i) {
        QTest::keyClick(tree, Qt::Key_Down, Qt::NoModifier);
    }
    ASSERT_EQ(directories->filePath(tree->currentIndex()), parent + "/d040");
    EXPECT_EQ(panel.directory(), parent + "/d011") << "listed while the keys came";
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.directory() == parent + "/d040"; }, kWaitMs));
    EXPECT_EQ(panel.listedNames(), QStringList{"song.mp3"});
    QStringList shown;
    for (const QList<QVariant> &signal : std::as_const(listed)) {
        shown << signal.value(0).toString();
    }
    EXPECT_EQ(shown, (QStringList{parent + "/d010", parent + "/d011", parent + "/d040"}));

    QTest::keyClicks(tree, "d005");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.directory() == parent + "/d005"; }, kWaitMs));
    EXPECT_EQ(panel.listedNames(), QStringList{"other.mp3"});
    // Return shows the directory under the cursor, which is shown already: no second listing.
    const qsizetype before = listed.count();
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(listed.count(), before);
    for (qsizetype i = 1; i < listed.count(); ++i) {
        EXPECT_NE(listed[i].value(0), listed[i - 1].value(0)) << "listed twice in a row";
    }
    EXPECT_FALSE(reveal->isActive());
    EXPECT_EQ(directories->filePath(tree->currentIndex()), parent + "/d005");
}

// Return in the file list, like a double click, asks for the tag editor: with files selected
// and the "*.mp3" mask only.
TEST_F(BrowserTest, ReturnInTheFileListAsksForTheTagEditor)
{
    test::writeFile(dir.filePath("a.mp3"), "x");
    test::writeFile(dir.filePath("b.txt"), "x");
    panel.setDirectory(dir.path());
    QSignalSpy asked(&panel, &BrowserPanel::editTagsRequested);
    struct Case {
        const char *what;
        int mask;
        bool select;
        Qt::Key key;
        bool asks;
    };
    const Case cases[] = {
        {"Return on a selected file", 0, true, Qt::Key_Return, true},
        {"Enter of the keypad", 0, true, Qt::Key_Enter, true},
        {"nothing selected", 0, false, Qt::Key_Return, false},
        {"the mask inv (*.mp3)", 1, true, Qt::Key_Return, false},
        {"the mask *.*", 2, true, Qt::Key_Return, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        panel.setMaskState(c.mask);
        panel.deselectAll();
        if (c.select) {
            panel.selectRows({0});
        }
        asked.clear();
        files->setFocus();
        QTest::keyClick(files, c.key);
        EXPECT_EQ(asked.count(), c.asks ? 1 : 0);
    }
}

// The list's font tells "l" from "1": DejaVu Sans Mono, fixed pitch, at a readable size.
TEST_F(BrowserTest, TheFileListsFontTellsLFromOne)
{
    for (const int points : {8, 14}) {
        SCOPED_TRACE(points);
        panel.setFontSize(points);
        EXPECT_EQ(files->font().family(), "DejaVu Sans Mono"); // asked for, not a stand-in
        const QFontInfo shown(files->font());
        EXPECT_EQ(shown.family(), "DejaVu Sans Mono");
        EXPECT_TRUE(shown.fixedPitch());
        EXPECT_GE(shown.pointSizeF(), points);
        EXPECT_GE(shown.pixelSize(), 10);
    }
}

// Assistive technology names the tree and the list, in the language of the interface.
TEST_F(BrowserTest, TheTreeAndTheListHaveAccessibleNames)
{
    EXPECT_EQ(tree->accessibleName(), "directories");
    EXPECT_EQ(files->accessibleName(), "files");
    setLanguage(Language::German);
    panel.retranslate();
    const QString treeName = tree->accessibleName();
    const QString listName = files->accessibleName();
    setLanguage(Language::English);
    EXPECT_EQ(treeName, "Verzeichnisse");
    EXPECT_EQ(listName, "Dateien");
}

// Restoring a selection of many rows selects them in one step, whatever the rows.
TEST_F(BrowserTest, ASelectionIsRestoredInOneStep)
{
    for (int i = 0; i < 300; ++i) {
        test::writeFile(dir.filePath(QStringLiteral("%1.mp3").arg(i, 3, 10, QChar('0'))), "x");
    }
    panel.setDirectory(dir.path());
    ASSERT_EQ(panel.fileCount(), 300);
    int changes = 0;
    QObject::connect(&panel, &BrowserPanel::selectionChanged, [&] { ++changes; });

    QList<int> rows, expected;
    for (int row = 0; row < 300; row += 2) { // every other row: 150 ranges of one row
        rows << row;
    }
    rows << 41 << 43 << 45 << 7 << 7 << -1 << 300 << 5000; // runs, repeats, rows not in the list
    for (int row = 0; row < 300; ++row) {
        if (row % 2 == 0 || row == 41 || row == 43 || row == 45 || row == 7) {
            expected << row;
        }
    }
    panel.selectRows(rows);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(panel.selectedRows(), expected);
    EXPECT_EQ(panel.selectedCount(), expected.size());

    panel.selectRows({});
    panel.selectRows({-3, 300});
    EXPECT_EQ(changes, 1) << "nothing to select changes nothing";
}

// The tag filter back to "all": the file that was current stays current, and in view.
TEST_F(BrowserTest, SwitchingTheFilterBackToAllKeepsTheCurrentFileInView)
{
    test::RawTag tag;
    tag.title = "Title";
    for (int i = 0; i < 400; ++i) {
        const QByteArray bytes = test::audioFrames(1) + (i % 2 ? test::rawTag(tag) : QByteArray());
        test::writeFile(dir.filePath(QStringLiteral("%1.mp3").arg(i, 3, 10, QChar('0'))), bytes);
    }
    panel.setDirectory(dir.path());
    auto *filter = child<QToolButton>(panel, "filterButton");
    QTest::mouseClick(filter, Qt::LeftButton);
    QTest::mouseClick(filter, Qt::LeftButton);
    ASSERT_EQ(filter->text(), "untagged");
    ASSERT_EQ(panel.fileCount(), 200);
    const QModelIndex chosen = files->model()->index(150, 0); // "300.mp3"
    files->scrollTo(chosen);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(chosen).center());
    ASSERT_EQ(files->currentIndex().data().toString(), "300.mp3");

    QTest::mouseClick(filter, Qt::LeftButton);
    ASSERT_EQ(filter->text(), "all");
    ASSERT_EQ(panel.fileCount(), 400);
    EXPECT_EQ(files->currentIndex().data().toString(), "300.mp3");
    EXPECT_TRUE(inView(*files, files->currentIndex()));

    // Another directory starts at its top.
    QTemporaryDir other;
    for (int i = 0; i < 100; ++i) {
        test::writeFile(other.filePath(QStringLiteral("%1.mp3").arg(i, 3, 10, QChar('0'))), "x");
    }
    panel.setDirectory(other.path());
    EXPECT_EQ(files->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(files->currentIndex().isValid());
}

// A name with a line break is drawn on one line, in one row's height like any other.
TEST_F(BrowserTest, ANameWithALineBreakTakesOneRow)
{
    test::writeFile(dir.filePath("a\nb.mp3"), "x");
    test::writeFile(dir.filePath("c.mp3"), "x");
    panel.setDirectory(dir.path());
    ASSERT_EQ(panel.fileCount(), 2);
    const QString shown = files->model()->index(0, 0).data().toString();
    EXPECT_FALSE(shown.contains('\n') || shown.contains(QChar::LineSeparator))
        << shown.toStdString();
    EXPECT_EQ(files->sizeHintForRow(0), files->sizeHintForRow(1)) << "two lines tall";
    EXPECT_EQ(panel.selectedFiles(), QStringList());
    panel.selectRows({0});
    EXPECT_EQ(panel.selectedFiles(), QStringList{dir.filePath("a\nb.mp3")});
}

} // namespace
} // namespace zov
