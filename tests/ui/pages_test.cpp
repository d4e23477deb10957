#include "ui/cleanuppage.h"
#include "ui/renamepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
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
    // The structure boxes have nothing to do yet: they stay disabled throughout.
    EXPECT_FALSE(child<QWidget>(page, "createStructure")->isEnabled());
    EXPECT_FALSE(child<QWidget>(page, "reorganizeStructure")->isEnabled());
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

} // namespace
} // namespace zov
