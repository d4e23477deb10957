#include "app/zovini.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "ui/characterdialog.h"
#include "ui/trackpositiondialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace zov {
namespace {

using test::readFile;
using test::ScriptedAnswerer;

template <typename T> T *child(const QWidget &w, const QString &name)
{
    T *found = w.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

void click(const QWidget &dialog, const QString &name)
{
    auto *button = child<QAbstractButton>(dialog, name);
    if (!button) {
        return;
    }
    // A radio button reacts on its indicator and text only, not on the whole width it spans.
    QPoint at = button->rect().center();
    if (auto *radio = qobject_cast<QRadioButton *>(button)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        at = radio->style()
                 ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio)
                 .center();
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// The object names of the checked radio buttons.
QStringList checkedItems(const QWidget &dialog)
{
    QStringList names;
    for (const QRadioButton *item : dialog.findChildren<QRadioButton *>()) {
        if (item->isChecked()) {
            names << item->objectName();
        }
    }
    return names;
}

// The dialog's positions as their codes (-1 for none), as the tables below give them.
void setCodes(TrackPositionDialog &dialog, int fixed, int relative, int brackets)
{
    dialog.setValues(fixedPositionFromCode(fixed).value(),
                     relativePositionFromCode(relative).value(),
                     numberBracketsFromCode(brackets).value());
}

QVariantList codesOf(const QList<QVariant> &signal)
{
    return {codeOf(signal.at(0).value<FixedPosition>()),
            codeOf(signal.at(1).value<RelativePosition>())};
}

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(ini.create(Language::English, kNominalScreen));
        // Lines of other writers, to be kept by the dialogs.
        ASSERT_TRUE(ini.replaceLines({{13, "LastDir=/music/new"},
                                      {31, "C:/ripped"},
                                      {27, "Character=abcdefghi"},
                                      {28, "Delimiter=_"},
                                      {24, "nummern1=2"},
                                      {25, "nummern2=-1"},
                                      {26, "brackets=1"}}));
        original = ini.readLines();
    }
    // Every line of the file but the given ones is as it was.
    void expectOthersKept(std::initializer_list<int> changed) const
    {
        const QStringList now = ini.readLines();
        ASSERT_EQ(now.size(), original.size());
        for (int n = 1; n <= now.size(); ++n) {
            if (std::find(changed.begin(), changed.end(), n) == changed.end()) {
                EXPECT_EQ(now[n - 1], original[n - 1]) << "line " << n;
            }
        }
    }

    QTemporaryDir dir;
    ZovIni ini{dir.path()};
    QStringList original;
    ScriptedAnswerer noBoxes; // the track dialogs' answerer: no box may come
};

TEST_F(Dialogs, ChoosingAPositionClearsTheOtherGroupAtOnce)
{
    const struct {
        int fixed, relative;
        const char *item;
        int expectedFixed, expectedRelative;
    } cases[] = {
        {0, -1, "trackRelative2", -1, 2}, {-1, 1, "trackFixed4", 4, -1},
        {0, -1, "trackFixed3", 3, -1},    {-1, 3, "trackRelative0", -1, 0},
        {2, -1, "trackRelative3", -1, 3},
    };
    for (const auto &c : cases) {
        TrackPositionDialog dialog(dir.path(), noBoxes);
        setCodes(dialog, c.fixed, c.relative, 0);
        dialog.show();
        QSignalSpy changed(&dialog, &TrackPositionDialog::positionsChanged);
        click(dialog, c.item);
        ASSERT_EQ(changed.size(), 1) << c.item;
        EXPECT_EQ(codesOf(changed[0]), (QVariantList{c.expectedFixed, c.expectedRelative}))
            << c.item;
        EXPECT_EQ(codeOf(dialog.fixedPosition()), c.expectedFixed) << c.item;
        EXPECT_EQ(codeOf(dialog.relativePosition()), c.expectedRelative) << c.item;
        EXPECT_EQ(checkedItems(dialog), QStringList{c.item});
    }
}

TEST_F(Dialogs, TrackPositionsShowTheValuesGiven)
{
    const struct {
        int fixed, relative, brackets;
        const char *checked;
        int expectedFixed, expectedRelative, expectedBrackets;
    } cases[] = {
        {4, -1, 3, "trackFixed4", 4, -1, 3},
        {-1, 1, 2, "trackRelative1", -1, 1, 2},
        {1, 2, 0, "trackFixed1", 1, -1, 0},   // a fixed position wins
        {-1, -1, 0, "trackFixed0", 0, -1, 0}, // neither: at the beginning
    };
    for (const auto &c : cases) {
        TrackPositionDialog dialog(dir.path(), noBoxes);
        setCodes(dialog, c.fixed, c.relative, c.brackets);
        EXPECT_EQ(checkedItems(dialog), QStringList{c.checked});
        EXPECT_EQ(codeOf(dialog.fixedPosition()), c.expectedFixed) << c.checked;
        EXPECT_EQ(codeOf(dialog.relativePosition()), c.expectedRelative) << c.checked;
        EXPECT_EQ(codeOf(dialog.brackets()), c.expectedBrackets) << c.checked;
        EXPECT_EQ(child<QComboBox>(dialog, "trackBrackets")->currentIndex(), c.expectedBrackets);
    }
}

TEST_F(Dialogs, CancelGoesBackToTheOpeningPositions)
{
    TrackPositionDialog dialog(dir.path(), noBoxes);
    setCodes(dialog, 2, -1, 1);
    dialog.show();
    QSignalSpy changed(&dialog, &TrackPositionDialog::positionsChanged);
    click(dialog, "trackRelative0");
    click(dialog, "trackFixed4");
    child<QComboBox>(dialog, "trackBrackets")->setCurrentIndex(3);
    click(dialog, "trackCancel");

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(codesOf(changed.last()), (QVariantList{2, -1}));
    EXPECT_EQ(dialog.fixedPosition(), FixedPosition::AfterSecond);
    EXPECT_EQ(dialog.relativePosition(), RelativePosition::None);
    EXPECT_EQ(dialog.brackets(), NumberBrackets::Square);
    EXPECT_EQ(checkedItems(dialog), QStringList{"trackFixed2"});
    EXPECT_EQ(child<QComboBox>(dialog, "trackBrackets")->currentIndex(), 1);
    EXPECT_EQ(ini.readLines(), original);

    // Opened again after a choice was saved, Cancel goes back to that choice.
    dialog.show();
    click(dialog, "trackRelative1");
    click(dialog, "trackSave");
    dialog.show();
    click(dialog, "trackFixed0");
    click(dialog, "trackCancel");
    EXPECT_EQ(codesOf(changed.last()), (QVariantList{-1, 1}));
    EXPECT_EQ(checkedItems(dialog), QStringList{"trackRelative1"});
}

TEST_F(Dialogs, SaveWritesThePositionsAndTheBrackets)
{
    TrackPositionDialog dialog(dir.path(), noBoxes);
    setCodes(dialog, 2, -1, 1);
    dialog.show();
    auto *brackets = child<QComboBox>(dialog, "trackBrackets");
    ASSERT_EQ(brackets->count(), 4);
    EXPECT_EQ(brackets->itemText(0), "no brackets around nubers");
    EXPECT_EQ(brackets->itemText(2), " {   }");
    click(dialog, "trackRelative3");
    brackets->setCurrentIndex(2);
    EXPECT_EQ(dialog.brackets(), NumberBrackets::Square); // the brackets count from "Save" on
    EXPECT_EQ(ini.readLines(), original);

    click(dialog, "trackSave");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.fixedPosition(), FixedPosition::None);
    EXPECT_EQ(dialog.relativePosition(), RelativePosition::BeforeComment);
    EXPECT_EQ(dialog.brackets(), NumberBrackets::Curly);
    const QStringList lines = ini.readLines();
    EXPECT_EQ(lines.mid(23, 3), (QStringList{"nummern1=-1", "nummern2=3", "brackets=2"}));
    expectOthersKept({24, 25, 26});
    // What the rest of the program reads back.
    const std::optional<IniValues> values = ini.load(Language::English, kNominalScreen, noBoxes);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->numberFixedPosition, FixedPosition::None);
    EXPECT_EQ(values->numberRelativePosition, RelativePosition::BeforeComment);
    EXPECT_EQ(values->numberBrackets, NumberBrackets::Curly);
}

QStringList editTexts(const CharacterDialog &dialog)
{
    QStringList texts;
    for (int i = 0; i < 9; ++i) {
        texts << child<QLineEdit>(dialog, QStringLiteral("characterEdit%1").arg(i))->text();
    }
    return texts;
}

TEST_F(Dialogs, CharacterDialogShowsTheFileOrTheDefaults)
{
    ScriptedAnswerer answerer;
    {
        CharacterDialog dialog(dir.path(), answerer);
        EXPECT_EQ(editTexts(dialog).join(QString()), "abcdefghi");
        EXPECT_EQ(child<QLineEdit>(dialog, "characterDelimiter")->text(), "_");
        QString labels;
        for (int i = 0; i < 9; ++i) {
            auto *label = child<QLabel>(dialog, QStringLiteral("characterLabel%1").arg(i));
            labels += label->text();
            EXPECT_EQ(
                child<QLineEdit>(dialog, QStringLiteral("characterEdit%1").arg(i))->maxLength(), 1);
        }
        EXPECT_EQ(labels, R"(\/:*"?<>|)");
        EXPECT_EQ(child<QLineEdit>(dialog, "characterDelimiter")->toolTip(),
                  "you can use several character");
    }
    ASSERT_TRUE(QFile::remove(ini.path()));
    CharacterDialog dialog(dir.path(), answerer);
    EXPECT_EQ(editTexts(dialog).join(QString()), "___   --_");
    EXPECT_EQ(child<QLineEdit>(dialog, "characterDelimiter")->text(), " - ");
}

TEST_F(Dialogs, CharacterDialogRefusesForbiddenCharacters)
{
    const QString warning = "following delimiter are no allowed\n \\ / : * ? \" < > | ";
    const struct {
        const char *box;
        const char *text;
    } cases[] = {
        {"characterEdit0", "/"},     {"characterEdit4", ":"},       {"characterEdit8", "\\"},
        {"characterEdit2", "|"},     {"characterDelimiter", "<"},   {"characterDelimiter", "a\"b"},
        {"characterDelimiter", "?"}, {"characterDelimiter", " * "},
    };
    for (const auto &c : cases) {
        ScriptedAnswerer answerer;
        answerer.expect(BoxKind::Warning, warning);
        CharacterDialog dialog(dir.path(), answerer);
        dialog.show();
        auto *box = child<QLineEdit>(dialog, c.box);
        box->clear();
        QTest::keyClicks(box, c.text);
        click(dialog, "characterOk");
        ASSERT_EQ(answerer.shown().size(), 1) << c.box << " " << c.text;
        EXPECT_EQ(answerer.shown().first(), warning);
        EXPECT_TRUE(dialog.isVisible()) << c.box << " " << c.text;
        EXPECT_EQ(ini.readLines(), original) << c.box << " " << c.text;
    }
}

TEST_F(Dialogs, CharacterDialogWritesCharactersAndDelimiterOnOk)
{
    ScriptedAnswerer answerer; // no box may come
    CharacterDialog dialog(dir.path(), answerer);
    dialog.show();
    const QString replacements = "-+ #~!= %"; // two boxes left empty: spaces
    for (int i = 0; i < 9; ++i) {
        auto *edit = child<QLineEdit>(dialog, QStringLiteral("characterEdit%1").arg(i));
        edit->clear();
        if (replacements[i] != ' ') {
            QTest::keyClicks(edit, QString(replacements[i]));
        }
    }
    auto *delimiter = child<QLineEdit>(dialog, "characterDelimiter");
    delimiter->clear();
    QTest::keyClicks(delimiter, "~.~~"); // the box takes three characters
    EXPECT_EQ(delimiter->text(), "~.~");

    click(dialog, "characterOk");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.characters(), replacements);
    EXPECT_EQ(dialog.delimiter(), "~.~");
    const QStringList lines = ini.readLines();
    EXPECT_EQ(lines.mid(26, 2), (QStringList{"Character=" + replacements, "Delimiter=~.~"}));
    expectOthersKept({27, 28});
    const std::optional<IniValues> values = ini.load(Language::English, kNominalScreen, answerer);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->characters, replacements);
    EXPECT_EQ(values->delimiter, "~.~");
}

TEST_F(Dialogs, CharacterDialogCancelWritesNothing)
{
    ScriptedAnswerer answerer;
    CharacterDialog dialog(dir.path(), answerer);
    dialog.show();
    auto *first = child<QLineEdit>(dialog, "characterEdit0");
    first->clear();
    QTest::keyClicks(first, "x");
    child<QLineEdit>(dialog, "characterDelimiter")->setText("/");
    click(dialog, "characterCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ini.readLines(), original);
}

TEST_F(Dialogs, AFailedWriteKeepsTheDialogOpenWithAMessage)
{
    // The config directory goes, and a file takes its place: ZOV.INI cannot be written.
    const QString config = dir.filePath("config");
    ASSERT_TRUE(ZovIni(config).create(Language::English, kNominalScreen));
    const auto breakConfig = [&] {
        ASSERT_TRUE(QDir(config).removeRecursively());
        test::writeFile(config, "not a directory");
    };
    {
        ScriptedAnswerer answerer;
        answerer.expect(BoxKind::Error, "The settings could not be saved in ZOV.INI.");
        CharacterDialog dialog(config, answerer);
        dialog.show();
        breakConfig();
        click(dialog, "characterOk");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(QFile::remove(config));
    ASSERT_TRUE(ZovIni(config).create(Language::English, kNominalScreen));
    ScriptedAnswerer answerer;
    answerer.expect(BoxKind::Error, "The settings could not be saved in ZOV.INI.");
    TrackPositionDialog dialog(config, answerer);
    setCodes(dialog, 2, -1, 1);
    dialog.show();
    breakConfig();
    click(dialog, "trackRelative1");
    child<QComboBox>(dialog, "trackBrackets")->setCurrentIndex(3);
    click(dialog, "trackSave");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.brackets(), NumberBrackets::Square); // nothing was saved
    EXPECT_EQ(test::readFile(config), "not a directory");
}

} // namespace
} // namespace zov
