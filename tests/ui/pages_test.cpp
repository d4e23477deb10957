#include "fromname/extraction.h"
#include "platform/language.h"
#include "ui/cleanuppage.h"
#include "ui/fromnamepage.h"
#include "ui/renamepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zov {
namespace {

template <typename T> T *child(const QWidget &w, const char *name)
{
    T *found = w.findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

TEST(RenamePageTest, JolietHoldsTheAutomaticBoxAtNoneAndGivesItBack)
{
    RenamePage page;
    auto *automatic = child<QComboBox>(page, "autoSelection");
    auto *joliet = child<QCheckBox>(page, "jolietFiles");
    automatic->setCurrentIndex(int(Field::Album));
    joliet->setChecked(true);
    EXPECT_EQ(automatic->currentIndex(), int(Field::None));
    EXPECT_FALSE(automatic->isEnabled());
    EXPECT_TRUE(page.settings({}).joliet);
    joliet->setChecked(false);
    EXPECT_EQ(automatic->currentIndex(), int(Field::Album));
    EXPECT_TRUE(automatic->isEnabled());
}

TEST(RenamePageTest, UserDefinedModeSwitchesTheControlsItDoesNotUse)
{
    RenamePage page;
    auto *userDefined = child<QCheckBox>(page, "userDefined");
    auto *text = child<QLineEdit>(page, "userDefinedText");
    auto *joliet = child<QCheckBox>(page, "jolietFiles");
    const char *const released[] = {"firstSelection", "secondSelection", "autoSelection",
                                    "appendComment", "jolietFiles"};
    EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(text->text(), "deactivated");

    userDefined->setChecked(true);
    for (const char *name : released) {
        EXPECT_FALSE(child<QWidget>(page, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(text->isEnabled());
    EXPECT_EQ(text->text(), "Track");
    const RenameSettings on = page.settings({});
    EXPECT_TRUE(on.userDefined);
    EXPECT_EQ(on.userDefinedText, "Track");

    // Switched off, everything comes back, the automatic box only without Joliet.
    userDefined->setChecked(false);
    for (const char *name : released) {
        EXPECT_TRUE(child<QWidget>(page, name)->isEnabled()) << name;
    }
    EXPECT_EQ(text->text(), "deactivated");
    EXPECT_TRUE(page.settings({}).userDefinedText.isEmpty());
    joliet->setChecked(true);
    userDefined->setChecked(true);
    userDefined->setChecked(false);
    EXPECT_FALSE(child<QWidget>(page, "autoSelection")->isEnabled());
}

// The user-defined mode holds both structure boxes disabled; "create" has its own rule too.
TEST(RenamePageTest, UserDefinedModeHoldsTheStructureBoxes)
{
    RenamePage page;
    auto *userDefined = child<QCheckBox>(page, "userDefined");
    auto *create = child<QCheckBox>(page, "createStructure");
    auto *reorganize = child<QCheckBox>(page, "reorganizeStructure");
    EXPECT_FALSE(create->isEnabled()); // no files yet
    EXPECT_TRUE(reorganize->isEnabled());
    page.setCreateEnabled(true);
    EXPECT_TRUE(create->isEnabled());
    userDefined->setChecked(true);
    EXPECT_FALSE(create->isEnabled());
    EXPECT_FALSE(reorganize->isEnabled());
    page.setCreateEnabled(true); // the window's rule does not open it meanwhile
    EXPECT_FALSE(create->isEnabled());
    userDefined->setChecked(false);
    EXPECT_TRUE(create->isEnabled());
    EXPECT_TRUE(reorganize->isEnabled());
    page.setCreateEnabled(false);
    EXPECT_FALSE(create->isEnabled());
}

// Ticking one box unticks the other; a ticked box holds "include subdirectories" ticked and
// disabled, and lets it go when unticked.
TEST(RenamePageTest, TheStructureBoxesExcludeEachOtherAndHoldTheSubdirectories)
{
    RenamePage page;
    page.setCreateEnabled(true);
    auto *create = child<QCheckBox>(page, "createStructure");
    auto *reorganize = child<QCheckBox>(page, "reorganizeStructure");
    auto *subdirectories = child<QCheckBox>(page, "includeSubdirectories");
    QList<bool> toggles;
    QObject::connect(&page, &RenamePage::structureBoxToggled,
                     [&toggles](bool ticked) { toggles << ticked; });
    create->setChecked(true);
    EXPECT_EQ(page.structureBox(), StructureBox::Create);
    EXPECT_TRUE(subdirectories->isChecked());
    EXPECT_FALSE(subdirectories->isEnabled());
    reorganize->setChecked(true);
    EXPECT_FALSE(create->isChecked());
    EXPECT_EQ(page.structureBox(), StructureBox::Reorganize);
    EXPECT_TRUE(subdirectories->isChecked());
    EXPECT_FALSE(subdirectories->isEnabled());
    page.setIncludeSubdirectoriesEnabled(true); // the window's rule does not free it
    EXPECT_FALSE(subdirectories->isEnabled());
    create->setChecked(true);
    EXPECT_FALSE(reorganize->isChecked());
    // The other box's untick comes first, so the file list ends held.
    EXPECT_EQ(toggles, (QList<bool>{true, false, true, false, true}));
    page.untickStructureBoxes();
    EXPECT_EQ(page.structureBox(), StructureBox::None);
    EXPECT_FALSE(subdirectories->isChecked());
    EXPECT_TRUE(subdirectories->isEnabled());
}

TEST(CleanupPageTest, TheArrowsStepThroughTheSelectedNamesAndWrapAround)
{
    CleanupPage page;
    auto *sample = child<QLineEdit>(page, "cleanupSample");
    auto *up = child<QToolButton>(page, "cleanupUp");
    auto *down = child<QToolButton>(page, "cleanupDown");
    page.setSamples({"01 - Song.mp3"});
    EXPECT_EQ(sample->text(), "01 - Song");
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());

    page.setSamples({"a.mp3", "b.mp3", "c.mp3"});
    EXPECT_EQ(sample->text(), "a");
    ASSERT_TRUE(down->isEnabled());
    down->click();
    EXPECT_EQ(sample->text(), "b");
    up->click();
    up->click();
    EXPECT_EQ(sample->text(), "c");
    down->click();
    EXPECT_EQ(sample->text(), "a");

    page.setSamples({});
    EXPECT_TRUE(sample->text().isEmpty());
    EXPECT_EQ(cleanupSampleOf("x.mp"), ""); // the last four characters go, whatever they are
}

// The pattern field holds its start value as text, in the language in force, and it is the
// default pattern; a token button then begins a new pattern, the clear button empties it, and
// the language routine (and every new run) starts again at the start value.
TEST(FromNamePageTest, ThePatternStartsAtItsTextAndTheButtonsBuildANewOne)
{
    const struct {
        Language language;
        QString start, artistTitle, title, other;
        Language otherLanguage;
    } cases[] = {{Language::English, "title - artist - album - comment", "artist - title - ",
                  "title - ", "Titel - Interpret - Album - Kommentar", Language::German},
                 {Language::German, "Titel - Interpret - Album - Kommentar", "Interpret - Titel - ",
                  "Titel - ", "title - artist - album - comment", Language::English}};
    const QString defaultPattern = "title - artist - album - comment";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        setLanguage(c.language);
        FromNamePage page;
        auto *pattern = child<QLineEdit>(page, "extractionPattern");
        const auto press = [&page](const char *name) { child<QPushButton>(page, name)->click(); };
        EXPECT_EQ(pattern->text(), c.start);
        EXPECT_TRUE(pattern->placeholderText().isEmpty());
        EXPECT_TRUE(pattern->isReadOnly());
        EXPECT_EQ(page.settings().pattern, defaultPattern);

        press("tokenArtist");
        press("tokenTitle");
        EXPECT_EQ(pattern->text(), c.artistTitle);
        EXPECT_EQ(page.settings().pattern, "artist - title - ");
        press("tokenArtist"); // the second press takes the token out again
        EXPECT_EQ(pattern->text(), c.title);
        EXPECT_EQ(page.settings().pattern, "title - ");

        press("clearPattern");
        EXPECT_TRUE(pattern->text().isEmpty());
        EXPECT_EQ(page.settings().pattern, defaultPattern);
        press("tokenTitle"); // after the clear button the first press adds its token
        EXPECT_EQ(pattern->text(), c.title);

        setLanguage(c.otherLanguage);
        page.retranslate();
        EXPECT_EQ(pattern->text(), c.other);
        EXPECT_EQ(page.settings().pattern, defaultPattern);
        setLanguage(c.language);
        page.retranslate();
        press("tokenTitle"); // the buttons start again in their first state
        EXPECT_EQ(pattern->text(), c.title);

        // Nothing of the pattern is kept: the next run starts at the start value again.
        FromNamePage next;
        EXPECT_EQ(child<QLineEdit>(next, "extractionPattern")->text(), c.start);
    }
    setLanguage(Language::English);
}

} // namespace
} // namespace zov
