#include "editor/editorsave.h"
#include "tag/tagreader.h"
#include "ui/columnpreviewdialog.h"
#include "ui/tageditorfixture.h"
#include "ui/taggriddialog.h"
#include "ui/taggridmodel.h"
#include "ui/windowfixture.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>

namespace zov {
namespace {

constexpr int kWaitMs = 10000;

// One row of a hand-made extraction: file name, title, artist and delimiter.
struct RowSpec {
    QString name, title, artist, delimiter;
};

// Clicks the button named `button` of the next "Keep changes!" question.
void answerKeep(const QString &button)
{
    QTimer::singleShot(0, [button] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "keepQuestion" && w->isVisible()) {
                w->findChild<QPushButton *>(button)->click();
                return;
            }
        }
        answerKeep(button);
    });
}

// The grid on real files: the tag editor it opens saves through the tag writer, and the
// store of "Keep changes!" is recorded.
class TagGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(Language::English);
        QDir().mkpath(workDir());
        grid.setKeep([this](const QList<GeneratedTagRow> &rows, const QString &directory) {
            stores += rows;
            KeepResult result;
            result.ran = true;
            for (const GeneratedTagRow &r : rows) {
                result.stored += QDir(directory).filePath(r.cells[FileName]);
            }
            return result;
        });
    }
    void TearDown() override { setLanguage(Language::English); }
    QString workDir() const { return dir.filePath("work"); }

    // Untagged files for the rows, and the grid loaded with them in groups "All", "-", "_".
    void load(const QList<RowSpec> &specs)
    {
        Extraction e;
        e.groups = QStringList{"All", "-", "_"};
        for (const RowSpec &s : specs) {
            test::writeFile(dir.filePath(s.name), test::audioFrames(1));
            GeneratedTagRow r;
            r.cells[FileName] = s.name;
            r.cells[Title] = s.title;
            r.cells[Artist] = s.artist;
            r.delimiter = s.delimiter;
            e.rows += r;
        }
        grid.load(dir.path(), e);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }
    void loadFive()
    {
        load({{"a.mp3", "A", "x", "-"},
              {"b.mp3", "B", "x", "_"},
              {"c.mp3", "C", "x", "-"},
              {"d.mp3", "D", "x", "_"},
              {"e.mp3", "E", "x", "-"}});
    }
    QTableView *view() { return grid.findChild<QTableView *>("tagGrid"); }
    TagGridModel *model() { return static_cast<TagGridModel *>(view()->model()); }
    QString cell(int row, int column) { return model()->cell(row, column); }
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < model()->rowCount(); ++r) {
            texts += cell(r, c);
        }
        return texts;
    }
    void selectRows(int top, int bottom)
    {
        view()->setCurrentIndex(model()->index(top, Title));
        view()->selectionModel()->select(
            QItemSelection(model()->index(top, FileName), model()->index(bottom, Genre)),
            QItemSelectionModel::ClearAndSelect);
    }
    // Opens the menu of the column's header and clicks `items` in it.
    void headerMenu(int c, const QStringList &items)
    {
        QStringList seen;
        clickMenuItems(items, &seen);
        QHeaderView *header = view()->horizontalHeader();
        emit header->customContextMenuRequested(QPoint(header->sectionViewportPosition(c) + 3, 3));
    }
    void cellMenu(int row, int c, const QStringList &items)
    {
        QStringList seen;
        clickMenuItems(items, &seen);
        emit view()->customContextMenuRequested(
            view()->visualRect(model()->index(row, c)).center());
    }
    void chooseGroup(int group)
    {
        auto *groups = grid.findChild<QComboBox *>("viewGroups");
        groups->setCurrentIndex(group);
        emit groups->activated(group);
    }
    void typeInto(int row, int c, const QString &text, int key)
    {
        view()->setFocus();
        view()->setCurrentIndex(model()->index(row, c));
        QTest::keyClicks(view(), text.left(1));
        auto *editor = qobject_cast<QLineEdit *>(view()->indexWidget(view()->currentIndex()));
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->objectName(), "cellEditor");
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key(key));
    }

    QTemporaryDir dir;
    test::ScriptedAnswerer answerer;
    TagEditorDialog tagEditor{answerer, [this](const QString &path, const TagInfo &read,
                                               const EditorFields &fields, bool strip, QString *) {
                                  return saveEditorFields(path, read, fields, strip, workDir(),
                                                          answerer);
                              }};
    TagGridDialog grid{answerer, &tagEditor, workDir()};
    QList<GeneratedTagRow> stores;
};

// Typing starts the edit; Enter commits within the column's limit and moves down, Escape
// gives the cell its text back. Status and file name take no edit.
TEST_F(TagGridTest, InPlaceEditsKeepTheLimitsAndEnterMovesDown)
{
    loadFive();
    const struct {
        int column;
        QString typed;
        int key;
        QString result;
    } cases[] = {{Title, "Neu", Qt::Key_Return, "Neu"},
                 {Track, "12345", Qt::Key_Return, "123"},
                 {Year, "199999", Qt::Key_Enter, "1999"},
                 {Comment, QString(40, 'c'), Qt::Key_Return, QString(30, 'c')},
                 {Artist, "Weg", Qt::Key_Escape, "x"}};
    for (const auto &c : cases) {
        typeInto(1, c.column, c.typed, c.key);
        EXPECT_EQ(cell(1, c.column), c.result) << c.column;
        EXPECT_EQ(view()->currentIndex().row(), c.key == Qt::Key_Escape ? 1 : 2) << c.column;
    }
    EXPECT_FALSE(model()->flags(model()->index(0, Number)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model()->flags(model()->index(0, FileName)) & Qt::ItemIsEditable);
    EXPECT_EQ(model()->master()[1].cells[Title], "B"); // reaches the master only when kept
}

TEST_F(TagGridTest, IncreasingNumbersForRowsThreeToFiveAndCleaning)
{
    loadFive();
    selectRows(2, 4);
    headerMenu(Track, {"increasingNumbers"});
    EXPECT_EQ(column(Track), (QStringList{"", "", "01", "02", "03"}));
    selectRows(3, 4);
    headerMenu(Track, {"cleanNumbers"});
    EXPECT_EQ(column(Track), (QStringList{"", "", "01", "", ""}));
}

// A column edit from the header reaches the master rows too: a rebuilt view still shows it.
TEST_F(TagGridTest, EditColumnForAllFilesFromTheHeaderReachesTheMaster)
{
    loadFive();
    headerMenu(Artist, {"editColumnAll"});
    auto *editor = view()->horizontalHeader()->findChild<QLineEdit *>("columnEditor");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Nordlicht");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(column(Artist), QStringList(5, "Nordlicht"));
    answerer.expect(BoxKind::Confirmation, "You did not keep the changes", Button::Yes);
    chooseGroup(1);
    EXPECT_EQ(column(FileName), (QStringList{"a.mp3", "c.mp3", "e.mp3"}));
    EXPECT_EQ(column(Artist), QStringList(3, "Nordlicht"));
    // Selected files only, in the group's view.
    selectRows(1, 1);
    headerMenu(Title, {"editColumnSelected"});
    editor = view()->horizontalHeader()->findChild<QLineEdit *>("columnEditor");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Gold");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(column(Title), (QStringList{"A", "Gold", "E"}));
    EXPECT_EQ(model()->master()[2].cells[Title], "Gold");
    EXPECT_EQ(model()->master()[1].cells[Title], "B");
}

// The genre column's edit is the genre list: a choice is written to every row, a list closed
// without one writes nothing.
TEST_F(TagGridTest, EditGenreColumnFromTheGenreList)
{
    loadFive();
    headerMenu(Genre, {"editColumnAll"});
    auto *box = view()->horizontalHeader()->findChild<QComboBox *>("columnEditor");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->view()->isVisible());
    const QModelIndex rock = box->model()->index(box->findText("Rock"), 0);
    box->view()->setCurrentIndex(rock);
    QPointer<QComboBox> chosen = box;
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(column(Genre), QStringList(5, "Rock"));
    // The editor goes once its list has closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chosen.isNull(); }, kWaitMs));

    headerMenu(Genre, {"editColumnAll"});
    box = view()->horizontalHeader()->findChild<QComboBox *>("columnEditor");
    ASSERT_NE(box, nullptr);
    QPointer<QComboBox> gone = box;
    box->hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, kWaitMs));
    EXPECT_EQ(column(Genre), QStringList(5, "Rock"));

    // A click on one genre cell opens the list for that cell only.
    const QPoint third = view()->visualRect(model()->index(2, Genre)).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, third);
    const auto cellList = [&] {
        return qobject_cast<QComboBox *>(view()->indexWidget(model()->index(2, Genre)));
    };
    // The list opens once the editor is shown.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return cellList() && cellList()->view()->isVisible(); }, kWaitMs));
    box = cellList();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->view()->isVisible());
    box->view()->setCurrentIndex(box->model()->index(box->findText("Jazz"), 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(column(Genre), (QStringList{"Rock", "Rock", "Jazz", "Rock", "Rock"}));
    EXPECT_EQ(model()->master()[2].cells[Genre], "Rock");
}

// Escape in any editor of the grid drops that editor's edit only: the window stays open with
// the edits made before, and the column editors go away without writing.
TEST_F(TagGridTest, EscapeInAnEditorDropsOnlyItsEdit)
{
    const struct {
        const char *what;
        int column;
        std::function<QWidget *()> open; // opens the editor, types into it and returns it
        std::function<void(QWidget *)> escape;
    } cases[] = {
        {"the column editor", Artist,
         [this]() -> QWidget * {
             headerMenu(Artist, {"editColumnAll"});
             auto *line = view()->horizontalHeader()->findChild<QLineEdit *>("columnEditor");
             if (line) {
                 QTest::keyClicks(line, "Nordlicht");
             }
             return line;
         },
         [](QWidget *editor) { QTest::keyClick(editor, Qt::Key_Escape); }},
        {"the genre list of the column", Genre,
         [this]() -> QWidget * {
             headerMenu(Genre, {"editColumnAll"});
             auto *box = view()->horizontalHeader()->findChild<QComboBox *>("columnEditor");
             if (box) {
                 box->view()->setCurrentIndex(box->model()->index(box->findText("Rock"), 0));
             }
             return box;
         },
         [](QWidget *editor) {
             QTest::keyClick(static_cast<QComboBox *>(editor)->view(), Qt::Key_Escape);
         }},
        {"a cell's editor", Artist,
         [this]() -> QWidget * {
             view()->setFocus();
             view()->setCurrentIndex(model()->index(1, Artist));
             QTest::keyClicks(view(), "N");
             return view()->indexWidget(view()->currentIndex());
         },
         [](QWidget *editor) { QTest::keyClick(editor, Qt::Key_Escape); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loadFive();
        typeInto(0, Title, "Ay", Qt::Key_Return);
        const QStringList before = column(c.column);
        QPointer<QWidget> editor = c.open();
        ASSERT_FALSE(editor.isNull());
        c.escape(editor);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return editor.isNull() || !editor->isVisible(); }, kWaitMs));
        EXPECT_TRUE(grid.isVisible());
        EXPECT_EQ(column(c.column), before);
        EXPECT_EQ(cell(0, Title), "Ay");
    }
}

// Which items of the right-click menus are enabled, by column.
TEST_F(TagGridTest, MenuItemsAreEnabledByColumn)
{
    loadFive();
    QMap<QString, bool> enabled;
    const auto record = [&enabled] {
        QTimer::singleShot(10, [&enabled] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *a : menu->actions()) {
                enabled[a->objectName()] = a->isEnabled();
            }
            menu->close();
        });
    };
    for (int c = 0; c < kGridColumns; ++c) {
        enabled.clear();
        record();
        QHeaderView *header = view()->horizontalHeader();
        emit header->customContextMenuRequested(QPoint(header->sectionViewportPosition(c) + 3, 3));
        const bool text = c >= Title && c <= Comment;
        if (c == Track) {
            EXPECT_TRUE(enabled.value("increasingNumbers"));
            EXPECT_FALSE(enabled.contains("editColumnAll"));
        } else {
            EXPECT_EQ(enabled.value("editColumnAll"), c >= Track) << c;
            EXPECT_EQ(enabled.value("editColumnSelected"), c >= Track) << c;
            EXPECT_EQ(enabled.value("removeNumbersColumn"), text) << c;
        }
        enabled.clear();
        record();
        emit view()->customContextMenuRequested(view()->visualRect(model()->index(0, c)).center());
        EXPECT_EQ(enabled.value("editCell"), c >= Track) << c;
        EXPECT_EQ(enabled.value("removeNumbersCell"), text) << c;
        EXPECT_TRUE(enabled.value("oldTag") && enabled.value("newTag"));
    }
}

TEST_F(TagGridTest, ChangingTheViewUnkeptAsksAndNoKeepsTheEdits)
{
    loadFive();
    typeInto(0, Title, "Edited", Qt::Key_Return);
    answerer.expect(BoxKind::Confirmation, "If you now change the view", Button::No);
    chooseGroup(2);
    EXPECT_EQ(grid.findChild<QComboBox *>("viewGroups")->currentIndex(), 0);
    EXPECT_EQ(model()->rowCount(), 5);
    EXPECT_EQ(cell(0, Title), "Edited");
    answerer.expect(BoxKind::Confirmation, "Change view?", Button::Yes);
    chooseGroup(2);
    EXPECT_EQ(column(FileName), (QStringList{"b.mp3", "d.mp3"}));
    answerer.expect(BoxKind::Confirmation, "Change view?", Button::Yes);
    chooseGroup(0);
    EXPECT_EQ(cell(0, Title), "A"); // the edit was not kept
}

// "Keep changes!": Yes stores the selected rows, All every row of the view (here one group),
// Abort nothing; stored rows reach the master. An edit outside the stored rows stays on screen
// and makes the next change of the view ask; with nothing left unkept the view changes without
// the question.
TEST_F(TagGridTest, KeepChangesStoresTheSelectedOrAllRowsOfTheView)
{
    loadFive();
    typeInto(1, Title, "Bee", Qt::Key_Return);
    typeInto(3, Title, "Dee", Qt::Key_Return);
    selectRows(1, 2);
    answerKeep("keepAbort");
    grid.findChild<QPushButton *>("gridKeep")->click();
    EXPECT_TRUE(stores.isEmpty());
    answerKeep("keepYes");
    grid.findChild<QPushButton *>("gridKeep")->click();
    ASSERT_EQ(stores.size(), 2);
    EXPECT_EQ(stores[0].cells[FileName], "b.mp3");
    EXPECT_EQ(stores[0].cells[Title], "Bee");
    EXPECT_EQ(stores[1].cells[FileName], "c.mp3");
    EXPECT_EQ(model()->master()[1].cells[Title], "Bee");
    EXPECT_EQ(model()->master()[1].cells[Number], "2");
    EXPECT_EQ(cell(3, Title), "Dee"); // not stored: the edit stays on screen, unkept
    EXPECT_EQ(model()->master()[3].cells[Title], "D");

    stores.clear();
    answerer.expect(BoxKind::Confirmation, "You did not keep the changes", Button::Yes);
    chooseGroup(2); // the edit of d.mp3 was not kept: the question comes
    EXPECT_EQ(cell(1, Title), "D");
    typeInto(1, Title, "Dee", Qt::Key_Return);
    answerKeep("keepAll");
    grid.findChild<QPushButton *>("gridKeep")->click();
    ASSERT_EQ(stores.size(), 2);
    EXPECT_EQ(stores[0].cells[FileName], "b.mp3");
    EXPECT_EQ(stores[1].cells[FileName], "d.mp3");
    EXPECT_EQ(stores[1].cells[Title], "Dee");
    EXPECT_EQ(model()->master()[3].cells[Title], "Dee");
    chooseGroup(0); // everything shown was kept: no question
    EXPECT_EQ(column(Title), (QStringList{"A", "Bee", "C", "Dee", "E"}));
}

// "Keep changes!" with Yes on real files: the selected row is written and its status read
// again, while the edit of a row outside the selection stays on screen, unwritten and unkept.
// The next change of the view asks about it: No keeps it (and a later store writes it), Yes
// drops it as the question says.
TEST_F(TagGridTest, KeepingTheSelectedRowsLeavesTheOtherEditsOnScreen)
{
    grid.setKeep([this](const QList<GeneratedTagRow> &rows, const QString &directory) {
        stores += rows;
        return keepRows(rows, directory, workDir(), answerer);
    });
    // The title of the file's ID3v1 record, read from its last 128 bytes without the project's
    // reader; empty when the file does not end in one.
    const auto rawTitle = [this](const char *name) {
        const QByteArray bytes = test::readFile(dir.filePath(name));
        if (bytes.size() < 128 || !bytes.right(128).startsWith("TAG")) {
            return QByteArray();
        }
        return bytes.right(128).mid(3, 30).trimmed();
    };
    const QByteArray untagged = test::audioFrames(1);
    const struct {
        const char *what;
        Button answer;
        int groupShown;
        QStringList titles; // of the view after the answer
    } cases[] = {
        {"No keeps the edit", Button::No, 0, {"Ay", "B", "Cee", "D", "E"}},
        {"Yes drops it", Button::Yes, 1, {"Ay", "C", "E"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        stores.clear();
        loadFive();
        typeInto(0, Title, "Ay", Qt::Key_Return);
        typeInto(2, Title, "Cee", Qt::Key_Return);
        selectRows(0, 0);
        answerKeep("keepYes");
        grid.findChild<QPushButton *>("gridKeep")->click();
        ASSERT_EQ(stores.size(), 1);
        EXPECT_EQ(stores[0].cells[FileName], "a.mp3");
        EXPECT_EQ(rawTitle("a.mp3"), "Ay");
        const TagInfo a = get_id3tag(dir.filePath("a.mp3"), answerer);
        EXPECT_TRUE(a.tagPresent);
        EXPECT_EQ(a.title, "Ay");
        EXPECT_EQ(a.artist, "x");
        EXPECT_EQ(test::readFile(dir.filePath("c.mp3")), untagged);
        EXPECT_EQ(column(Number), (QStringList{"Tag!", "", "", "", ""}));
        EXPECT_EQ(column(Title), (QStringList{"Ay", "B", "Cee", "D", "E"}));
        EXPECT_EQ(model()->master()[0].cells[Title], "Ay");
        EXPECT_EQ(model()->master()[2].cells[Title], "C");

        answerer.expect(BoxKind::Confirmation, "You did not keep the changes", c.answer);
        chooseGroup(1);
        EXPECT_EQ(grid.findChild<QComboBox *>("viewGroups")->currentIndex(), c.groupShown);
        EXPECT_EQ(column(Title), c.titles);
        EXPECT_EQ(test::readFile(dir.filePath("c.mp3")), untagged);
        if (c.answer == Button::No) {
            // Still there to be stored: All writes it, and then nothing is left to ask about.
            answerKeep("keepAll");
            grid.findChild<QPushButton *>("gridKeep")->click();
            EXPECT_EQ(rawTitle("c.mp3"), "Cee");
            EXPECT_EQ(column(Number), QStringList(5, "Tag!"));
            chooseGroup(1);
            EXPECT_EQ(column(Title), (QStringList{"Ay", "Cee", "E"}));
        }
    }
}

// A row whose file could not be written is not kept either: its edit stays on screen with its
// old status, and the next change of the view asks about it.
TEST_F(TagGridTest, ARowThatCouldNotBeStoredKeepsItsEdit)
{
    loadFive();
    grid.setKeep([this](const QList<GeneratedTagRow> &rows, const QString &directory) {
        stores += rows;
        KeepResult result;
        result.ran = true;
        for (const GeneratedTagRow &r : rows) {
            const QString path = QDir(directory).filePath(r.cells[FileName]);
            (r.cells[FileName] == "b.mp3" ? result.failed : result.stored) += path;
        }
        return result;
    });
    typeInto(0, Title, "Ay", Qt::Key_Return);
    typeInto(1, Title, "Bee", Qt::Key_Return);
    answerKeep("keepAll");
    grid.findChild<QPushButton *>("gridKeep")->click();
    EXPECT_EQ(stores.size(), 5);
    EXPECT_EQ(column(Title), (QStringList{"Ay", "Bee", "C", "D", "E"}));
    EXPECT_EQ(model()->master()[0].cells[Title], "Ay");
    EXPECT_EQ(model()->master()[1].cells[Title], "B");
    answerer.expect(BoxKind::Confirmation, "You did not keep the changes", Button::No);
    chooseGroup(2);
    EXPECT_EQ(cell(1, Title), "Bee");
}

// After a store, any edit that is not kept makes a change of the view ask again, whichever
// command made it; No keeps the edit on screen, and a view with nothing left unkept changes
// without the question.
TEST_F(TagGridTest, AnEditAfterKeepingAsksBeforeTheViewChanges)
{
    const struct {
        const char *what;
        std::function<void()> edit;
        int row, column;
        QString text;
    } cases[] = {
        {"a typed cell", [this] { typeInto(1, Title, "Dee", Qt::Key_Return); }, 1, Title, "Dee"},
        {"increasing numbers",
         [this] {
             selectRows(0, 1);
             headerMenu(Track, {"increasingNumbers"});
         },
         1, Track, "02"},
        {"numbers in brackets",
         [this] {
             model()->setCell(0, Album, "Live (1) Hall");
             answerer.expect(BoxKind::Confirmation, "\"(1)\"", Button::Yes);
             cellMenu(0, Album, {"removeNumbersCell"});
         },
         0, Album, "Live Hall"},
        {"track numbers exchanged between rows",
         [this] {
             model()->setCell(0, Track, "7");
             model()->exchange(model()->index(0, Track), model()->index(1, Track));
         },
         1, Track, "7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loadFive();
        answerer.expect(BoxKind::Confirmation, "Change view?", Button::Yes);
        chooseGroup(2);
        answerKeep("keepAll");
        grid.findChild<QPushButton *>("gridKeep")->click();
        c.edit();
        EXPECT_EQ(cell(c.row, c.column), c.text);
        answerer.expect(BoxKind::Confirmation, "You did not keep the changes", Button::No);
        chooseGroup(1);
        EXPECT_EQ(grid.findChild<QComboBox *>("viewGroups")->currentIndex(), 2);
        EXPECT_EQ(cell(c.row, c.column), c.text);
        // Kept again: the view changes without asking.
        answerKeep("keepAll");
        grid.findChild<QPushButton *>("gridKeep")->click();
        chooseGroup(0);
        EXPECT_EQ(model()->rowCount(), 5);
    }
}

// Enter belongs to the editors and lists of the grid: no button of the window is a default
// that it reaches, so it neither opens the help nor stores nor closes the window.
TEST_F(TagGridTest, EnterReachesNoButtonOfTheWindow)
{
    loadFive();
    std::vector<std::pair<std::string, std::unique_ptr<QSignalSpy>>> clicks;
    for (QPushButton *button : grid.findChildren<QPushButton *>()) {
        if (button->window() == &grid) {
            const std::string name = button->objectName().toStdString();
            EXPECT_FALSE(button->isDefault()) << name;
            EXPECT_FALSE(button->autoDefault()) << name;
            clicks.emplace_back(name, std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
        }
    }
    ASSERT_EQ(clicks.size(), 5);

    headerMenu(Artist, {"editColumnAll"});
    auto *editor = view()->horizontalHeader()->findChild<QLineEdit *>("columnEditor");
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Nordlicht");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(column(Artist), QStringList(5, "Nordlicht"));

    // A view group chosen with the keyboard, then Enter in the list.
    auto *groups = grid.findChild<QComboBox *>("viewGroups");
    groups->setFocus();
    answerer.expect(BoxKind::Confirmation, "Change view?", Button::Yes);
    QTest::keyClick(groups, Qt::Key_Down);
    EXPECT_EQ(column(FileName), (QStringList{"a.mp3", "c.mp3", "e.mp3"}));
    QTest::keyClick(groups, Qt::Key_Return);
    QTest::keyClick(groups, Qt::Key_Enter);

    // Enter on the grid outside an edit, and after an edit in a cell.
    view()->setFocus();
    view()->setCurrentIndex(model()->index(0, Title));
    QTest::keyClick(view(), Qt::Key_Return);
    typeInto(2, Title, "Gold", Qt::Key_Return);
    EXPECT_EQ(cell(2, Title), "Gold");

    for (const auto &[name, spy] : clicks) {
        EXPECT_TRUE(spy->isEmpty()) << name;
    }
    EXPECT_TRUE(grid.isVisible());
    for (QWidget *w : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(w->objectName() == "helpWindow" && w->isVisible());
    }
}

// A store stopped by a bad track cell before any write leaves the edits on screen, and the
// view is still unkept.
TEST_F(TagGridTest, AStoreStoppedBeforeAnyWriteKeepsTheEdits)
{
    loadFive();
    grid.setKeep([this](const QList<GeneratedTagRow> &rows, const QString &) {
        stores += rows;
        KeepResult result;
        result.badTracks = {1};
        return result;
    });
    typeInto(0, Track, "x", Qt::Key_Return);
    answerKeep("keepAll");
    grid.findChild<QPushButton *>("gridKeep")->click();
    EXPECT_EQ(stores.size(), 5);
    EXPECT_EQ(cell(0, Track), "x");
    EXPECT_EQ(model()->master()[0].cells[Track], "");
    answerer.expect(BoxKind::Confirmation, "Change view?", Button::No);
    chooseGroup(1);
}

// The number groups of a text in round brackets, and their removal with the characters up
// to the next letter: what the grid is given to work with.
BracketNumbers roundBracketNumbers()
{
    static const QRegularExpression group(QStringLiteral("\\(\\d+\\)"));
    return {[](const QString &text) {
                QStringList groups;
                for (const auto &m : group.globalMatch(text)) {
                    groups.prepend(m.captured());
                }
                return groups;
            },
            [](const QString &text, const QList<bool> &remove) {
                QString out = text;
                QStringList groups;
                for (const auto &m : group.globalMatch(text)) {
                    groups.prepend(m.captured());
                }
                for (qsizetype i = 0; i < groups.size(); ++i) {
                    if (remove.value(i)) {
                        const qsizetype at = out.lastIndexOf(groups[i]);
                        qsizetype end = at + groups[i].size();
                        while (end < out.size() && !out[end].isLetter()) {
                            ++end;
                        }
                        out.remove(at, end - at);
                    }
                }
                return out;
            }};
}

TEST_F(TagGridTest, RemoveNumbersInOneCellAsksForEachGroup)
{
    grid.setBracketNumbers(roundBracketNumbers());
    load({{"a.mp3", "Title (12) Live", "x", "-"}, {"b.mp3", "Song (1) at (2) Home", "x", "-"}});
    answerer.expect(BoxKind::Confirmation, "Should this number \"(12)\" be removed", Button::Yes);
    cellMenu(0, Title, {"removeNumbersCell"});
    EXPECT_EQ(cell(0, Title), "Title Live");
    answerer.expect(BoxKind::Confirmation, "\"(2)\" be removed from following text?\n\nSong",
                    Button::No);
    answerer.expect(BoxKind::Confirmation, "\"(1)\"", Button::Yes);
    cellMenu(1, Title, {"removeNumbersCell"});
    EXPECT_EQ(cell(1, Title), "Song at (2) Home");
}

// From the header, the changes go through the preview: it opens only with a change, lists
// each changed cell once, and a row excluded there keeps its text.
TEST_F(TagGridTest, RemoveNumbersInAColumnGoesThroughThePreview)
{
    grid.setBracketNumbers(roundBracketNumbers());
    load({{"a.mp3", "One (1) a", "x", "-"},
          {"b.mp3", "Two", "x", "-"},
          {"c.mp3", "Three (3) c", "x", "-"},
          {"d.mp3", "Four (4) d", "x", "-"}});
    int opened = 0;
    QStringList firstColumn;
    const auto onPreview = [&](const std::function<void(QTableWidget *)> &act) {
        whenShown("columnPreviewDialog", [&opened, &firstColumn, act](QWidget *w) {
            ++opened;
            auto *list = w->findChild<QTableWidget *>("columnPreviewList");
            firstColumn.clear();
            for (int r = 0; r < list->rowCount(); ++r) {
                firstColumn += list->item(r, 0)->text();
            }
            act(list);
        });
    };
    // Nothing to change in the artist column: no preview.
    headerMenu(Artist, {"removeNumbersColumn"});
    EXPECT_EQ(opened, 0);

    onPreview([](QTableWidget *list) {
        const QPoint second = list->visualItemRect(list->item(1, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
        EXPECT_EQ(list->item(1, 0)->text(), "exclude 3");
        list->window()->findChild<QPushButton *>("columnPreviewKeep")->click();
    });
    headerMenu(Title, {"removeNumbersColumn"});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(firstColumn, (QStringList{"1", "3", "4"}));
    EXPECT_EQ(column(Title), (QStringList{"One a", "Two", "Three (3) c", "Four d"}));

    onPreview([](QTableWidget *list) {
        list->window()->findChild<QPushButton *>("columnPreviewCancel")->click();
    });
    headerMenu(Title, {"removeNumbersColumn"});
    EXPECT_EQ(firstColumn, (QStringList{"3"}));
    EXPECT_EQ(cell(2, Title), "Three (3) c");
}

// The preview opens whole on a screen of 1024 by 768 pixels, in both languages, with every
// header text and the number column (an excluded row included) readable and no scroll bar
// across: the two text columns share the width left beside the numbers.
TEST_F(TagGridTest, ThePreviewOpensWholeWithItsColumnsReadable)
{
    grid.setBracketNumbers(roundBracketNumbers());
    const QRect smallScreen(0, 0, 1024, 768);
    for (const Language language : {Language::English, Language::German}) {
        SCOPED_TRACE(language == Language::English ? "English" : "German");
        setLanguage(language);
        QCoreApplication::sendPostedEvents();
        load({{"a.mp3", "A rather long title of a song (1) live at the hall", "x", "-"},
              {"b.mp3", "Two (2) b", "x", "-"},
              {"c.mp3", "Three (3) c", "x", "-"}});
        bool checked = false;
        whenShown("columnPreviewDialog", [&checked, &smallScreen](QWidget *w) {
            auto *list = w->findChild<QTableWidget *>("columnPreviewList");
            list->item(0, 1)->setSelected(true);
            emit list->cellDoubleClicked(0, 1); // "exclude 1" is the widest number cell
            QHeaderView *header = list->horizontalHeader();
            // The header lays its stretched sections out once the list has its size.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return header->length() == list->viewport()->width(); }));
            const QRect frame = w->frameGeometry();
            EXPECT_TRUE(smallScreen.contains(frame)) << frame.width() << "x" << frame.height();
            EXPECT_TRUE(w->screen()->availableGeometry().contains(frame));
            EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
            const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
            for (int c = 0; c < 3; ++c) {
                const QString title = list->horizontalHeaderItem(c)->text();
                EXPECT_GE(header->sectionSize(c),
                          header->fontMetrics().horizontalAdvance(title) + margins)
                    << title.toStdString();
            }
            const QString excluded = list->item(0, 0)->text();
            EXPECT_TRUE(excluded.endsWith(" 1")) << excluded.toStdString();
            EXPECT_GE(header->sectionSize(0),
                      list->fontMetrics().horizontalAdvance(excluded) + margins)
                << excluded.toStdString();
            EXPECT_LE(std::abs(header->sectionSize(1) - header->sectionSize(2)), 1);
            checked = true;
            w->findChild<QPushButton *>("columnPreviewCancel")->click();
        });
        headerMenu(Title, {"removeNumbersColumn"});
        EXPECT_TRUE(checked);
    }
}

// Double-click on a file name: the editor shows the row's values with its name fixed; after
// Save the file has a tag and the status says so.
TEST_F(TagGridTest, DoubleClickOnAFileNameThenSaveMakesTheStatusTag)
{
    load({{"a.mp3", "Sommer", "Nordlicht", "-"}, {"b.mp3", "Winter", "Nordlicht", "-"}});
    EXPECT_EQ(cell(1, Number), "");
    bool shown = false;
    whenShown("tagEditorDialog", [&shown](QWidget *w) {
        shown = true;
        EXPECT_FALSE(w->findChild<QLineEdit *>("nameField")->isEnabled());
        EXPECT_EQ(w->findChild<QLineEdit *>("titleField")->text(), "Winter");
        EXPECT_EQ(w->findChild<QLineEdit *>("artistField")->text(), "Nordlicht");
        QTest::mouseClick(w->findChild<QPushButton *>("saveButton"), Qt::LeftButton);
    });
    const QPoint name = view()->visualRect(model()->index(1, FileName)).center();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, name);
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, name);
    ASSERT_TRUE(shown);
    EXPECT_EQ(cell(1, Number), "Tag!");
    EXPECT_EQ(cell(0, Number), "");
    const QByteArray bytes = test::readFile(dir.filePath("b.mp3"));
    EXPECT_EQ(bytes.right(128).left(3), "TAG");
    EXPECT_EQ(bytes.right(125).left(6), "Winter");
}

// The row header shows the master numbers, which move with their rows.
TEST_F(TagGridTest, SortByHeaderReverseAndUnsort)
{
    load({{"a.mp3", "B", "x", "-"}, {"b.mp3", "C", "x", "-"}, {"c.mp3", "A", "x", "-"}});
    const auto numbers = [this] {
        QStringList shown;
        for (int r = 0; r < model()->rowCount(); ++r) {
            shown += model()->headerData(r, Qt::Vertical).toString();
        }
        return shown;
    };
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
    QHeaderView *header = view()->horizontalHeader();
    emit header->sectionClicked(Title);
    EXPECT_EQ(column(Title), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(numbers(), (QStringList{"3", "1", "2"}));
    emit header->sectionClicked(Title);
    EXPECT_EQ(column(Title), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(numbers(), (QStringList{"2", "1", "3"}));
    headerMenu(Title, {"unsortAction"});
    EXPECT_EQ(column(Title), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));

    // A group's view shows its rows' own numbers.
    load({{"a.mp3", "A", "x", "-"}, {"b.mp3", "B", "x", "_"}, {"c.mp3", "C", "x", "_"}});
    answerer.expect(BoxKind::Confirmation, "Change view?", Button::Yes);
    chooseGroup(2);
    EXPECT_EQ(numbers(), (QStringList{"2", "3"}));
    emit header->sectionClicked(FileName);
    emit header->sectionClicked(FileName);
    EXPECT_EQ(numbers(), (QStringList{"3", "2"}));
}

TEST_F(TagGridTest, DragAndDropExchangesCells)
{
    loadFive();
    model()->setCell(0, Track, "1");
    model()->setCell(2, Track, "3");
    const auto drop = [this](int fromRow, int fromColumn, int toRow, int toColumn) {
        std::unique_ptr<QMimeData> data(model()->mimeData({model()->index(fromRow, fromColumn)}));
        return model()->dropMimeData(data.get(), Qt::CopyAction, -1, -1,
                                     model()->index(toRow, toColumn));
    };
    EXPECT_TRUE(drop(0, Track, 2, Track));
    EXPECT_EQ(column(Track), (QStringList{"3", "", "1", "", ""}));
    EXPECT_EQ(model()->master()[0].cells[Track], ""); // between rows: the view only
    EXPECT_TRUE(drop(1, Title, 1, Artist));
    EXPECT_EQ(cell(1, Title), "x");
    EXPECT_EQ(cell(1, Artist), "B");
    EXPECT_EQ(model()->master()[1].cells[Artist], "B"); // within a row: the master too
    EXPECT_FALSE(drop(1, Title, 2, Title));             // other row
    EXPECT_FALSE(drop(1, Title, 1, Year));              // not one of the four
}

// A drop on a cell of the view (the offscreen platform runs no drag of its own): the cell
// dropped on is the one exchanged with.
TEST_F(TagGridTest, ADropOnACellOfTheViewExchangesWithIt)
{
    loadFive();
    std::unique_ptr<QMimeData> data(model()->mimeData({model()->index(1, Title)}));
    const QPointF to = view()->visualRect(model()->index(1, Album)).center();
    for (const QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove}) {
        QDragMoveEvent move(to.toPoint(), Qt::CopyAction | Qt::MoveAction, data.get(),
                            Qt::LeftButton, {}, type);
        QApplication::sendEvent(view()->viewport(), &move);
    }
    QDropEvent drop(to, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(view()->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(cell(1, Title), "");
    EXPECT_EQ(cell(1, Album), "B");
    EXPECT_EQ(model()->master()[1].cells[Album], "B");
}

TEST_F(TagGridTest, FontButtonsStopAtTheRowHeightLimits)
{
    loadFive();
    auto *larger = grid.findChild<QPushButton *>("gridLarger");
    auto *smaller = grid.findChild<QPushButton *>("gridSmaller");
    for (int i = 0; i < 5; ++i) {
        larger->click();
    }
    EXPECT_FALSE(larger->isEnabled());
    EXPECT_EQ(view()->verticalHeader()->defaultSectionSize(), 22);
    for (int i = 0; i < 5; ++i) {
        smaller->click();
    }
    EXPECT_FALSE(smaller->isEnabled());
    EXPECT_EQ(view()->verticalHeader()->defaultSectionSize(), 16);
    EXPECT_GE(grid.minimumWidth(), 601);
    EXPECT_GE(grid.minimumHeight(), 350);
}

TEST_F(TagGridTest, GermanCaptions)
{
    loadFive();
    setLanguage(Language::German);
    QCoreApplication::sendPostedEvents(); // the language change reaches every window
    EXPECT_EQ(grid.windowTitle(), "Dateiname nach ID3Tag");
    EXPECT_EQ(grid.findChild<QPushButton *>("gridKeep")->text(), "Änderungen übernehmen!");
    EXPECT_EQ(grid.findChild<QPushButton *>("gridExit")->text(), "E&nde");
    EXPECT_EQ(grid.findChild<QPushButton *>("gridHelp")->text(), "Hilfe");
    EXPECT_EQ(model()->headerData(Track, Qt::Horizontal).toString(), "Lied");
    EXPECT_EQ(model()->headerData(FileName, Qt::Horizontal).toString(), "Dateiname");
    // The view question stays English; the store's question and its buttons are German.
    answerer.expect(BoxKind::Confirmation, "You did not keep the changes", Button::No);
    chooseGroup(1);
    QString question, all;
    QTimer::singleShot(0, [&question, &all] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                question = box->text();
                all = box->findChild<QPushButton *>("keepAll")->text();
                box->findChild<QPushButton *>("keepAbort")->click();
            }
        }
    });
    grid.findChild<QPushButton *>("gridKeep")->click();
    EXPECT_TRUE(question.startsWith("Tags für selektierte Dateien generieren? (Ja)\n"));
    EXPECT_EQ(all, "Alles");
    EXPECT_TRUE(stores.isEmpty());
    ColumnPreviewDialog *preview = grid.preview();
    EXPECT_EQ(preview->findChild<QPushButton *>("columnPreviewCancel")->text(), "&Abbruch");
    EXPECT_EQ(preview->findChild<QPushButton *>("columnPreviewKeep")->text(),
              "Änderungen übernehmen");
}

TEST(ShortDirectory, LongPathsShowTheirLastComponents)
{
    EXPECT_EQ(shortDirectory("/music/a", 60), "/music/a");
    EXPECT_EQ(shortDirectory("/music/" + QString(50, 'x') + "/Gold/CD 2", 20), "../Gold/CD 2");
    EXPECT_EQ(shortDirectory("/" + QString(30, 'y'), 10), "../" + QString(30, 'y'));
}

} // namespace
} // namespace zov
