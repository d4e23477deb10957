#include "platform/language.h"
#include "support/scriptedanswerer.h"
#include "ui/cleanuppage.h"
#include "ui/savedscriptsdialog.h"
#include "ui/savedscriptsmenu.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace zov {
namespace {

using test::ScriptedAnswerer;

template <typename T> T *child(const QObject &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class SavedScriptsUiTest : public ::testing::Test {
protected:
    void TearDown() override { setLanguage(Language::English); }
    QString file() const { return dir.filePath(QStringLiteral("cleanup.zov")); }
    void put(const QByteArray &bytes) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray bytes() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList texts(const QMenu &menu)
    {
        QStringList t;
        for (const QAction *a : menu.actions()) {
            if (!a->isSeparator()) {
                t << a->text();
            }
        }
        return t;
    }
    // The captions of the pop-up menu of saved scripts: its entries' column, then its
    // commands' column.
    static QStringList texts(const SavedScriptsMenuPopup &popup)
    {
        return texts(*popup.entries()) + texts(*popup.commands());
    }
    // The saved scripts' pop-up of `page`, opened by a click on its button.
    static SavedScriptsMenuPopup *openMenu(const CleanupPage &page)
    {
        QTest::mouseClick(child<QPushButton>(page, "savedScripts"), Qt::LeftButton);
        auto *popup = child<SavedScriptsMenuPopup>(page, "savedScriptsMenu");
        EXPECT_TRUE(popup && popup->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), popup);
        return popup;
    }
    // A key pressed where the window system sends it: to the focus of the open pop-up.
    static void press(Qt::Key key) { QTest::keyClick(static_cast<QWidget *>(nullptr), key); }
    // A click on `action`'s item in its column, the mouse coming over it first.
    static void click(QMenu *column, QAction *action)
    {
        const QPoint at = column->actionGeometry(action).center();
        QTest::mouseMove(column, at);
        QTest::mouseClick(column, Qt::LeftButton, {}, at);
    }

    QTemporaryDir dir;
    ScriptedAnswerer ui;
};

TEST_F(SavedScriptsUiTest, DialogSavesTheLastExpressionUnderItsName)
{
    SavedScriptsDialog dialog(dir.path(), QStringLiteral("a:b\"c\""), ui);
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(dialog, "saveCompleteScript")->isChecked());
    EXPECT_FALSE(child<QPushButton>(dialog, "deleteScript")->isEnabled()); // nothing saved yet
    child<QRadioButton>(dialog, "saveLastExpression")->setChecked(true);
    child<QLineEdit>(dialog, "savedScriptName")->setText(QStringLiteral("Quote c"));
    QTest::mouseClick(child<QPushButton>(dialog, "saveScript"), Qt::LeftButton);
    EXPECT_EQ(bytes(), QByteArray("Quote c\nb\"c\":\n"));
    EXPECT_FALSE(dialog.isVisible());
}

// A tool window without a title that keeps the size of its contents (in both languages), so
// that the window manager offers neither a maximise nor a minimise button.
TEST_F(SavedScriptsUiTest, DialogIsAToolWindowWithoutTitleOrMaximise)
{
    for (const Language language : {Language::English, Language::German}) {
        SCOPED_TRACE(language == Language::German ? "German" : "English");
        setLanguage(language);
        QWidget main;
        main.show();
        SavedScriptsDialog dialog(dir.path(), QStringLiteral("a:"), ui, &main);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const Qt::WindowFlags flags = dialog.windowHandle()->flags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), main.windowHandle());
        // Blank, but not empty: for an empty title the window system shows the program's name.
        const QString title = dialog.windowHandle()->title();
        EXPECT_FALSE(title.isEmpty());
        EXPECT_TRUE(title.trimmed().isEmpty()) << title.toStdString();
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.size(), dialog.sizeHint());
        for (const QPushButton *b : dialog.findChildren<QPushButton *>()) {
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        }
    }
}

TEST_F(SavedScriptsUiTest, DialogWithEmptyScriptCannotSave)
{
    SavedScriptsDialog dialog(dir.path(), QString(), ui);
    dialog.show();
    EXPECT_FALSE(child<QPushButton>(dialog, "saveScript")->isEnabled());
}

TEST_F(SavedScriptsUiTest, DialogDeletesTheItemChosenByItsPlaceAfterTheQuestion)
{
    // The second entry's name equals the first entry's script: its place decides.
    put("\nSame:\nSame:\nx:\n\nz:\n");
    SavedScriptsDialog dialog(dir.path(), QStringLiteral("q:"), ui);
    dialog.show();
    auto *deleteButton = child<QPushButton>(dialog, "deleteScript");
    ASSERT_TRUE(deleteButton->isEnabled());
    QTest::mouseClick(deleteButton, Qt::LeftButton);
    auto *menu = child<QMenu>(dialog, "deleteScriptMenu");
    ASSERT_EQ(texts(*menu), QStringList({"Same:", "Same:", "z:"})); // named first
    ui.expect(BoxKind::Warning, QStringLiteral("Really delete selected item?"), Button::No);
    child<QAction>(*menu, "deleteSavedScript0")->trigger();
    EXPECT_EQ(bytes(), QByteArray("\nSame:\nSame:\nx:\n\nz:\n"));
    ui.expect(BoxKind::Warning, QStringLiteral("Really delete selected item?"), Button::Yes);
    child<QAction>(*menu, "deleteSavedScript0")->trigger();
    EXPECT_EQ(bytes(), QByteArray("\nSame:\n\nz:\n"));
    EXPECT_TRUE(dialog.isVisible()); // the dialog stays open
}

TEST_F(SavedScriptsUiTest, MenuOfThePageAppendsTheChosenScriptOnce)
{
    put("\nb\"c\":\nTrack & number\n1-3\"\":\n");
    CleanupPage page;
    setSavedScriptsHome(&page, dir.path(), ui);
    page.show();
    page.setScript(QStringLiteral("x:"));
    auto *button = child<QPushButton>(page, "savedScripts");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    auto *menu = child<SavedScriptsMenuPopup>(page, "savedScriptsMenu");
    EXPECT_EQ(texts(*menu), QStringList({"Track && number", "b\"c\":", "save/delete", "cancel"}));
    child<QAction>(*menu, "savedScript0")->trigger();
    EXPECT_EQ(page.script(), "x:1-3\"\":");
    auto *field = child<QLineEdit>(page, "cleanupScript");
    EXPECT_EQ(field->cursorPosition(), field->text().size() - 2);
    QTest::mouseClick(button, Qt::LeftButton); // rebuilt: the same items again
    child<QAction>(*menu, "savedScript0")->trigger();
    EXPECT_EQ(page.script(), "x:1-3\"\":"); // present already: nothing changes
}

TEST_F(SavedScriptsUiTest, SaveDeleteOpensTheDialogOnThePageScript)
{
    CleanupPage page;
    setSavedScriptsHome(&page, dir.path(), ui);
    page.show();
    page.setScript(QStringLiteral("abc"));
    QTest::mouseClick(child<QPushButton>(page, "savedScripts"), Qt::LeftButton);
    child<QAction>(*child<SavedScriptsMenuPopup>(page, "savedScriptsMenu"), "saveDeleteScripts")
        ->trigger();
    auto *dialog = child<SavedScriptsDialog>(page, "savedScriptsDialog");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(child<QPushButton>(*dialog, "saveScript"), Qt::LeftButton);
    EXPECT_EQ(bytes(), QByteArray("\nabc:\n"));
}

TEST_F(SavedScriptsUiTest, GermanCaptions)
{
    setLanguage(Language::German);
    put("\na:\n");
    SavedScriptsDialog dialog(dir.path(), QStringLiteral("a:"), ui);
    EXPECT_EQ(child<QGroupBox>(dialog, "saveScope")->title(), "Speichere");
    EXPECT_EQ(child<QRadioButton>(dialog, "saveCompleteScript")->text(), "komplettes Script");
    EXPECT_EQ(child<QRadioButton>(dialog, "saveLastExpression")->text(), "letzten Ausdruck");
    EXPECT_EQ(child<QLabel>(dialog, "savedScriptNameLabel")->text(), "Optionaler Name");
    EXPECT_EQ(child<QPushButton>(dialog, "saveScript")->text(), "&Speichern");
    EXPECT_EQ(child<QPushButton>(dialog, "deleteScript")->text(), "&Löschen");
    EXPECT_EQ(child<QPushButton>(dialog, "cancelSavedScripts")->text(), "&Abbruch");
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, "deleteScript"), Qt::LeftButton);
    ui.expect(BoxKind::Warning, QStringLiteral("Gewählten Eintrag wirklich löschen?"), Button::No);
    child<QAction>(*child<QMenu>(dialog, "deleteScriptMenu"), "deleteSavedScript0")->trigger();

    CleanupPage page;
    setSavedScriptsHome(&page, dir.path(), ui);
    page.show();
    QTest::mouseClick(child<QPushButton>(page, "savedScripts"), Qt::LeftButton);
    EXPECT_EQ(texts(*child<SavedScriptsMenuPopup>(page, "savedScriptsMenu")),
              QStringList({"a:", "Speichern/Löschen", "Abbruch"}));
}

// The entries stand in the first column, "save/delete", a separator and "cancel" in a second
// one to the right of every entry, a vertical line between the two; in both languages.
TEST_F(SavedScriptsUiTest, MenuShowsTheCommandsInASecondColumnRightOfTheEntries)
{
    put("\na:\nNamed\nb:\n\nc:\n");
    for (const Language language : {Language::English, Language::German}) {
        SCOPED_TRACE(language == Language::German ? "German" : "English");
        setLanguage(language);
        CleanupPage page;
        setSavedScriptsHome(&page, dir.path(), ui);
        page.show();
        SavedScriptsMenuPopup *popup = openMenu(page);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        EXPECT_EQ(texts(*popup->entries()), QStringList({"Named", "a:", "c:"}));
        const QStringList commands = language == Language::German
                                         ? QStringList({"Speichern/Löschen", "Abbruch"})
                                         : QStringList({"save/delete", "cancel"});
        EXPECT_EQ(texts(*popup->commands()), commands);
        const QList<QAction *> commandActions = popup->commands()->actions();
        ASSERT_EQ(commandActions.size(), 3);
        EXPECT_TRUE(commandActions[1]->isSeparator());
        EXPECT_FALSE(commandActions[0]->isSeparator());
        EXPECT_FALSE(commandActions[2]->isSeparator());

        const auto global = [](QMenu *column, QAction *a) {
            const QRect r = column->actionGeometry(a);
            return QRect(column->mapToGlobal(r.topLeft()), r.size());
        };
        auto *line = child<QFrame>(*popup, "savedScriptsColumnLine");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->frameShape(), QFrame::VLine);
        const QRect lineAt(line->mapToGlobal(QPoint(0, 0)), line->size());
        EXPECT_GT(lineAt.height(), lineAt.width());
        int entriesRight = std::numeric_limits<int>::min();
        int commandsLeft = std::numeric_limits<int>::max();
        for (QAction *a : popup->entries()->actions()) {
            const QRect r = global(popup->entries(), a);
            EXPECT_FALSE(r.isEmpty()) << a->text().toStdString();
            EXPECT_TRUE(popup->geometry().contains(r)) << a->text().toStdString();
            entriesRight = std::max(entriesRight, r.right());
        }
        for (QAction *a : commandActions) {
            const QRect r = global(popup->commands(), a);
            EXPECT_FALSE(r.isEmpty()) << a->text().toStdString();
            EXPECT_TRUE(popup->geometry().contains(r)) << a->text().toStdString();
            commandsLeft = std::min(commandsLeft, r.left());
        }
        EXPECT_LT(entriesRight, commandsLeft);
        EXPECT_LE(entriesRight, lineAt.left());
        EXPECT_LE(lineAt.right(), commandsLeft);
        // The first column starts at the top, as does the second.
        EXPECT_EQ(global(popup->entries(), popup->entries()->actions()[0]).top(),
                  global(popup->commands(), commandActions[0]).top());
        popup->close();
    }
}

// Each item chosen by the mouse or by keys, with what it leaves in the script field: an entry
// appends its script, "save/delete" opens the dialog, "cancel" and Escape change nothing.
// Left and Right move between the columns, to the item nearest on the row.
TEST_F(SavedScriptsUiTest, MenuItemsChosenByMouseAndByKeys)
{
    put("\nb\"c\":\nTrack & number\n1-3\"\":\n");
    const QByteArray saved = bytes();
    struct Case {
        const char *what;
        std::function<void(SavedScriptsMenuPopup &)> choose;
        QString script; // afterwards
        bool dialog;
    };
    const auto clickOn = [](const char *name) {
        return [name](SavedScriptsMenuPopup &popup) {
            QAction *a = child<QAction>(popup, name);
            ASSERT_NE(a, nullptr);
            click(popup.entries()->actions().contains(a) ? popup.entries() : popup.commands(), a);
        };
    };
    const auto keys = [](QList<Qt::Key> sequence) {
        return [sequence](SavedScriptsMenuPopup &) {
            for (const Qt::Key key : sequence) {
                press(key);
            }
        };
    };
    const Case cases[] = {
        {"click on the first entry", clickOn("savedScript0"), "x:1-3\"\":", false},
        {"click on the second entry", clickOn("savedScript1"), "x:b\"c\":", false},
        {"click on save/delete", clickOn("saveDeleteScripts"), "x:", true},
        {"click on cancel", clickOn("cancelSavedScriptsMenu"), "x:", false},
        {"Down Return", keys({Qt::Key_Down, Qt::Key_Return}), "x:1-3\"\":", false},
        {"Down Down Return", keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}),
         "x:b\"c\":", false},
        {"Down Right Return", keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Return}), "x:", true},
        {"Down Right Down Return",
         keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}), "x:", false},
        {"Down Right Left Return",
         keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}), "x:1-3\"\":", false},
        {"Down Right Right Left Down Return",
         keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Down,
               Qt::Key_Return}),
         "x:b\"c\":", false},
        {"Down Escape", keys({Qt::Key_Down, Qt::Key_Escape}), "x:", false},
        {"Down Right Escape", keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Escape}), "x:", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CleanupPage page;
        setSavedScriptsHome(&page, dir.path(), ui);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.setScript(QStringLiteral("x:"));
        SavedScriptsMenuPopup *popup = openMenu(page);
        ASSERT_NE(popup, nullptr);
        c.choose(*popup);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(page.script(), c.script);
        auto *dialog = page.findChild<SavedScriptsDialog *>(QStringLiteral("savedScriptsDialog"));
        EXPECT_EQ(dialog != nullptr, c.dialog);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
            delete dialog;
        }
        EXPECT_EQ(bytes(), saved);
        // Opened again, the pop-up shows all its items anew and nothing is current.
        popup = openMenu(page);
        EXPECT_EQ(texts(*popup),
                  QStringList({"Track && number", "b\"c\":", "save/delete", "cancel"}));
        EXPECT_TRUE(popup->entries()->isVisible());
        EXPECT_TRUE(popup->commands()->isVisible());
        EXPECT_EQ(popup->entries()->activeAction(), nullptr);
        EXPECT_EQ(popup->commands()->activeAction(), nullptr);
        press(Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
    }
}

// With the most entries the file holds, the pop-up lies within the screen wherever the mouse
// is, and every entry can still be reached and chosen: with short captions, and with captions
// so long that the entries' column is wider than the screen too.
TEST_F(SavedScriptsUiTest, MenuOfTheMostEntriesLiesWithinTheScreen)
{
    for (const QByteArray &words : {QByteArray("rule"), QByteArray("a rule with a caption that "
                                                                   "takes much of the width")}) {
        SCOPED_TRACE(words.toStdString());
        QByteArray file;
        for (int i = 0; i < 128; ++i) {
            file += "\n" + words + " " + QByteArray::number(i) + ":\n";
        }
        put(file);
        CleanupPage page;
        setSavedScriptsHome(&page, dir.path(), ui);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        auto *home = child<SavedScriptsMenu>(page, "savedScriptsHome");
        ASSERT_NE(home, nullptr);
        const QRect screen = page.screen()->availableGeometry();
        for (const QPoint at :
             {screen.topLeft(), screen.center(), screen.bottomRight(),
              QPoint(screen.left(), screen.bottom()), QPoint(screen.right(), screen.top())}) {
            SCOPED_TRACE(QStringLiteral("at %1,%2").arg(at.x()).arg(at.y()).toStdString());
            page.setScript(QStringLiteral("x:"));
            home->open(at);
            auto *popup = child<SavedScriptsMenuPopup>(page, "savedScriptsMenu");
            ASSERT_TRUE(popup->isVisible());
            EXPECT_EQ(texts(*popup->entries()).size(), 128);
            const QRect frame = popup->frameGeometry();
            EXPECT_TRUE(screen.contains(frame)) << frame.width() << "x" << frame.height() << " at "
                                                << frame.x() << "," << frame.y();
            // The commands are whole on the screen; the last entry comes into view when it
            // is current (Up from none wraps round to it), and Return chooses it.
            for (QAction *a : popup->commands()->actions()) {
                const QRect r = popup->commands()->actionGeometry(a);
                EXPECT_TRUE(
                    screen.contains(QRect(popup->commands()->mapToGlobal(r.topLeft()), r.size())));
            }
            press(Qt::Key_Up);
            QAction *last = child<QAction>(*popup, "savedScript127");
            ASSERT_EQ(popup->entries()->activeAction(), last);
            auto *area = child<QScrollArea>(*popup, "savedScriptsEntryArea");
            const QRect item = popup->entries()->actionGeometry(last);
            const QRect shown(area->viewport()->mapToGlobal(QPoint(0, 0)),
                              area->viewport()->size());
            EXPECT_TRUE(
                shown.contains(QRect(popup->entries()->mapToGlobal(item.topLeft()), item.size())))
                << "scrolled to " << area->horizontalScrollBar()->value() << ","
                << area->verticalScrollBar()->value();
            press(Qt::Key_Return);
            EXPECT_FALSE(popup->isVisible());
            EXPECT_EQ(page.script(), "x:" + words + " 127:");

            // A column of entries that the menu lays out in several: Right goes to the entry
            // beside on the row, Left back; from the last of the row Right goes on to the
            // commands. Laid out in one (a style that scrolls), Right goes to the commands.
            page.setScript(QStringLiteral("x:"));
            home->open(at);
            QMenu *entries = popup->entries();
            QAction *first = child<QAction>(*popup, "savedScript0"); // the items are new
            last = child<QAction>(*popup, "savedScript127");
            const QRect firstAt = entries->actionGeometry(first);
            press(Qt::Key_Down);
            ASSERT_EQ(entries->activeAction(), first);
            press(Qt::Key_Right);
            if (entries->actionGeometry(last).left() > firstAt.left()) {
                QAction *beside = entries->activeAction();
                ASSERT_NE(beside, nullptr);
                EXPECT_EQ(entries->actionGeometry(beside).top(), firstAt.top());
                EXPECT_GT(entries->actionGeometry(beside).left(), firstAt.left());
                press(Qt::Key_Left);
                EXPECT_EQ(entries->activeAction(), first);
                for (int column = 0; column < 8 && entries->activeAction(); ++column) {
                    press(Qt::Key_Right);
                }
            }
            EXPECT_EQ(entries->activeAction(), nullptr);
            EXPECT_EQ(popup->commands()->activeAction(),
                      child<QAction>(*popup, "saveDeleteScripts"));
            press(Qt::Key_Escape);
            EXPECT_FALSE(popup->isVisible());
            EXPECT_EQ(page.script(), "x:");
        }
    }
}

} // namespace
} // namespace zov
