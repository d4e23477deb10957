// The directory structure commands in the main window: the directory pop-up, the rename page's
// "create" and "reorganize" boxes, the lock around the commands, and Undo after each.
#include "app/zovini.h"
#include "structure/breaker.h"
#include "structure/structurecommands.h"
#include "structure/structuresettings.h"
#include "support/fixtures.h"
#include "ui/windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

// Readable QStrings in the failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zov {
namespace {

const char *const kStructureItems[] = {"structureCreateAction", "structureReorganizeAction",
                                       "structureBreakAction"};

// Answers what the window shows, in the order scripted: message boxes with a button, the
// structure properties with "Save" or "Cancel", the directory pop-up with an item. What it
// saw goes to `seen`: a box's text, "dialog: " and the save button's text, "menu: " and the
// enabled state of the three structure items. Anything unscripted is seen as "unexpected" and
// cancelled.
class Answers : public QObject {
public:
    Answers()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &Answers::look);
        m_timer.start();
    }
    // `during` runs while the box or dialog is shown, before it is answered.
    void box(QMessageBox::StandardButton button, std::function<void(QWidget *)> during = {})
    {
        m_steps.append({Kind::Box, button, false, {}, std::move(during)});
    }
    void dialog(bool save, std::function<void(QWidget *)> during = {})
    {
        m_steps.append({Kind::Dialog, QMessageBox::NoButton, save, {}, std::move(during)});
    }
    // An empty `item` closes the menu.
    void menu(const QString &item = {})
    {
        m_steps.append({Kind::Menu, QMessageBox::NoButton, false, item, {}});
    }
    bool finished() const { return m_steps.isEmpty(); }

    QStringList seen;

private:
    enum class Kind { Box, Dialog, Menu };
    struct Step {
        Kind kind;
        QMessageBox::StandardButton button;
        bool save;
        QString item;
        std::function<void(QWidget *)> during;
    };

    bool next(Kind kind, Step *step)
    {
        if (m_steps.isEmpty() || m_steps.first().kind != kind) {
            seen.last().prepend(QStringLiteral("unexpected: "));
            return false;
        }
        *step = m_steps.takeFirst();
        return true;
    }

    void look()
    {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            answerMenu(menu);
        } else if (QWidget *w = QApplication::activeModalWidget(); w && w->isVisible()) {
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                answerBox(box);
            } else if (w->objectName() == QLatin1String("structurePropertiesDialog")) {
                answerDialog(w);
            }
        }
    }

    void answerBox(QMessageBox *box)
    {
        seen << box->text();
        Step step;
        if (!next(Kind::Box, &step) || !box->button(step.button)) {
            box->escapeButton() ? box->escapeButton()->click() : box->buttons().first()->click();
            return;
        }
        if (step.during) {
            step.during(box);
        }
        box->button(step.button)->click();
    }

    void answerDialog(QWidget *dialog)
    {
        auto *save = dialog->findChild<QPushButton *>(QStringLiteral("saveButton"));
        seen << QStringLiteral("dialog: ") + save->text();
        Step step;
        const bool ok = next(Kind::Dialog, &step);
        if (ok && step.during) {
            step.during(dialog);
        }
        dialog
            ->findChild<QPushButton *>(ok && step.save ? QStringLiteral("saveButton")
                                                       : QStringLiteral("cancelButton"))
            ->click();
    }

    void answerMenu(QMenu *menu)
    {
        QString states = QStringLiteral("menu:");
        for (const char *name : kStructureItems) {
            QAction *a = menu->findChild<QAction *>(QLatin1String(name));
            states += a && a->isEnabled() ? QStringLiteral(" 1") : QStringLiteral(" 0");
        }
        seen << states;
        Step step;
        QAction *chosen = nullptr;
        if (next(Kind::Menu, &step) && !step.item.isEmpty()) {
            chosen = menu->findChild<QAction *>(step.item);
        }
        if (chosen && chosen->isEnabled()) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    }

    QTimer m_timer;
    QList<Step> m_steps;
};

struct Shows {
    bool onGo = false;       // show1
    bool onCheckbox = false; // show2
    bool onPopup = false;    // show3
};

class StructureWindowTest : public MainWindowTest {
protected:
    // ZOV.INI with two songs enough for an artist album, and the properties shown as asked.
    void writeSettings(Shows shows) const
    {
        ZovIni ini(locations().configDir);
        ASSERT_TRUE(ini.create(Language::English, QSize(1024, 768)));
        StructureSettings s;
        s.artistRepeatings = 2;
        s.showOnGo = shows.onGo;
        s.showOnCheckbox = shows.onCheckbox;
        s.showOnPopup = shows.onPopup;
        ASSERT_TRUE(ini.writeStructure(s.sectionLines(), {}));
    }
    void put(const QString &relative, const QByteArray &title) const
    {
        const QString path = music() + '/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        test::writeFile(path, song(title));
    }
    // The files of a tree() listing, each a song titled by its name.
    void putTree(const QStringList &entries) const
    {
        for (const QString &entry : entries) {
            if (!entry.endsWith('/')) {
                put(entry, QFileInfo(entry).baseName().toLatin1());
            }
        }
    }
    void clearMusic() const
    {
        QDir(music()).removeRecursively();
        QDir().mkpath(music());
    }
    // Every file below the music directory, relative to it, and every directory left.
    QStringList tree() const
    {
        QStringList out;
        QDirIterator it(music(), QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out << QDir(music()).relativeFilePath(path) + (QFileInfo(path).isDir() ? "/" : "");
        }
        out.sort();
        return out;
    }
    // Opens the directory pop-up on the directory shown; `answers` handles it.
    void openDirectoryMenu(MainWindow &window)
    {
        auto *directories = find<QTreeView>(window, "directoryList");
        emit directories->customContextMenuRequested(QPoint(4, 4));
    }
    void click(MainWindow &window, const char *name)
    {
        auto *button = find<QAbstractButton>(window, name);
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }

    Answers answers;
};

const QStringList kFlat{"a.mp3", "b.mp3"};
const QStringList kBuilt{"Album/", "Album/Nordlicht/", "Album/Nordlicht/Gold/",
                         "Album/Nordlicht/Gold/a.mp3", "Album/Nordlicht/Gold/b.mp3"};
const QStringList kNested{"old/", "old/a.mp3", "old/b.mp3"};

TEST_F(StructureWindowTest, ThePopUpCommandsMoveTheFilesAndUndoTakesThemBack)
{
    using Box = std::pair<QString, QMessageBox::StandardButton>;
    const QStringList kept{"keep/", "keep/a.mp3", "keep/b.mp3", "keep/notes.txt"};
    const struct {
        const char *item;
        QStringList before;
        QList<Box> boxes; // what is shown, and the answer
        QStringList after;
    } cases[] = {
        {"structureCreateAction", kFlat, {}, kBuilt},
        {"structureReorganizeAction",
         kNested,
         {{StructureCommands::reorganizeQuestion(), QMessageBox::Yes}},
         kBuilt},
        {"structureBreakAction",
         {"Album/", "Album/Nordlicht/", "Album/Nordlicht/Gold/", "Album/Nordlicht/Gold/a.mp3",
          "Album/Nordlicht/Gold/b.mp3"},
         {{StructureCommands::safeBreakQuestion(), QMessageBox::Yes}},
         kFlat},
        // The safe break leaves a directory that holds more than MP3 files, and says so once.
        {"structureBreakAction",
         kept,
         {{StructureCommands::safeBreakQuestion(), QMessageBox::Yes},
          {StructureBreaker::notAllMovedMessage(), QMessageBox::Ok}},
         kept},
    };
    writeSettings({});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        putTree(c.before);
        ASSERT_EQ(tree(), c.before);
        Zov zov(locations(), music());
        zov.window.show();
        answers.seen.clear();
        answers.menu(c.item);
        QStringList texts;
        for (const Box &box : c.boxes) {
            answers.box(box.second);
            texts << box.first;
        }
        openDirectoryMenu(zov.window);
        EXPECT_TRUE(answers.finished());
        EXPECT_EQ(answers.seen.mid(1), texts);
        EXPECT_EQ(tree(), c.after);
        // "include subdirectories" was the reorganization's for its run only.
        EXPECT_FALSE(find<QCheckBox>(zov.window, "includeSubdirectories")->isChecked());
        auto *undo = find<QWidget>(zov.window, "renameUndo");
        EXPECT_EQ(undo->isEnabled(), c.after != c.before); // a journal of moves only
        if (undo->isEnabled()) {
            click(zov.window, "renameUndo");
            EXPECT_EQ(tree(), c.before);
            EXPECT_FALSE(undo->isEnabled());
        }
        clearMusic();
    }
}

TEST_F(StructureWindowTest, ThePropertiesComeFirstWhenTheSettingsAskForThem)
{
    const QString create = "dialog: &Save && create directorystructure";
    const QString question = StructureCommands::reorganizeQuestion();
    const struct {
        const char *item;
        QStringList before;
        bool show;
        bool save;
        QStringList seen;
        QStringList after;
    } cases[] = {
        {"structureCreateAction", kFlat, false, false, {}, kBuilt},
        {"structureCreateAction", kFlat, true, false, {create}, kFlat},
        {"structureCreateAction", kFlat, true, true, {create}, kBuilt},
        {"structureReorganizeAction", kNested, true, false, {question, create}, kNested},
        {"structureReorganizeAction", kNested, true, true, {question, create}, kBuilt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.item).arg(c.show).arg(c.save).toStdString());
        writeSettings({.onPopup = c.show});
        putTree(c.before);
        Zov zov(locations(), music());
        zov.window.show();
        answers.seen.clear();
        answers.menu(c.item);
        if (c.item == QLatin1String("structureReorganizeAction")) {
            answers.box(QMessageBox::Yes);
        }
        if (c.show) {
            answers.dialog(c.save);
        }
        openDirectoryMenu(zov.window);
        EXPECT_TRUE(answers.finished());
        EXPECT_EQ(answers.seen.mid(1), c.seen);
        EXPECT_EQ(tree(), c.after);
        clearMusic();
    }
}

// The menu item's save writes the file, and the next command goes by what it wrote.
TEST_F(StructureWindowTest, ThePropertiesMenuItemSavesWhatTheNextCommandReads)
{
    writeSettings({.onPopup = true});
    put("a.mp3", "a");
    put("b.mp3", "b");
    Zov zov(locations(), music());
    zov.window.show();
    answers.dialog(true, [](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("show3")), Qt::LeftButton,
                          {}, QPoint(4, 4));
    });
    find<QAction>(zov.window, "directoryStructureAction")->trigger();
    EXPECT_EQ(answers.seen, QStringList{"dialog: &Save"});
    answers.seen.clear();
    answers.menu("structureCreateAction"); // and no properties this time
    openDirectoryMenu(zov.window);
    EXPECT_TRUE(answers.finished());
    EXPECT_EQ(answers.seen, QStringList{"menu: 1 1 1"});
    EXPECT_EQ(tree(), kBuilt);
}

TEST_F(StructureWindowTest, OnAMountRootTheStructureItemsAreClosed)
{
    writeSettings({});
    put("a.mp3", "a");
    QDir().mkpath(music() + "/empty");
    struct Case {
        QString directory;
        QString states;
    };
    QList<Case> cases = {
        {"/", "menu: 0 0 0"},
        {music(), "menu: 1 1 1"},
        {music() + "/empty", "menu: 0 1 1"}, // "create" needs files in the list
    };
    // The mount point that holds the music, where the system has a mount table (a chroot may
    // have none: then "/" is the only root known).
    if (const QString root = QStorageInfo(music()).rootPath(); !root.isEmpty()) {
        cases.prepend({root, "menu: 0 0 0"});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.directory.toStdString());
        Zov zov(locations(), c.directory);
        zov.window.show();
        answers.seen.clear();
        answers.menu();
        openDirectoryMenu(zov.window);
        EXPECT_EQ(answers.seen, QStringList{c.states});
    }
}

// The pop-up opens with its heading "Directory-structure" in bold, drawn in the colour of the
// items that can be chosen rather than in the grey of a closed one, in both languages;
// choosing the heading runs nothing.
TEST_F(StructureWindowTest, ThePopUpOpensWithItsBoldHeading)
{
    writeSettings({});
    put("a.mp3", "a");
    const struct {
        Language language;
        const char *heading;
        const char *create;
    } cases[] = {{Language::English, "Directory-structure", "  create"},
                 {Language::German, "Verzeichnisstruktur", "  erstellen"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.heading);
        setLanguage(c.language);
        Zov zov(locations(), music());
        zov.window.show();
        const QStringList before = tree();
        QStringList texts;
        bool bold = false;
        bool enabled = false;
        int headingInk = 256;
        int itemInk = -1;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction *a : menu->actions()) {
                if (!a->isSeparator()) {
                    texts << a->text();
                }
            }
            QAction *heading = menu->findChild<QAction *>("structureHeading");
            ASSERT_NE(heading, nullptr);
            bold = heading->font().bold();
            enabled = heading->isEnabled();
            // The darkest pixel of the heading's row and of an item's row that can be chosen.
            const QImage shot = menu->grab().toImage();
            const auto darkest = [&shot](const QRect &row) {
                int d = 255;
                for (int y = row.top(); y <= row.bottom(); ++y) {
                    for (int x = row.left(); x <= row.right(); ++x) {
                        d = std::min(d, qGray(shot.pixel(x, y)));
                    }
                }
                return d;
            };
            headingInk = darkest(menu->actionGeometry(heading));
            itemInk = darkest(menu->actionGeometry(menu->findChild<QAction *>("explorerAction")));
            menu->setActiveAction(heading);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit find<QTreeView>(zov.window, "directoryList")->customContextMenuRequested(QPoint(4, 4));
        ASSERT_GE(texts.size(), 2);
        EXPECT_EQ(texts[0], c.heading);
        EXPECT_EQ(texts[1], c.create);
        EXPECT_TRUE(bold);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(headingInk, itemInk);
        EXPECT_EQ(tree(), before); // the heading does nothing
        EXPECT_TRUE(answers.seen.isEmpty()) << answers.seen.join(" | ").toStdString();
    }
}

TEST_F(StructureWindowTest, ATickedBoxHoldsTheFileListAndTheSubdirectories)
{
    writeSettings({.onCheckbox = true});
    put("a.mp3", "a");
    put("b.mp3", "b");
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    window.show();
    auto *create = find<QCheckBox>(window, "createStructure");
    auto *reorganize = find<QCheckBox>(window, "reorganizeStructure");
    auto *subdirectories = find<QCheckBox>(window, "includeSubdirectories");
    auto *list = find<QListView>(window, "fileList");
    const QPalette normal = list->palette();
    list->selectAll();
    const auto held = [&] {
        EXPECT_TRUE(subdirectories->isChecked());
        EXPECT_FALSE(subdirectories->isEnabled());
        EXPECT_FALSE(list->isEnabled());
        EXPECT_TRUE(list->selectionModel()->selectedRows().isEmpty());
        EXPECT_EQ(list->palette().color(QPalette::Base), window.palette().color(QPalette::Button));
        EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::gray));
    };

    answers.dialog(false); // show2: each tick shows the properties
    click(window, "createStructure");
    held();
    answers.dialog(false);
    click(window, "reorganizeStructure");
    EXPECT_FALSE(create->isChecked());
    held();
    answers.dialog(false);
    click(window, "createStructure");
    EXPECT_FALSE(reorganize->isChecked());
    held();
    EXPECT_TRUE(answers.finished());
    EXPECT_EQ(answers.seen, QStringList(3, "dialog: &Save"));

    click(window, "createStructure"); // unticked: no properties
    EXPECT_FALSE(subdirectories->isChecked());
    EXPECT_TRUE(subdirectories->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->palette().color(QPalette::Base), normal.color(QPalette::Base));
    EXPECT_EQ(list->palette().color(QPalette::Text), normal.color(QPalette::Text));
    EXPECT_EQ(answers.seen.size(), 3);
}

TEST_F(StructureWindowTest, CreateIsOpenWithFilesOrWithTheSubdirectories)
{
    writeSettings({});
    QDir().mkpath(music() + "/sub");
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    window.show();
    auto *create = find<QCheckBox>(window, "createStructure");
    EXPECT_FALSE(create->isEnabled());
    EXPECT_TRUE(find<QCheckBox>(window, "reorganizeStructure")->isEnabled());
    click(window, "includeSubdirectories");
    ASSERT_TRUE(create->isEnabled());
    EXPECT_TRUE(find<QWidget>(window, "renameGo")->isEnabled());
    // Ticked with no file listed, "&Go!" waits for files.
    click(window, "createStructure");
    EXPECT_FALSE(find<QWidget>(window, "renameGo")->isEnabled());
    // Unticked, the box lets "include subdirectories" go, and with it its own opening.
    click(window, "createStructure");
    EXPECT_FALSE(find<QCheckBox>(window, "includeSubdirectories")->isChecked());
    EXPECT_FALSE(find<QWidget>(window, "renameGo")->isEnabled());
    EXPECT_FALSE(create->isEnabled());
}

// The pop-up's "create" builds from the file list in standalone mode even while
// "reorganize" is ticked; the box keeps holding the list through the command's unlock.
TEST_F(StructureWindowTest, APopUpCreateWhileReorganizeIsTickedBuildsFromTheList)
{
    writeSettings({});
    putTree(kFlat);
    put("old/c.mp3", "c"); // a reorganization would take this one in too
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    window.show();
    click(window, "reorganizeStructure");
    answers.menu("structureCreateAction");
    openDirectoryMenu(window);
    EXPECT_TRUE(answers.finished());
    EXPECT_EQ(tree(), QStringList(kBuilt) << "old/"
                                          << "old/c.mp3");
    EXPECT_TRUE(find<QCheckBox>(window, "reorganizeStructure")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(window, "includeSubdirectories")->isChecked());
    EXPECT_FALSE(find<QListView>(window, "fileList")->isEnabled());
    find<QAction>(window, "languageGerman")->trigger();
    EXPECT_EQ(find<QGroupBox>(window, "structureGroup")->title(), "Verzeichnisstruktur");
}

// The controls of the lock, with those the window has disabled of its own: "&ID3Tag" without
// a selection, the smaller font at the smallest size, the user-defined text.
TEST_F(StructureWindowTest, TheLockDisablesTheWindowAndTheUnlockGivesItsStatesBack)
{
    writeSettings({});
    put("Album/Nordlicht/Gold/a.mp3", "a");
    put("Album/Nordlicht/Gold/b.mp3", "b");
    put("c.mp3", "c");
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    window.show();
    const char *const controls[] = {
        "firstSelection", "secondSelection", "autoSelection",       "includeSubdirectories",
        "userDefined",    "userDefinedText", "keepNumbers",         "appendComment",
        "jolietFiles",    "createStructure", "reorganizeStructure", "structureGroup",
        "numberSetting",  "renameGo",        "renamePreview",       "renameUndo",
        "exitButton",     "editTagButton",   "maskButton",          "filterButton",
        "sortButton",     "fontLarger",      "fontSmaller",         "statusText",
        "selectionOrder", "pages",           "driveList",           "directoryList",
        "propertiesMenu"};
    QMap<QString, bool> before;
    for (const char *name : controls) {
        before[name] = find<QWidget>(window, name)->isEnabled();
    }
    EXPECT_FALSE(before["fontSmaller"]);
    EXPECT_FALSE(before["userDefinedText"]);
    EXPECT_FALSE(before["editTagButton"]);
    EXPECT_TRUE(before["keepNumbers"]);
    EXPECT_FALSE(before["renameUndo"]);
    QStringList enabledWhileLocked;
    answers.menu("structureBreakAction");
    auto *list = find<QListView>(window, "fileList");
    answers.box(QMessageBox::Yes, [&](QWidget *) {
        for (const char *name : controls) {
            if (find<QWidget>(window, name)->isEnabled()) {
                enabledWhileLocked << name;
            }
        }
        // The file list stays open, but its menu would start a second batch.
        emit list->customContextMenuRequested(QPoint(4, 4));
    });
    openDirectoryMenu(window);
    ASSERT_TRUE(answers.finished());
    EXPECT_EQ(answers.seen, (QStringList{"menu: 1 1 1", StructureCommands::safeBreakQuestion()}));
    EXPECT_EQ(enabledWhileLocked, QStringList());
    EXPECT_EQ(tree(), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    for (const char *name : controls) {
        const bool expected = QLatin1String(name) == "renameUndo" || before[name];
        EXPECT_EQ(find<QWidget>(window, name)->isEnabled(), expected) << name;
    }
    EXPECT_TRUE(list->isEnabled());
}

// "&Go!" with a box ticked: the build (after a break) first, then the renames in the new tree,
// one journal for both; the properties first when they ask for it, and their "Cancel" stops
// everything.
TEST_F(StructureWindowTest, ARenameRunWithABoxBuildsFirstAndOneUndoTakesItAllBack)
{
    const QStringList renamed{"Album/", "Album/Nordlicht/", "Album/Nordlicht/Gold/",
                              "Album/Nordlicht/Gold/Nordlicht - Gold - a.mp3",
                              "Album/Nordlicht/Gold/Nordlicht - Gold - b.mp3"};
    const struct {
        const char *box;
        QStringList before;
        bool show;
        bool save;
        QStringList after;
    } cases[] = {
        {"createStructure", kFlat, false, false, renamed},
        {"createStructure", kFlat, true, false, kFlat},
        {"createStructure", kFlat, true, true, renamed},
        {"reorganizeStructure", kNested, false, false, renamed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.box).arg(c.show).arg(c.save).toStdString());
        writeSettings({.onGo = c.show});
        putTree(c.before);
        Zov zov(locations(), music());
        MainWindow &window = zov.window;
        window.show();
        click(window, c.box);
        answers.seen.clear();
        if (c.show) {
            answers.dialog(c.save);
        }
        click(window, "renameGo");
        EXPECT_TRUE(answers.finished());
        EXPECT_EQ(answers.seen.size(), c.show ? 1 : 0);
        if (c.show) {
            EXPECT_EQ(answers.seen.value(0),
                      "dialog: &Save, create directorystructure && rename files");
        }
        EXPECT_EQ(tree(), c.after);
        const bool ran = c.after != c.before;
        EXPECT_EQ(find<QCheckBox>(window, c.box)->isChecked(), !ran);
        if (ran) {
            EXPECT_FALSE(find<QCheckBox>(window, "createStructure")->isChecked());
            EXPECT_FALSE(find<QCheckBox>(window, "reorganizeStructure")->isChecked());
            EXPECT_TRUE(find<QListView>(window, "fileList")->isEnabled());
            click(window, "renameUndo");
            EXPECT_EQ(tree(), c.before);
        }
        clearMusic();
    }
}

// The preview computes without building; afterwards both boxes are unticked.
TEST_F(StructureWindowTest, APreviewWithABoxBuildsNothingAndUnticksIt)
{
    writeSettings({});
    put("a.mp3", "a");
    put("b.mp3", "b");
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    window.show();
    click(window, "createStructure");
    bool excludeOpen = true;
    whenShown("previewDialog", [&excludeOpen](QWidget *dialog) {
        excludeOpen = dialog->findChild<QWidget *>(QStringLiteral("previewExclude"))->isEnabled();
        dialog->findChild<QPushButton *>(QStringLiteral("previewCancel"))->click();
    });
    click(window, "renamePreview");
    EXPECT_FALSE(excludeOpen);
    EXPECT_EQ(tree(), kFlat);
    EXPECT_FALSE(find<QCheckBox>(window, "createStructure")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(window, "includeSubdirectories")->isChecked());
    EXPECT_TRUE(find<QListView>(window, "fileList")->isEnabled());
    EXPECT_TRUE(answers.seen.isEmpty());
}

} // namespace
} // namespace zov
