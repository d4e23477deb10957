// The path dialog in its two modes, driven through its object names.
#include "app/zovini.h"
#include "platform/language.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "ui/pathdialog.h"
#include "ui/windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace zov {
namespace {

class PathDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(Language::English);
        bin = dir.filePath("bin");
        QDir().mkpath(bin + "/sub");
        for (const char *name : {"b-player", "a-player"}) {
            makeExecutable(bin + "/" + name);
        }
        test::writeFile(bin + "/notes.txt", "not a program");
        ASSERT_TRUE(ini().create(Language::English, QSize(1024, 768)));
        ASSERT_TRUE(ini().replaceLines({{12, "WinAmp=" + bin + "/b-player"}}));
    }
    void TearDown() override { setLanguage(Language::English); }
    static void makeExecutable(const QString &path)
    {
        test::writeFile(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ZovIni ini() const { return ZovIni(dir.filePath("config")); }
    std::unique_ptr<PathDialog> dialog(PathDialog::Mode mode, const QString &entry,
                                       bool valid = true)
    {
        return std::make_unique<PathDialog>(mode, entry, valid, dir.filePath("config"), answers);
    }
    template <typename T> static T *in(QWidget *w, const char *name)
    {
        T *child = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static QStringList texts(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) {
            out << list->item(i)->text();
        }
        return out;
    }
    static QString selected(QListWidget *list)
    {
        const QList<QListWidgetItem *> items = list->selectedItems();
        return items.isEmpty() ? QString() : items.first()->text();
    }
    static void activate(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        emit list->itemActivated(found.first());
    }
    static void choose(QListWidget *list, const QString &text)
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    }

    QTemporaryDir dir;
    QString bin;
    test::ScriptedAnswerer answers;
};

TEST_F(PathDialogTest, PlayerModeOpensAtAValidStoredPathAndSavesTheChosenProgram)
{
    auto d = dialog(PathDialog::Mode::Player, bin + "/b-player");
    d->show();
    EXPECT_EQ(d->windowTitle(), "   select WINAMP path");
    EXPECT_EQ(in<QLabel>(d.get(), "pathDirectory")->text(), bin);
    auto *files = in<QListWidget>(d.get(), "pathFiles");
    EXPECT_EQ(texts(files), (QStringList{"a-player", "b-player"})) << "executable files only";
    EXPECT_EQ(selected(files), "b-player");
    EXPECT_TRUE(in<QLineEdit>(d.get(), "pathName")->isHidden());
    auto *save = in<QPushButton>(d.get(), "pathSave");
    EXPECT_EQ(save->text(), "SAVE");
    ASSERT_TRUE(save->isEnabled());
    choose(files, "a-player");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(d->entry(), bin + "/a-player");
    EXPECT_EQ(ini().readLines().value(11), "WinAmp=" + bin + "/a-player");
    EXPECT_EQ(ini().readLines().size(), ZovIni::defaultLines(Language::English, {1024, 768}).size())
        << "no line dropped";
}

TEST_F(PathDialogTest, PlayerModeOpensAtTheRootWithoutAValidPathAndWaitsForAChosenProgram)
{
    struct Case {
        const char *what;
        QString entry;
        bool valid;
    };
    for (const Case &c :
         {Case{"no player", ".", true}, Case{"path not valid", bin + "/b-player", false}}) {
        SCOPED_TRACE(c.what);
        auto d = dialog(PathDialog::Mode::Player, c.entry, c.valid);
        EXPECT_EQ(in<QLabel>(d.get(), "pathDirectory")->text(), "/");
        auto *directories = in<QListWidget>(d.get(), "pathDirectories");
        EXPECT_FALSE(texts(directories).contains("..")) << "the root has no parent";
        // Down to bin, level by level, then into sub and back.
        for (const QString &level : bin.split('/', Qt::SkipEmptyParts)) {
            activate(directories, level);
        }
        EXPECT_EQ(in<QLabel>(d.get(), "pathDirectory")->text(), bin);
        auto *files = in<QListWidget>(d.get(), "pathFiles");
        auto *save = in<QPushButton>(d.get(), "pathSave");
        EXPECT_EQ(selected(files), "") << "no program the user did not choose";
        EXPECT_FALSE(save->isEnabled());
        d->show();
        choose(files, "b-player");
        EXPECT_EQ(selected(files), "b-player");
        EXPECT_TRUE(save->isEnabled());
        activate(directories, "sub");
        EXPECT_FALSE(save->isEnabled()) << "no program in sub";
        activate(directories, "..");
        EXPECT_EQ(in<QLabel>(d.get(), "pathDirectory")->text(), bin);
        EXPECT_EQ(selected(files), "") << "the choice does not outlive its directory";
        EXPECT_FALSE(save->isEnabled());
        d->hide();
    }
}

// Return in the directory list opens the directory the typed letters found, as often as the
// user goes down, and never takes the stored or any other program for the dialog's answer.
TEST_F(PathDialogTest, ReturnInTheDirectoryListOpensTheDirectoryAndNeverSaves)
{
    QDir().mkpath(bin + "/sub/tools");
    makeExecutable(bin + "/sub/tools/411toppm");
    makeExecutable(bin + "/sub/zz-first");
    const QStringList before = ini().readLines();
    for (const PathDialog::Mode mode : {PathDialog::Mode::Player, PathDialog::Mode::Program}) {
        SCOPED_TRACE(mode == PathDialog::Mode::Player ? "player" : "program");
        const QString entry =
            mode == PathDialog::Mode::Player ? bin + "/b-player" : "b-player=" + bin + "/b-player";
        auto d = dialog(mode, entry);
        d->show();
        auto *directories = in<QListWidget>(d.get(), "pathDirectories");
        auto *files = in<QListWidget>(d.get(), "pathFiles");
        auto *save = in<QPushButton>(d.get(), "pathSave");
        ASSERT_EQ(selected(files), "b-player") << "the stored program is chosen at opening";
        ASSERT_TRUE(save->isEnabled());
        directories->setFocus();
        struct Step {
            Qt::Key letter;
            QString shown;
        };
        for (const Step &step :
             {Step{Qt::Key_S, bin + "/sub"}, Step{Qt::Key_T, bin + "/sub/tools"}}) {
            QTest::keyClick(directories, step.letter);
            QTest::keyClick(directories, Qt::Key_Return);
            ASSERT_TRUE(d->isVisible()) << step.shown.toStdString();
            EXPECT_EQ(in<QLabel>(d.get(), "pathDirectory")->text(), step.shown);
            EXPECT_EQ(selected(files), "");
            EXPECT_FALSE(save->isEnabled());
        }
        EXPECT_EQ(texts(files), QStringList{"411toppm"});
        // With no directory current, Return does nothing either.
        directories->setCurrentItem(nullptr);
        QTest::keyClick(directories, Qt::Key_Enter);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->entry(), QString());
        EXPECT_EQ(ini().readLines(), before) << "nothing written";
    }
}

TEST_F(PathDialogTest, ResetClosesWithoutWriting)
{
    auto d = dialog(PathDialog::Mode::Player, bin + "/b-player");
    const QStringList before = ini().readLines();
    whenShown("pathDialog", [](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>("pathReset"), Qt::LeftButton);
    });
    EXPECT_EQ(d->run(), PathDialog::Result::Reset);
    EXPECT_EQ(d->entry(), QString());
    EXPECT_EQ(ini().readLines(), before);
}

TEST_F(PathDialogTest, ProgramModeNamesTheEntryAfterTheFileUnlessANameIsGiven)
{
    auto d = dialog(PathDialog::Mode::Program, "=" + bin);
    EXPECT_EQ(d->windowTitle(), "   select executable file");
    auto *name = in<QLineEdit>(d.get(), "pathName");
    auto *save = in<QPushButton>(d.get(), "pathSave");
    EXPECT_EQ(name->text(), "Define name!");
    EXPECT_EQ(name->maxLength(), 30);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(save->text(), "&Save");
    d->show();
    choose(in<QListWidget>(d.get(), "pathFiles"), "b-player");
    EXPECT_EQ(name->text(), "b-player");
    ASSERT_TRUE(save->isEnabled());

    // No name: told, and the dialog stays.
    name->clear();
    answers.expect(BoxKind::Information, "Define name for external program!", Button::Yes);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(name->text(), "Define name!");

    name->clear();
    QTest::keyClicks(name, "My=Tool");
    EXPECT_EQ(name->text(), "MyTool") << "a name holds no '='";
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->entry(), "MyTool=" + bin + "/b-player");
    EXPECT_EQ(ini().readLines().value(11), "WinAmp=" + bin + "/b-player") << "nothing written";
}

// The name follows the file chosen until the user types a name of their own; a name that is its
// entry's own file name was taken from it and follows too.
TEST_F(PathDialogTest, ProgramModeNameFollowsTheChosenFileUntilTheUserTypesOne)
{
    struct Case {
        const char *what;
        QString entry;
        QString typed; // typed into the name field after the first choice
        QString named; // after the last choice
    };
    const Case cases[] = {
        {"placeholder, no name typed", "=" + bin, "", "a-player"},
        {"placeholder, a name typed", "=" + bin, "Mine", "Mine"},
        {"the entry's file name", "b-player=" + bin + "/b-player", "", "a-player"},
        {"a name of the user's", "Spieler=" + bin + "/b-player", "", "Spieler"},
        {"the entry's name, then typed", "b-player=" + bin + "/b-player", "Mine", "Mine"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = dialog(PathDialog::Mode::Program, c.entry);
        d->show();
        auto *files = in<QListWidget>(d.get(), "pathFiles");
        auto *name = in<QLineEdit>(d.get(), "pathName");
        choose(files, "b-player");
        if (!c.typed.isEmpty()) {
            name->selectAll();
            QTest::keyClicks(name, c.typed);
        }
        choose(files, "a-player");
        // Through another directory and back: the name follows there as well.
        activate(in<QListWidget>(d.get(), "pathDirectories"), "sub");
        activate(in<QListWidget>(d.get(), "pathDirectories"), "..");
        choose(files, "a-player");
        EXPECT_EQ(name->text(), c.named);
        QTest::mouseClick(in<QPushButton>(d.get(), "pathSave"), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->entry(), c.named + "=" + bin + "/a-player");
    }
}

TEST_F(PathDialogTest, ProgramModeOpensAtTheEntrysFileInGerman)
{
    setLanguage(Language::German);
    auto d = dialog(PathDialog::Mode::Program, "Spieler=" + bin + "/a-player");
    EXPECT_EQ(in<QLineEdit>(d.get(), "pathName")->text(), "Spieler");
    EXPECT_EQ(selected(in<QListWidget>(d.get(), "pathFiles")), "a-player");
    EXPECT_EQ(in<QPushButton>(d.get(), "pathSave")->text(), "&Speichern");
    EXPECT_EQ(in<QPushButton>(d.get(), "pathReset")->text(), QString::fromUtf8("&Zurücksetzen"));
    EXPECT_EQ(PathDialog::namePlaceholder(), "Name eingeben!");
    EXPECT_EQ(d->windowTitle(), "   select executable file");
    auto empty = dialog(PathDialog::Mode::Program, "=" + bin);
    EXPECT_EQ(in<QLineEdit>(empty.get(), "pathName")->text(), "Name eingeben!");
    EXPECT_EQ(in<QPushButton>(dialog(PathDialog::Mode::Player, ".").get(), "pathSave")->text(),
              "SPEICHERN");
}

} // namespace
} // namespace zov
