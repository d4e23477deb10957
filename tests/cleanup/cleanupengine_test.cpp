#include "cleanup/cleanupengine.h"

#include <gtest/gtest.h>

#include <vector>

namespace zov {
namespace {

CleanupOptions plain()
{
    CleanupOptions o;
    o.capitalize = false;
    return o;
}

CleanupOptions fromPosition(int position)
{
    CleanupOptions o = plain();
    o.fromPosition = true;
    o.fromPositionCount = position;
    return o;
}

// 0: the option is off.
CleanupOptions wordLimits(int afterFirst, int beforeLast)
{
    CleanupOptions o = plain();
    o.afterFirstWords = afterFirst > 0;
    o.afterFirstWordsCount = afterFirst;
    o.beforeLastWords = beforeLast > 0;
    o.beforeLastWordsCount = beforeLast;
    return o;
}

struct Case {
    const char *sample;
    const char *script;
    CleanupOptions options;
    const char *name;
};

void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        EXPECT_EQ(cleanName(QString::fromUtf8(c.sample), QString::fromUtf8(c.script), c.options),
                  QString::fromUtf8(c.name))
            << "sample " << c.sample << ", script " << c.script;
    }
}

TEST(CleanName, TextRulesAndTheQuoteWalk)
{
    expectCases({
        {"01 - Song", "01 - :", CleanupOptions(), "Song"},
        {"01 - Song", "\"S\"\"s\"", plain(), "01 - song"},
        {"a_b_c", "_\" \"", plain(), "a b c"},
        {"aaa", "\"aa\"\"b\"", plain(), "ab"}, // the occurrence at 2 wins over the one at 1
        {"xabcabc", "abc\"xyz\"", plain(), "xxyzxyz"},
        {"xabcabc", "\"abc\"\"xyz\"", plain(), "xxyzxyz"},
        {"xabcabc", "\"abc\"\"\"", plain(), "x"},
        {"xabcabc", "abc", plain(), "x"},
        {"xabcabc", "\"abc\"", plain(), "xabcabc"}, // no find part
        {"xAbc", "abc", plain(), "xAbc"},           // letter case counts
        {"a5-b5-", "5-", plain(), "ab"},            // no digit at the end: a text rule
        {"Track01 x", "\"Track01\"\"\"", plain(), " x"},
        {"ab", "\"\"\"x\"", plain(), "xaxbx"}, // an empty find text stands before every cell
        {"ab", "\"\"\"x\"", fromPosition(2), "axbx"},
        {"a?b", "b\"?\"", plain(), "a?"}, // a written "?" yields nothing, an own one stays
        {"abcd", "bc\"x?y\"", plain(), "axyd"},
        {"abc", "::x\"y\"::", plain(), "abc"}, // empty rules are ignored
        {"abc", "//**\\<>|", plain(), "abc"},
        {"a/b", "a/\"x\"", plain(), "x/b"}, // the "/" of the script is gone before the rule is read
        {"abc", "", CleanupOptions(), "Abc"},
        {"äbc", "", CleanupOptions(), "äbc"}, // only ASCII letters are capitalized
        {"abc", "a\"ä\"", CleanupOptions(), "äbc"},
    });
}

TEST(CleanName, PositionRules)
{
    expectCases({
        {"abc", "1\"X\"", plain(), "Xabc"},
        {"abc", "4\"X\"", plain(), "abcX"},
        {"abc", "9\"X\"", plain(), "abcX"},
        {"abc", "2-3", plain(), "a"},
        {"abc", "2-3\"YZW\"", plain(), "aYZW"},
        {"abcdef", "3-5\"xy\"", plain(), "abxyf"},
        {"abcdef", "5-3\"xy\"", plain(), "abxyf"}, // swapped ends
        {"abcdef", "3 5", plain(), "abf"},
        {"abcdef", "7\"ab\"", plain(), "abcdefab"},
        {"abc", "Track01", plain(), "abc"}, // the single position 1 with nothing to insert
        {"abc", "2\"\"", plain(), "abc"},
        {"abcdef", "2-3:3\"X\"", plain(), "adef"},        // the target is no longer unchanged
        {"abcdef", "1\"X\":2\"Y\"", plain(), "XaYbcdef"}, // the inserted cell counts
        {"abcdef", "1\"X\":1\"Z\"", plain(), "XZabcdef"},
        {"abcdef", "2-3\"x\":2-2\"y\"", plain(), "axdef"},
        // Position rules ignore the limits of the text rules.
        {"abcdef", "1-2\"XY\"", fromPosition(4), "XYcdef"},
        {"ab ab ab", "1\"X\"", wordLimits(1, 1), "Xab ab ab"},
    });
}

TEST(CleanName, CellsAndTheOrderOfRules)
{
    expectCases({
        {"ab", "a\"b\":b\"c\"", plain(), "bc"}, // only the sample's own b becomes c
        {"ab", "b\"a\":a\"c\"", plain(), "ca"},
        {"abc", "2\"X\":abc", plain(), "aXbc"}, // an inserted cell breaks the match
        {"abc", "2\"X\":bc", plain(), "aX"},
        {"abcd", "bc\"x\":cd\"y\"", plain(), "axd"}, // its own characters, but not unchanged
        {"abab", "ab\"abab\":ab\"x\"", plain(), "abababab"},
    });
}

TEST(CleanName, FromPosition)
{
    expectCases({
        {"Def - Def", "e\"E\"", fromPosition(4), "Def - DEf"},
        {"abcd", "bc\"XY\"", fromPosition(3), "abYd"},
        {"abcd", "ab\"XYZ\"", fromPosition(3), "abcd"}, // its last cell stands before the limit
        {"abcd", "bc\"XYZ\"", fromPosition(3), "abYZd"},
        // The surplus of the find text is deleted even before the limit.
        {"abcd", "ab\"X\"", fromPosition(3), "acd"},
        {"abcd", "ab", fromPosition(3), "cd"},
        {"abcd", "cd\"X\"", fromPosition(3), "abX"},
    });
}

TEST(WordLimits, AsTheSampleGivesThem)
{
    const struct {
        const char *sample;
        int words;
        int afterFirst;
        int beforeLast;
    } cases[] = {
        {"Abc - Def", 1, 4, 6}, {"Abc - Def", 2, 6, 4}, {"ab ab ab", 1, 3, 6},
        {"ab ab ab", 2, 6, 3},  {"a.b,c d", 1, 4, 6},   {"", 1, 1, -1},
        {"x", 3, 3, -2},
    };
    for (const auto &c : cases) {
        const QString sample = QString::fromUtf8(c.sample);
        EXPECT_EQ(afterFirstWordsLimit(sample, c.words), c.afterFirst)
            << c.sample << " " << c.words;
        EXPECT_EQ(beforeLastWordsLimit(sample, c.words), c.beforeLast)
            << c.sample << " " << c.words;
    }
}

TEST(CleanName, WordLimitsAndInsertedCells)
{
    expectCases({
        {"ab ab ab", "ab\"XY\"", wordLimits(1, 0), "ab XY XY"},
        {"ab ab ab", "ab\"XY\"", wordLimits(0, 1), "XY XY ab"},
        {"ab ab ab", "ab\"XY\"", wordLimits(1, 1), "ab XY ab"},
        {"Abc - Def", "e\"E\":c\"C\"", wordLimits(1, 0), "Abc - DEf"},
        // Cells put in front move the before-last limit with them (3 to 6).
        {"ab ab", "ab\"Q\"", wordLimits(0, 1), "Q ab"},
        {"ab ab", "1\"XYZ\":ab\"Q\"", wordLimits(0, 1), "XYZQ ab"},
        {"ab ab", "a\"aaaa\":b\"c\"", wordLimits(0, 1), "aaaac ab"},
        {"ab ab", "b\"c\"", wordLimits(0, 1), "ac ab"},
    });
}

TEST(CleanName, ManyInsertionsKeepEveryCell)
{
    const QString sample = QString(2000, QLatin1Char('a'));
    const QString name = cleanName(sample, QStringLiteral("a\"bc\":c\"d\":b\"e\""), plain());
    EXPECT_EQ(name, QStringLiteral("bc").repeated(2000));
    EXPECT_EQ(cleanName(name, QStringLiteral("\"\"\"-\""), plain()).size(), 8001);
}

// Each rule with an empty find text doubles the row and moves the before-last limit along.
TEST(CleanName, ARowGrownPastAnyNameIsRefused)
{
    const QString rule = QStringLiteral("\"\"\"x\":");
    EXPECT_EQ(cleanName(QStringLiteral("ab"), rule.repeated(14), plain()).size(), 3 * 16384 - 1);
    EXPECT_EQ(cleanName(QStringLiteral("ab"), rule.repeated(15), plain()), QString());
    const CleanNameResult r =
        cleanNameRefusing(QStringLiteral("ab"), QStringLiteral(".mp3"), rule.repeated(40), plain());
    EXPECT_EQ(r.name.size(), 3 * 64 - 1);
    EXPECT_EQ(r.script, rule.repeated(6));
    EXPECT_EQ(r.refusals, 34);
}

TEST(CleanNameRefusing, RefusedNamesLoseTheLastRule)
{
    const struct {
        const char *sample;
        const char *script;
        const char *name;
        const char *scriptAfter;
        int refusals;
    } cases[] = {
        {"abc", "abc", "abc", "", 1},         {"abc", "b:abc:", "ac", "b:abc:", 0},
        {"abc", "a:b:c:bc:", "c", "a:b:", 2}, {"a.", "a", "a.", "", 1},
        {"a..", "a:", "a..", "", 1},          {"abc", "", "abc", "", 0},
    };
    for (const auto &c : cases) {
        const CleanNameResult r =
            cleanNameRefusing(QString::fromUtf8(c.sample), QStringLiteral(".mp3"),
                              QString::fromUtf8(c.script), plain());
        EXPECT_EQ(r.name, QString::fromUtf8(c.name)) << c.script;
        EXPECT_EQ(r.script, QString::fromUtf8(c.scriptAfter)) << c.script;
        EXPECT_EQ(r.refusals, c.refusals) << c.script;
    }
}

TEST(CleanNameRefusing, NamesLongerThanTheFileSystemTakes)
{
    const QString sample(249, QLatin1Char('a'));
    EXPECT_FALSE(isRefusedCleanName(sample + QStringLiteral("bb"), QStringLiteral(".mp3")));
    EXPECT_TRUE(isRefusedCleanName(sample + QStringLiteral("bbb"), QStringLiteral(".mp3")));
    // Bytes count, not characters.
    EXPECT_TRUE(isRefusedCleanName(sample + QStringLiteral("äb"), QStringLiteral(".mp3")));
    const CleanNameResult r = cleanNameRefusing(sample, QStringLiteral(".mp3"),
                                                QStringLiteral("1\"b\":1\"bbbb\":"), plain());
    EXPECT_EQ(r.name, QStringLiteral("b") + sample);
    EXPECT_EQ(r.script, QStringLiteral("1\"b\":"));
    EXPECT_EQ(r.refusals, 1);
}

TEST(ScriptEditing, AppendUnlessPresentAndDeleteLast)
{
    EXPECT_EQ(usableScript(QStringLiteral("a/b*")), QStringLiteral("ab:"));
    EXPECT_EQ(usableScript(QStringLiteral("ab:")), QStringLiteral("ab:"));
    EXPECT_EQ(appendRule(QStringLiteral("a:"), QStringLiteral("b:")), QStringLiteral("a:b:"));
    EXPECT_EQ(appendRule(QStringLiteral("a:b:"), QStringLiteral("b:")), QStringLiteral("a:b:"));
    EXPECT_EQ(appendRule(QString(), QStringLiteral("\"x\"\"\":")), QStringLiteral("\"x\"\"\":"));
    const struct {
        const char *script;
        const char *after;
    } deletions[] = {{"a:b:", "a:"}, {"a:", ""}, {"a:b", "a:"}, {"", ""}, {"a::", "a:"}, {":", ""}};
    for (const auto &d : deletions) {
        EXPECT_EQ(deleteLastRule(QString::fromUtf8(d.script)), QString::fromUtf8(d.after))
            << d.script;
    }
}

} // namespace
} // namespace zov
