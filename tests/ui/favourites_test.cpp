#include "app/sendto.h"
#include "app/zovini.h"
#include "support/mnemonics.h"
#include "support/recordingprogram.h"
#include "support/scriptedanswerer.h"
#include "ui/browserpanel.h"
#include "ui/directoryselectdialog.h"
#include "ui/pathdialog.h"
#include "ui/sendtodialog.h"
#include "ui/userdefineddialog.h"
#include "ui/windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTest>

#include <functional>
#include <ostream>

// Texts in the failures as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zov {
namespace {

using test::RecordingProgram;

const char *const kDirectoryVanished =
    "Diretory doesn´t exist anymore!\nDirectory will be removed from userdefined "
    "directories!\n\nWould you select a new directory?";
const char *const kProgramVanished = "File doesn´t exist anymore!\nProgram will be removed from "
                                     "external programs!\n\nWould you select a new program?";

// Answers every message box that opens while it lives, in order, with the buttons given (Cancel
// once they are used up), and keeps their texts. A box that a test did not expect is answered
// too, so it fails the test instead of hanging it.
class Boxes {
public:
    explicit Boxes(QList<QMessageBox::StandardButton> answers = {}) : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }
    const QStringList &texts() const { return m_texts; }

private:
    void answer()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible()) {
                continue;
            }
            m_texts << box->text();
            const auto wanted = m_answers.isEmpty() ? QMessageBox::Cancel : m_answers.takeFirst();
            if (QAbstractButton *button = box->button(wanted)) {
                button->click();
            } else {
                box->reject();
            }
        }
    }
    QList<QMessageBox::StandardButton> m_answers;
    QStringList m_texts;
    QTimer m_timer;
};

class FavouritesTest : public MainWindowTest {
protected:
    // ZOV.INI with these lines in its two lists (and the start-up folder when given).
    void writeLists(const QStringList &directoryLines, const QStringList &programLines,
                    const QString &lastDirectory = {})
    {
        QStringList l = ZovIni::defaultLines(Language::English, QSize(1024, 768));
        if (!lastDirectory.isEmpty()) {
            l[12] = "LastDir=" + lastDirectory;
        }
        ASSERT_TRUE(ZovIni(locations().configDir)
                        .writeLines(l.mid(0, 30) + directoryLines +
                                    QStringList{"", "[external programs]"} + programLines +
                                    QStringList{""} + l.mid(33)));
    }
    QStringList iniLines() const { return ZovIni(locations().configDir).readLines(); }
    QString made(const char *name) const
    {
        const QString path = music() + "/" + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    static BrowserPanel &browser(MainWindow &window) { return *window.findChild<BrowserPanel *>(); }
    static QString row(QWidget *dialog, int i)
    {
        return dialog->findChild<QLineEdit *>(QString("userDefinedRow%1").arg(i))->text();
    }
    static void click(QWidget *dialog, const QString &name)
    {
        auto *button = dialog->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }
    // The items of a menu that are shown, by their captions.
    QStringList shownItems(MainWindow &window, const char *itemName)
    {
        QStringList captions;
        for (int i = 1; i <= 6; ++i) {
            const QAction *a = window.findChild<QAction *>(QString("%1%2").arg(itemName).arg(i));
            if (a->isVisible()) {
                captions << QString("%1:%2").arg(i).arg(a->text());
            }
        }
        return captions;
    }
    static void activate(QWidget &window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(FavouritesTest, CancellingTheSelectionOfRowTwoOfThreeWritesF1AndF3)
{
    const QString a = made("a"), b = made("b"), c = made("c");
    writeLists({"F1=" + a, "F2=" + b, "F3=" + c}, {});
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    EXPECT_EQ(shownItems(window, "userDirectoryItem"), (QStringList{"1:" + a, "2:" + b, "3:" + c}));

    QStringList seen;
    whenShown("userDefinedDialog", [&](QWidget *dialog) {
        seen << dialog->windowTitle() << row(dialog, 1) << row(dialog, 2) << row(dialog, 3);
        whenShown("directorySelectDialog", [&](QWidget *select) {
            // It starts at the row's directory.
            seen << select->windowTitle()
                 << static_cast<DirectorySelectDialog *>(select)->directory();
            click(select, "directorySelectCancel");
        });
        click(dialog, "userDefinedSelect2");
        seen << row(dialog, 2);
        click(dialog, "userDefinedOk");
    });
    find<QAction>(window, "userDirectoriesAction")->trigger();
    EXPECT_EQ(seen, (QStringList{"Userdefined directories", a, b, c, "select directory", b, ""}));
    EXPECT_EQ(iniLines().mid(30, 4),
              (QStringList{"F1=" + a, "F3=" + c, "", "[external programs]"}));
    EXPECT_EQ(shownItems(window, "userDirectoryItem"), (QStringList{"1:" + a, "2:" + c}));

    // Next time they fill rows 1 and 2. A directory chosen there and the dialog closed
    // without "&OK" changes nothing.
    seen.clear();
    whenShown("userDefinedDialog", [&](QWidget *dialog) {
        seen << row(dialog, 1) << row(dialog, 2) << row(dialog, 3);
        whenShown("directorySelectDialog", [&](QWidget *select) {
            static_cast<DirectorySelectDialog *>(select)->setDirectory(b);
            click(select, "directorySelectOk");
        });
        click(dialog, "userDefinedSelect3");
        seen << row(dialog, 3);
        static_cast<QDialog *>(dialog)->reject();
    });
    const QStringList before = iniLines();
    find<QAction>(window, "userDirectoriesAction")->trigger();
    EXPECT_EQ(seen, (QStringList{a, c, "", b}));
    EXPECT_EQ(iniLines(), before);
}

TEST_F(FavouritesTest, AltOneGoesToTheDirectoryAndCtrlOneToTheStartFolder)
{
    const QString a = made("a"), start = made("start");
    writeLists({"F1=" + a}, {}, start);
    Zov zov(locations());
    MainWindow &window = zov.window;
    activate(window);
    ASSERT_EQ(browser(window).directory(), start);
    QTest::keyClick(&window, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(browser(window).directory(), a);
    EXPECT_EQ(find<QComboBox>(window, "driveList")->currentData().toString(),
              QStorageInfo(a).rootPath());
    QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(browser(window).directory(), start);
}

TEST_F(FavouritesTest, AVanishedDirectoryIsRemovedWithTheWarning)
{
    const QString a = made("a"), c = made("c");
    const QString gone = music() + "/gone";
    writeLists({"F1=" + a, "F2=" + gone, "F3=" + c}, {});
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    {
        const Boxes boxes({QMessageBox::Cancel});
        find<QAction>(window, "userDirectoryItem2")->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(kDirectoryVanished)});
    }
    EXPECT_EQ(iniLines().mid(30, 3), (QStringList{"F1=" + a, "F3=" + c, ""}));
    EXPECT_EQ(shownItems(window, "userDirectoryItem"), (QStringList{"1:" + a, "2:" + c}));
    EXPECT_EQ(browser(window).directory(), music());

    // "Yes" opens the dialog in directory mode.
    ASSERT_TRUE(QDir(a).removeRecursively());
    QString title;
    whenShown("userDefinedDialog", [&](QWidget *dialog) {
        title = dialog->windowTitle() + ":" + row(dialog, 1);
        static_cast<QDialog *>(dialog)->reject();
    });
    const Boxes boxes({QMessageBox::Yes});
    find<QAction>(window, "userDirectoryItem1")->trigger();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(title, "Userdefined directories:" + c);
}

TEST_F(FavouritesTest, ACaptionOfTwoCharactersOrFewerDoesNothing)
{
    // None of them exists: only the length decides whether the existence test runs.
    writeLists({"F1=/q", "F2=/q1"}, {});
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    const QStringList before = iniLines();
    {
        const Boxes boxes;
        find<QAction>(window, "userDirectoryItem1")->trigger();
        find<QAction>(window, "startFolderItem")->trigger(); // "/": the start-up folder not set
        EXPECT_EQ(boxes.texts(), QStringList());
    }
    EXPECT_EQ(iniLines(), before);
    EXPECT_EQ(browser(window).directory(), music());
    const Boxes boxes;
    find<QAction>(window, "userDirectoryItem2")->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(kDirectoryVanished)});
    EXPECT_FALSE(iniLines().contains("F2=/q1"));
}

TEST_F(FavouritesTest, AProgramChosenWithoutANameGetsItsFileNameAndStartsInItsDirectory)
{
    const QString tools = dir.filePath("tools");
    ASSERT_TRUE(QDir().mkpath(tools));
    const RecordingProgram program = RecordingProgram::make(tools, "rec.sh");
    writeLists({}, {});
    Zov zov(locations(), music());
    MainWindow &window = zov.window;
    EXPECT_FALSE(find<QMenu>(window, "programsMenu")->menuAction()->isVisible());
    // What the path dialog makes of a file chosen while the name field holds its placeholder;
    // then "&Reset".
    QStringList given;
    QStringList entries{"rec.sh=" + program.path, ""};
    window.setProgramChooser([&](const QString &entry, QWidget *) {
        given << entry;
        return entries.takeFirst();
    });
    QStringList seen;
    const auto selectFirstAndOk = [&](QWidget *dialog) {
        seen << dialog->windowTitle();
        click(dialog, "userDefinedSelect1");
        seen << row(dialog, 1);
        click(dialog, "userDefinedOk");
    };
    whenShown("userDefinedDialog", selectFirstAndOk);
    find<QAction>(window, "externalProgramsAction")->trigger();
    EXPECT_EQ(seen, (QStringList{"External programs", "rec.sh=" + program.path}));
    EXPECT_EQ(given, QStringList{"=/"});
    EXPECT_EQ(iniLines().mid(30, 4),
              (QStringList{"", "[external programs]", "rec.sh=" + program.path, ""}));
    EXPECT_TRUE(find<QMenu>(window, "programsMenu")->menuAction()->isVisible());
    EXPECT_EQ(shownItems(window, "programItem"), QStringList{"1:rec.sh"});

    const QString here = QDir::currentPath();
    find<QAction>(window, "programItem1")->trigger();
    EXPECT_EQ(QDir::currentPath(), here);
    const std::optional<QStringList> record = program.waitForRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, QStringList{QFileInfo(tools).canonicalFilePath()});

    // "&Reset" (or closing the path dialog) empties the row.
    seen.clear();
    whenShown("userDefinedDialog", selectFirstAndOk);
    find<QAction>(window, "externalProgramsAction")->trigger();
    EXPECT_EQ(given.last(), "rec.sh=" + program.path);
    EXPECT_EQ(seen.last(), "");
    EXPECT_FALSE(iniLines().contains("rec.sh=" + program.path));
    EXPECT_FALSE(find<QMenu>(window, "programsMenu")->menuAction()->isVisible());
}

TEST_F(FavouritesTest, AProgramThatCannotBeStartedIsTold)
{
    const QString notExecutable = test::writeFile(dir.filePath("notes.txt"), "text\n");
    writeLists({}, {"Notes=" + notExecutable});
    Zov zov(locations(), music());
    const Boxes boxes;
    find<QAction>(zov.window, "programItem1")->trigger();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("The program could not be started.\n\n"))
        << boxes.texts()[0].toStdString();
    EXPECT_TRUE(iniLines().contains("Notes=" + notExecutable)) << "it exists: it stays";
}

TEST_F(FavouritesTest, TheCaptionsAndWarningsInBothLanguages)
{
    struct Case {
        Language language;
        QStringList titles;  // the dialog in both modes, the directory selection
        QStringList buttons; // "Select", "&OK", the selection's OK and Cancel
        QString programVanished;
    };
    const Case cases[] = {
        {Language::English,
         {"Userdefined directories", "External programs", "select directory"},
         {"Select", "&OK", "OK", "Cancel"},
         QString::fromUtf8(kProgramVanished)},
        {Language::German,
         {"Benutzerdefinierte Verzeichnisse", "Externe Programme", "Verzeichniswahl"},
         {"Wähle", "&OK", "OK", "Abbruch"},
         "Datei existiert nicht mehr!\nDas Programm wird aus der Liste der externen Programme "
         "entfernt.\n\nMöchten Sie ein neues Programm wählen?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language == Language::German ? "german" : "english");
        writeLists({}, {"Gone=" + dir.filePath("gone/tool")});
        Zov zov(locations(), music());
        MainWindow &window = zov.window;
        window.setLanguage(c.language);
        QStringList titles, buttons;
        QString started;
        whenShown("userDefinedDialog", [&](QWidget *dialog) {
            titles << dialog->windowTitle();
            buttons << dialog->findChild<QPushButton *>("userDefinedSelect1")->text()
                    << dialog->findChild<QPushButton *>("userDefinedOk")->text();
            whenShown("directorySelectDialog", [&](QWidget *select) {
                titles << select->windowTitle();
                // An empty row starts at the directory the window shows.
                started = static_cast<DirectorySelectDialog *>(select)->directory();
                buttons << select->findChild<QPushButton *>("directorySelectOk")->text()
                        << select->findChild<QPushButton *>("directorySelectCancel")->text();
                click(select, "directorySelectCancel");
            });
            click(dialog, "userDefinedSelect1");
            static_cast<QDialog *>(dialog)->reject();
        });
        find<QAction>(window, "userDirectoriesAction")->trigger();
        EXPECT_EQ(titles, (QStringList{c.titles[0], c.titles[2]}));
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(started, music());

        // A program that is gone: the warning, and "Yes" opens the dialog in program mode.
        EXPECT_EQ(shownItems(window, "programItem"), QStringList{"1:Gone"});
        titles.clear();
        whenShown("userDefinedDialog", [&](QWidget *dialog) {
            titles << dialog->windowTitle();
            static_cast<QDialog *>(dialog)->reject();
        });
        const Boxes boxes({QMessageBox::Yes});
        find<QAction>(window, "programItem1")->trigger();
        EXPECT_EQ(boxes.texts(), QStringList{c.programVanished});
        EXPECT_EQ(titles, QStringList{c.titles[1]});
        EXPECT_EQ(shownItems(window, "programItem"), QStringList());
        window.setLanguage(Language::English);
    }
}

// Every Alt letter of the dialogs of the user directories, the external programs and send-to
// belongs to one control, in both languages and in each state that shows other controls.
TEST_F(FavouritesTest, EveryAltLetterOfTheirDialogsBelongsToOneControl)
{
    writeLists({}, {});
    ASSERT_TRUE(QDir().mkpath(locations().workDir));
    test::writeFile(music() + "/a.mp3", song("A"));
    QString error;
    ASSERT_TRUE(writeSendToList(locations().workDir, {music() + "/a.mp3"}, &error));
    const QString config = locations().configDir;
    for (const Language language : {Language::English, Language::German}) {
        SCOPED_TRACE(language == Language::German ? "german" : "english");
        setLanguage(language);
        test::ScriptedAnswerer answers;
        UserDefinedDialog userDefined(config, answers);
        DirectorySelectDialog select(music());
        PathDialog player(PathDialog::Mode::Player, ".", true, config, answers);
        PathDialog program(PathDialog::Mode::Program, "=" + music(), true, config, answers);
        SendToDialog sendTo(locations().workDir, answers);
        struct State {
            const char *what;
            QWidget *dialog;
            std::function<void()> enter; // brings the dialog into the state
        };
        const auto clickIn = [](QWidget *dialog, const char *name) {
            return [dialog, name] {
                auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
                ASSERT_NE(button, nullptr) << name;
                button->click();
            };
        };
        const State states[] = {
            {"user-defined", &userDefined, {}},
            {"directory selection", &select, {}},
            {"player path", &player, {}},
            {"program path", &program, {}},
            {"send-to", &sendTo, {}},
            {"send-to, delete", &sendTo, clickIn(&sendTo, "sendToDelete")},
            {"send-to, browsing", &sendTo, clickIn(&sendTo, "sendToBrowse")},
        };
        qsizetype seen = 0;
        for (const State &state : states) {
            SCOPED_TRACE(state.what);
            if (state.enter) {
                state.enter();
            }
            seen += test::mnemonicOwners(*state.dialog).size();
            EXPECT_EQ(test::clashingMnemonics(*state.dialog), QStringList());
        }
        EXPECT_GT(seen, 0) << "the dialogs have letters to look at";
    }
    setLanguage(Language::English);
}

} // namespace
} // namespace zov
