#include "platform/language.h"
#include "rename/selectionboxes.h"

#include <gtest/gtest.h>

#include <tuple>

namespace zov {
namespace {

using Boxes = std::tuple<int, int, int>;

Boxes adjusted(void (*adjust)(RenameSettings &), Boxes before)
{
    RenameSettings s;
    s.firstSelection = Field(std::get<0>(before));
    s.secondSelection = Field(std::get<1>(before));
    s.autoSelection = Field(std::get<2>(before));
    adjust(s);
    return {int(s.firstSelection), int(s.secondSelection), int(s.autoSelection)};
}

TEST(SelectionBoxes, AdjustmentAfterEachClick)
{
    const struct {
        const char *box;
        void (*adjust)(RenameSettings &);
        Boxes before, after;
    } cases[] = {
        {"first", adjustAfterFirstSelection, {1, 1, 2}, {1, 2, 0}},
        {"first", adjustAfterFirstSelection, {2, 1, 2}, {2, 1, 0}},
        {"first", adjustAfterFirstSelection, {0, 3, 0}, {0, 3, 1}},
        {"first", adjustAfterFirstSelection, {2, 2, 3}, {2, 0, 3}},
        {"first", adjustAfterFirstSelection, {0, 0, 1}, {0, 1, 2}},
        {"second", adjustAfterSecondSelection, {2, 2, 0}, {2, 0, 1}},
        {"second", adjustAfterSecondSelection, {0, 0, 2}, {0, 1, 2}},
        {"second", adjustAfterSecondSelection, {1, 2, 0}, {1, 2, 0}},
        {"second", adjustAfterSecondSelection, {2, 1, 1}, {2, 1, 0}},
        {"second", adjustAfterSecondSelection, {0, 3, 0}, {0, 3, 1}},
        {"auto", adjustAfterAutoSelection, {0, 1, 1}, {0, 1, 2}},
        {"auto", adjustAfterAutoSelection, {2, 0, 2}, {2, 0, 1}},
        {"auto", adjustAfterAutoSelection, {1, 2, 1}, {1, 2, 0}},
        {"auto", adjustAfterAutoSelection, {0, 1, 3}, {0, 1, 3}},
    };
    for (const auto &c : cases) {
        const auto [a, b, d] = c.before;
        EXPECT_EQ(adjusted(c.adjust, c.before), c.after)
            << c.box << " click on (" << a << ", " << b << ", " << d << ")";
    }
}

TEST(SelectionBoxes, OrderTextInBothLanguages)
{
    RenameSettings s;
    EXPECT_EQ(selectionOrderText(s), QStringLiteral("Artist - Album - Title"));
    s.appendComment = true;
    EXPECT_EQ(selectionOrderText(s), QStringLiteral("Artist - Album - Title - Comment"));
    s.joliet = true;
    EXPECT_EQ(selectionOrderText(s), QStringLiteral("Artist - Album - Comment  (Joliet)"));
    s.joliet = false;
    s.secondSelection = Field::None;
    s.firstSelection = Field::Title;
    s.autoSelection = Field::Artist;
    setLanguage(Language::German);
    EXPECT_EQ(selectionOrderText(s), QStringLiteral("Titel - Interpret - Kommentar"));
    setLanguage(Language::English);
}

TEST(SelectionBoxes, JolietHoldsTheAutomaticSelectionAtNoneAndGivesItBack)
{
    const struct {
        Field automatic;
        bool userDefined;
    } cases[] = {{Field::Album, false}, {Field::None, false}, {Field::Title, true}};
    for (const auto &c : cases) {
        RenameSettings s;
        s.autoSelection = c.automatic;
        s.userDefined = c.userDefined;
        EXPECT_EQ(automaticSelectionOpen(s), !c.userDefined);
        Field remembered = Field::Artist;
        switchJoliet(s, true, remembered);
        EXPECT_TRUE(s.joliet);
        EXPECT_EQ(s.autoSelection, Field::None);
        EXPECT_FALSE(automaticSelectionOpen(s));
        EXPECT_EQ(s.elements().size(), 2);
        switchJoliet(s, false, remembered);
        EXPECT_FALSE(s.joliet);
        EXPECT_EQ(s.autoSelection, c.automatic);
        EXPECT_EQ(automaticSelectionOpen(s), !c.userDefined);
    }
}

} // namespace
} // namespace zov
