#include "platform/language.h"
#include "support/scriptedanswerer.h"
#include "ui/cleanuppage.h"
#include "ui/savedscriptsdialog.h"
#include "ui/savedscriptsmenu.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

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
    auto *menu = child<QMenu>(page, "savedScriptsMenu");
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
    child<QAction>(*child<QMenu>(page, "savedScriptsMenu"), "saveDeleteScripts")->trigger();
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
    EXPECT_EQ(texts(*child<QMenu>(page, "savedScriptsMenu")),
              QStringList({"a:", "Speichern/Löschen", "Abbruch"}));
}

} // namespace
} // namespace zov
