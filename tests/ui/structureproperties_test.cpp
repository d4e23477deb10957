#include "app/zovini.h"
#include "platform/fileops.h"
#include "platform/language.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "ui/helpwindow.h"
#include "ui/structurepropertiesdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>

// Readable QStrings in the failure messages.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace zov {
namespace {

using test::readFile;
using test::ScriptedAnswerer;

const QString kRefused = "Error in directoryname.\n\nPlease re-enter directory.";
const QString kHeader = "[directory structure]";

// The check boxes in the order of their lines in the file (lines 6 to 15 of the section).
const char *const kSwitches[] = {"useful1", "useful2", "useful3", "useful4", "show1",
                                 "show2",   "show3",   "search1", "search2", "search3"};
const char *const kCreateItems[] = {"createArtist", "createAlbum", "createArtistAlbum"};

template <typename T> T *child(const QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(const QWidget &dialog, const char *name)
{
    if (auto *button = child<QAbstractButton>(dialog, name)) {
        // A radio button or a check box reacts on its indicator and text, not its whole width.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
}

// The check boxes as "1" and "0", in the order of kSwitches.
QString switchesOf(const QWidget &dialog)
{
    QString states;
    for (const char *name : kSwitches) {
        states += child<QCheckBox>(dialog, name)->isChecked() ? '1' : '0';
    }
    return states;
}

QStringList entriesOf(const QComboBox *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries << list->itemText(i);
    }
    return entries;
}

void type(QWidget *field, const QString &text)
{
    field->setFocus();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(field)) {
        spin->selectAll();
    } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->selectAll();
    } else if (auto *list = qobject_cast<QComboBox *>(field)) {
        list->lineEdit()->selectAll();
    }
    QTest::keyClicks(field, text);
}

bool hasFocus(const QWidget *w)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

class StructureDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setLanguage(Language::English);
        ASSERT_TRUE(ini.create(Language::English, kNominalScreen));
        // Lines of other writers, to be kept by the save.
        ASSERT_TRUE(ini.replaceLines({{13, "LastDir=/music/new"}, {27, "Character=abcdefghi"}}));
    }
    void TearDown() override { setLanguage(Language::English); }

    // The file's lines up to and including "[directory structure]".
    QStringList head() const
    {
        const QStringList lines = ini.readLines();
        return lines.mid(0, lines.indexOf(kHeader) + 1);
    }
    // Replaces everything after "[directory structure]" with `section`.
    void writeSection(const QStringList &section) const
    {
        ASSERT_TRUE(ini.writeLines(head() + section));
    }

    // Runs the dialog; `act` works on it once it shows and is active. A dialog that `act`
    // leaves open is cancelled.
    bool run(StructureDialogMode mode, const std::function<void()> &act)
    {
        QTimer::singleShot(0, &dialog, [this, &act] {
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            act();
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        return dialog.run(mode);
    }

    QTemporaryDir dir;
    ZovIni ini{dir.path()};
    ScriptedAnswerer answerer; // every box must be expected
    StructurePropertiesDialog dialog{dir.path(), answerer};
};

// A section as the file holds it (its lines separated by "|") and what the dialog shows of it.
struct ShownCase {
    const char *section;
    const char *createItem;
    const char *various;
    int artistRepeatings, variousRepeatings, megabytes, minutes;
    const char *switches; // in the order of kSwitches
    QStringList entries;
};

const ShownCase kShownCases[] = {
    {"CreateDir=album|VariousDir=Sammlung|ArtistRepeatings=12|VariousRepeatings=3|CDR=700|"
     "useful1=false|useful2=true|useful3=false|useful4=true|show1=false|show2=true|show3=false|"
     "search1=true|search2=false|search3=true|[exclude album-names]|Live|Best of|Live|[END]",
     "createAlbum",
     "Sammlung",
     12,
     3,
     700,
     79,
     "0101010101",
     {"Best of", "Live"}},
    {"CreateDir=artist|VariousDir=Diverse|ArtistRepeatings=99|VariousRepeatings=1|CDR=44|"
     "useful1=true|useful2=false|useful3=true|useful4=false|show1=true|show2=false|show3=true|"
     "search1=false|search2=true|search3=false|[exclude album-names]|[END]",
     "createArtist",
     "Diverse",
     99,
     1,
     44,
     5,
     "1010101010",
     {}},
    // Only "true" is on; a section cut short reads the defaults for the rest.
    {"CreateDir=artist&album|VariousDir=V|ArtistRepeatings=7|VariousRepeatings=2|CDR=790|"
     "useful1=TRUE|useful2=true ",
     "createArtistAlbum",
     "V",
     7,
     2,
     790,
     90,
     "0010111111",
     {}},
};

void expectShown(const QWidget &dialog, const ShownCase &c)
{
    for (const char *item : kCreateItems) {
        EXPECT_EQ(child<QRadioButton>(dialog, item)->isChecked(), QString(item) == c.createItem)
            << item;
    }
    EXPECT_EQ(child<QLineEdit>(dialog, "variousName")->text(), c.various);
    EXPECT_EQ(child<QSpinBox>(dialog, "artistRepeatings")->value(), c.artistRepeatings);
    EXPECT_EQ(child<QSpinBox>(dialog, "variousRepeatings")->value(), c.variousRepeatings);
    EXPECT_EQ(child<QSpinBox>(dialog, "cdrMegabytes")->value(), c.megabytes);
    EXPECT_EQ(child<QSpinBox>(dialog, "cdrMinutes")->value(), c.minutes);
    EXPECT_EQ(switchesOf(dialog), c.switches);
    auto *list = child<QComboBox>(dialog, "excludedList");
    EXPECT_EQ(entriesOf(list), c.entries);
    EXPECT_EQ(list->currentText(), c.entries.value(0));
}

TEST_F(StructureDialog, EachRunShowsWhatTheFileHoldsThen)
{
    for (const ShownCase &c : kShownCases) {
        SCOPED_TRACE(c.various);
        writeSection(QString(c.section).split('|'));
        EXPECT_FALSE(run(StructureDialogMode::Other, [&] {
            expectShown(dialog, c);
            // Changes left behind by a cancelled run do not reach the next one.
            type(child<QLineEdit>(dialog, "variousName"), "Changed");
            type(child<QComboBox>(dialog, "excludedList"), "Changed");
            click(dialog, "addExcluded");
            click(dialog, "useful1");
            click(dialog, "createAlbum");
            click(dialog, "cancelButton");
        }));
    }
    // Every field without a text of its own has a name for assistive technology.
    for (const char *name : {"variousName", "artistRepeatings", "variousRepeatings", "cdrMinutes",
                             "cdrMegabytes", "excludedList"}) {
        EXPECT_FALSE(child<QWidget>(dialog, name)->accessibleName().isEmpty()) << name;
    }
}

TEST_F(StructureDialog, TheSaveButtonNamesWhatFollowsInBothLanguages)
{
    const struct {
        Language language;
        StructureDialogMode mode;
        const char *caption;
    } cases[] = {
        {Language::English, StructureDialogMode::DirectoryPopup,
         "&Save && create directorystructure"},
        {Language::English, StructureDialogMode::RenameRun,
         "&Save, create directorystructure && rename files"},
        {Language::English, StructureDialogMode::Other, "&Save"},
        {Language::German, StructureDialogMode::DirectoryPopup,
         "&Speichern && Verzeichnisstruktur erstellen"},
        {Language::German, StructureDialogMode::RenameRun,
         "&Speichern, Verzeichnisstruktur erstellen && Dateien umbenennen"},
        {Language::German, StructureDialogMode::Other, "&Speichern"},
    };
    for (const auto &c : cases) {
        setLanguage(c.language);
        EXPECT_FALSE(run(c.mode, [&] {
            EXPECT_EQ(child<QPushButton>(dialog, "saveButton")->text(), c.caption);
            const bool german = c.language == Language::German;
            EXPECT_EQ(dialog.windowTitle(), german ? "Einstellungen der Verzeichnisstruktur"
                                                   : "Directory structure properties");
            EXPECT_EQ(child<QPushButton>(dialog, "cancelButton")->text(),
                      german ? "Abbruch" : "Cancel");
            EXPECT_EQ(child<QCheckBox>(dialog, "search3")->text(), german ? "Diverse" : "Various");
        }));
    }
    // The language switched while the dialog stays: its texts follow.
    setLanguage(Language::English);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(dialog.windowTitle(), "Directory structure properties");
    EXPECT_EQ(child<QPushButton>(dialog, "saveButton")->text(), "&Save");
}

TEST_F(StructureDialog, AddKeepsOneOfEachTextAndDeleteRemovesIt)
{
    writeSection({"CreateDir=artist&album", "VariousDir=Various", "ArtistRepeatings=8",
                  "VariousRepeatings=4", "CDR=650", "useful1=true", "useful2=true", "useful3=true",
                  "useful4=false", "show1=true", "show2=true", "show3=true", "search1=true",
                  "search2=true", "search3=true", "[exclude album-names]", "Best", "[END]"});
    const struct {
        const char *text;
        const char *button;
        QStringList entries;
        const char *shown;
    } steps[] = {
        {"AB", "addExcluded", {"AB", "Best"}, "AB"},
        {"AB", "addExcluded", {"AB", "Best"}, "AB"},       // already there
        {"ab", "addExcluded", {"AB", "Best", "ab"}, "ab"}, // letter case counts
        {"Live   ", "addExcluded", {"AB", "Best", "Live", "ab"}, "Live"},
        {"   ", "addExcluded", {"AB", "Best", "Live", "ab"}, ""},
        {"AB", "deleteExcluded", {"Best", "Live", "ab"}, "Best"},
        {"Best ", "deleteExcluded", {"Best", "Live", "ab"}, "Best"}, // no entry is "Best "
        {"Best", "deleteExcluded", {"Live", "ab"}, "Live"},
    };
    EXPECT_TRUE(run(StructureDialogMode::Other, [&] {
        auto *list = child<QComboBox>(dialog, "excludedList");
        for (const auto &s : steps) {
            SCOPED_TRACE(std::string(s.button) + " '" + s.text + "'");
            type(list, s.text);
            click(dialog, s.button);
            EXPECT_EQ(entriesOf(list), s.entries);
            EXPECT_EQ(list->currentText(), s.shown);
            EXPECT_TRUE(hasFocus(list));
        }
        click(dialog, "saveButton");
    }));
    const QStringList lines = ini.readLines();
    EXPECT_EQ(lines.mid(lines.indexOf("[exclude album-names]")),
              (QStringList{"[exclude album-names]", "Live", "ab", "[END]"}));
}

TEST_F(StructureDialog, TheCdrFieldsFollowEachOtherWhileTypedIn)
{
    const struct {
        const char *field;
        const char *typed;
        int minutes, megabytes;
    } cases[] = {
        {"cdrMegabytes", "700", 79, 700}, // 79 minutes would be 694 MB: nothing bounces back
        {"cdrMinutes", "80", 80, 703},    {"cdrMinutes", "74", 74, 650},
        {"cdrMegabytes", "650", 74, 650}, {"cdrMinutes", "95", 90, 790}, // held to 90
        {"cdrMegabytes", "999", 90, 790},                                // held to 790
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        EXPECT_TRUE(run(StructureDialogMode::Other, [&] {
            auto *minutes = child<QSpinBox>(dialog, "cdrMinutes");
            auto *megabytes = child<QSpinBox>(dialog, "cdrMegabytes");
            type(child<QWidget>(dialog, c.field), c.typed);
            EXPECT_EQ(minutes->value(), c.minutes);
            EXPECT_EQ(megabytes->value(), c.megabytes);
            EXPECT_EQ(minutes->text(), QString::number(c.minutes));
            click(dialog, "saveButton");
        }));
        EXPECT_EQ(ini.readLines().at(head().size() + 4), QString("CDR=%1").arg(c.megabytes));
    }
    // A field set while it does not have the focus leaves the other one alone.
    EXPECT_FALSE(run(StructureDialogMode::Other, [&] {
        child<QLineEdit>(dialog, "variousName")->setFocus();
        child<QSpinBox>(dialog, "cdrMegabytes")->setValue(100);
        EXPECT_EQ(child<QSpinBox>(dialog, "cdrMinutes")->value(), 90);
    }));
}

TEST_F(StructureDialog, TheRepeatingsTakeOnlyTheirArrows)
{
    EXPECT_FALSE(run(StructureDialogMode::Other, [&] {
        auto *artist = child<QSpinBox>(dialog, "artistRepeatings");
        EXPECT_EQ(artist->minimum(), 1);
        EXPECT_EQ(artist->maximum(), 99);
        type(artist, "5");
        EXPECT_EQ(artist->value(), 8);
        QTest::keyClick(artist, Qt::Key_Up);
        EXPECT_EQ(artist->value(), 9);
        auto *various = child<QSpinBox>(dialog, "variousRepeatings");
        type(various, "33");
        EXPECT_EQ(various->value(), 4);
        QTest::keyClick(various, Qt::Key_Down);
        EXPECT_EQ(various->value(), 3);
    }));
}

TEST_F(StructureDialog, AVariousNameNoDirectoryCanHaveIsRefusedAndReset)
{
    const struct {
        Language language;
        const char *name;
        const char *reset;
    } cases[] = {
        {Language::English, "Var/", "Various"},  {Language::English, "Var\\", "Various"},
        {Language::English, "\\Var", "Various"}, {Language::English, "", "Various"},
        {Language::English, "..", "Various"},    {Language::German, "Var/", "Diverse"},
    };
    const QByteArray before = readFile(ini.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setLanguage(c.language);
        const QString message = StructurePropertiesDialog::nameRefusedMessage();
        EXPECT_EQ(message, c.language == Language::English
                               ? kRefused
                               : "Fehler im eingegebenen Verzeichnisnamen.\n\nGeben Sie ihn "
                                 "bitte neu ein.");
        ScriptedAnswerer boxes;
        boxes.expect(BoxKind::Error, message);
        StructurePropertiesDialog refusing(dir.path(), boxes);
        QTimer::singleShot(0, &refusing, [&] {
            refusing.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&refusing));
            auto *name = child<QLineEdit>(refusing, "variousName");
            name->clear();
            type(name, c.name);
            click(refusing, "saveButton");
            EXPECT_EQ(boxes.shown(), QStringList{message});
            EXPECT_TRUE(refusing.isVisible());
            EXPECT_EQ(name->text(), c.reset);
            EXPECT_TRUE(hasFocus(name));
            click(refusing, "cancelButton");
        });
        EXPECT_FALSE(refusing.run(StructureDialogMode::RenameRun));
        EXPECT_EQ(readFile(ini.path()), before);
    }
    EXPECT_TRUE(QDir(QDir::currentPath()).entryList({"~*"}, QDir::AllEntries).isEmpty());
}

TEST_F(StructureDialog, CancelAfterChangesLeavesTheFileAsItWas)
{
    const QByteArray before = readFile(ini.path());
    EXPECT_FALSE(run(StructureDialogMode::DirectoryPopup, [&] {
        click(dialog, "createAlbum");
        type(child<QLineEdit>(dialog, "variousName"), "Sammler");
        QTest::keyClick(child<QSpinBox>(dialog, "artistRepeatings"), Qt::Key_Up);
        type(child<QSpinBox>(dialog, "cdrMegabytes"), "700");
        for (const char *name : kSwitches) {
            click(dialog, name);
        }
        type(child<QComboBox>(dialog, "excludedList"), "Live");
        click(dialog, "addExcluded");
        EXPECT_EQ(switchesOf(dialog), "0001000000"); // the changes are there
        click(dialog, "cancelButton");
    }));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(readFile(ini.path()), before);
}

TEST_F(StructureDialog, SaveRewritesEverythingAfterTheHeader)
{
    // An old section, cut short and with a stray line in it.
    writeSection({"CreateDir=album", "VariousDir=Old", "stray line"});
    const QStringList kept = head();
    EXPECT_TRUE(run(StructureDialogMode::RenameRun, [&] {
        EXPECT_TRUE(child<QRadioButton>(dialog, "createAlbum")->isChecked());
        EXPECT_EQ(child<QLineEdit>(dialog, "variousName")->text(), "Old");
        click(dialog, "createArtist");
        type(child<QLineEdit>(dialog, "variousName"), "Sammler");
        QTest::keyClick(child<QSpinBox>(dialog, "artistRepeatings"), Qt::Key_Down);
        QTest::keyClick(child<QSpinBox>(dialog, "variousRepeatings"), Qt::Key_Up);
        type(child<QSpinBox>(dialog, "cdrMinutes"), "80");
        for (const char *name : {"useful2", "useful4", "show3", "search1"}) {
            click(dialog, name);
        }
        for (const char *text : {"Live", "Best of"}) {
            type(child<QComboBox>(dialog, "excludedList"), text);
            click(dialog, "addExcluded");
        }
        click(dialog, "saveButton");
    }));
    const QStringList expected = kept + QStringList{"CreateDir=artist",
                                                    "VariousDir=Sammler",
                                                    "ArtistRepeatings=7",
                                                    "VariousRepeatings=5",
                                                    "CDR=703",
                                                    "useful1=true",
                                                    "useful2=false",
                                                    "useful3=true",
                                                    "useful4=true",
                                                    "show1=true",
                                                    "show2=true",
                                                    "show3=false",
                                                    "search1=false",
                                                    "search2=true",
                                                    "search3=true",
                                                    "[exclude album-names]",
                                                    "Best of",
                                                    "Live",
                                                    "[END]"};
    EXPECT_EQ(ini.readLines(), expected);
    // The settings reader finds them where the dialog put them.
    const std::optional<IniValues> values = ini.load(Language::English, kNominalScreen, answerer);
    ASSERT_TRUE(values);
    const StructureSettings read =
        StructureSettings::fromValues(values->structure, values->excludedAlbums);
    EXPECT_EQ(read.sectionLines(), expected.mid(kept.size(), StructureSettings::kLines));
    EXPECT_EQ(read.excludedAlbums, (QStringList{"Best of", "Live"}));
}

TEST_F(StructureDialog, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    const QByteArray before = readFile(ini.path());
    answerer.expect(BoxKind::Error, "The settings could not be saved in ZOV.INI.");
    EXPECT_FALSE(run(StructureDialogMode::Other, [&] {
        const ScopedFaultInjector full([this](const FileCall &call) {
            return call.step == FileStep::Write && call.path == ini.path() ? ENOSPC : 0;
        });
        type(child<QLineEdit>(dialog, "variousName"), "Sammler");
        click(dialog, "saveButton");
        EXPECT_EQ(answerer.shown().size(), 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(child<QLineEdit>(dialog, "variousName")->text(), "Sammler");
    }));
    EXPECT_EQ(readFile(ini.path()), before);
}

TEST_F(StructureDialog, AFileThatCannotBeReadIsReportedAndNothingShows)
{
    // A directory in the place of ZOV.INI: it is there but cannot be read as a file.
    ASSERT_TRUE(QFile::remove(ini.path()));
    ASSERT_TRUE(QDir().mkpath(ini.path()));
    answerer.expect(BoxKind::Error, "ZOV.INI could not be read.");
    QTimer::singleShot(0, &dialog, &QDialog::reject); // the dialog must not wait for this
    EXPECT_FALSE(dialog.run(StructureDialogMode::RenameRun));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(answerer.shown().size(), 1);
    EXPECT_TRUE(QFileInfo(ini.path()).isDir());
}

TEST_F(StructureDialog, HelpAndF1OpenTheirTopics)
{
    EXPECT_FALSE(run(StructureDialogMode::Other, [&] {
        const auto shown = [] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "helpWindow" && w->isVisible()) {
                    return w->findChild<QTextBrowser *>("helpBrowser")->source();
                }
            }
            return QUrl();
        };
        click(dialog, "helpButton");
        EXPECT_EQ(shown(), HelpWindow::contextUrl(6));
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(child<QLineEdit>(dialog, "variousName"), Qt::Key_F1);
        EXPECT_EQ(shown(), HelpWindow::contextUrl(22));
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "helpWindow") {
                w->close();
            }
        }
    }));
}

} // namespace
} // namespace zov
