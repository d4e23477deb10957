#include "fromname/extraction.h"
#include "fromname/namesplit.h"
#include "tag/genres.h"

#include <gtest/gtest.h>

#include <functional>

namespace zov {
namespace {

const QDate kToday(2026, 12, 24);
const QDate kFileDate(2019, 5, 1);

struct TagValues {
    QString title{};
    QString longTitle{};
    QString artist{};
    QString year{};
    int track = 0;
    quint8 genre = 255;
};

TagInfo tagOf(const TagValues &v)
{
    TagInfo tag;
    tag.tagPresent = tag.tagFoundAtRead = true;
    tag.title = v.title;
    tag.longTitle = v.longTitle.isEmpty() ? v.title : v.longTitle;
    tag.artist = tag.longArtist = v.artist;
    tag.year = v.year;
    tag.trackByte = quint8(v.track);
    tag.trackText = v.track == 0 ? QStringLiteral("0")
                                 : QStringLiteral("%1").arg(v.track, 2, 10, QLatin1Char('0'));
    tag.genre = v.genre;
    return tag;
}

ExtractionFile file(const char *name, std::optional<TagValues> tag = std::nullopt)
{
    return {QString::fromUtf8(name), kFileDate, tag ? tagOf(*tag) : TagInfo()};
}

// The cells of a row from the file name on, and its delimiter.
struct Row {
    const char *file, *track, *title, *artist, *album, *comment, *year, *genre, *delimiter;
};

struct Case {
    const char *what;
    QList<ExtractionFile> files;
    std::function<void(ExtractionSettings &)> set;
    QList<Row> rows; // in the extraction's order
    QStringList groups;
};

void noChange(ExtractionSettings &) {}

using YS = ExtractionSettings::YearSource;
const QStringList kDash{"All", "-"};

std::function<void(ExtractionSettings &)> pattern(const char *p)
{
    return [p](ExtractionSettings &s) { s.pattern = QString::fromUtf8(p); };
}

std::function<void(ExtractionSettings &)> various(bool tagFirst)
{
    return [tagFirst](ExtractionSettings &s) {
        s.artist = QStringLiteral("Various");
        s.existingTagFirst = tagFirst;
    };
}

std::function<void(ExtractionSettings &)> year(YS source, const char *typed, bool tagFirst)
{
    return [=](ExtractionSettings &s) {
        s.yearOn = true;
        s.yearSource = source;
        s.yearText = QString::fromUtf8(typed);
        s.existingTagFirst = tagFirst;
    };
}

std::function<void(ExtractionSettings &)> genre(std::optional<QString> fixed, bool tagFirst)
{
    return [=](ExtractionSettings &s) {
        s.genre = fixed;
        s.existingTagFirst = tagFirst;
    };
}

void underscoreKept(ExtractionSettings &s)
{
    s.underscoreToSpace = false;
}

void tagOnlyFills(ExtractionSettings &s)
{
    s.existingTagFirst = false;
}

QList<Case> patternAndNumberCases()
{
    return {
        {"two names, the default pattern",
         {file("Nordlicht - Gold.mp3"), file("Nordlicht - Sommer.mp3")},
         noChange,
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "", "-"},
          {"Nordlicht - Sommer.mp3", "", "Nordlicht", "Sommer", "", "", "", "", "-"}},
         kDash},
        {"the pattern built artist, title, album",
         {file("Nordlicht - Gold.mp3"), file("Nordlicht - Sommer.mp3")},
         pattern("artist - title - album - "),
         {{"Nordlicht - Gold.mp3", "", "Gold", "Nordlicht", "", "", "", "", "-"},
          {"Nordlicht - Sommer.mp3", "", "Sommer", "Nordlicht", "", "", "", "", "-"}},
         kDash},
        {"the German tokens, album first",
         {file("Nordlicht - Gold - Live - Mix.mp3")},
         pattern("Album - Interpret - Titel - "),
         {{"Nordlicht - Gold - Live - Mix.mp3", "", "Live", "Gold", "Nordlicht", "Mix", "", "",
           "-"}},
         kDash},
        {"a number piece is dropped, the track comes from the name",
         {file("01 - Nordlicht - Gold.mp3")},
         noChange,
         {{"01 - Nordlicht - Gold.mp3", "01", "Nordlicht", "Gold", "", "", "", "", "-"}},
         kDash},
        {"the name's track without the option",
         {file("01 - Nordlicht - Gold.mp3")},
         tagOnlyFills,
         {{"01 - Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "", "-"}},
         kDash},
        {"fixed texts overwrite the pieces",
         {file("Nordlicht - Gold - Live - Mix.mp3")},
         [](ExtractionSettings &s) {
             s.title = QStringLiteral("T");
             s.album = QStringLiteral("");
             s.comment = QStringLiteral("C");
         },
         {{"Nordlicht - Gold - Live - Mix.mp3", "", "T", "Gold", "", "C", "", "", "-"}},
         kDash},
        {"pieces go on into year and genre, further ones are dropped",
         {file("a - b - c - d - e - f - g.mp3")},
         noChange,
         {{"a - b - c - d - e - f - g.mp3", "", "a", "b", "c", "d", "e", "f", "-"}},
         kDash},
    };
}

QList<Case> tagCases()
{
    const TagValues sonne{.title = "Sonne", .artist = "Echt", .year = "2001", .track = 7};
    return {
        {"a tag without track: its values first, the track from the name",
         {file("01 - Nordlicht - Gold.mp3", TagValues{.title = "Sonne"})},
         noChange,
         {{"01 - Nordlicht - Gold.mp3", "01", "Sonne", "Gold", "", "", "", "", "-"}},
         kDash},
        {"a tag without track, the option off: no track from the name",
         {file("01 - Nordlicht - Gold.mp3", TagValues{.title = "Sonne"})},
         tagOnlyFills,
         {{"01 - Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "", "-"}},
         kDash},
        {"a tag with track, the option on",
         {file("01 - Nordlicht - Gold.mp3", sonne)},
         noChange,
         {{"01 - Nordlicht - Gold.mp3", "07", "Sonne", "Echt", "", "", "2001", "", "-"}},
         kDash},
        {"a tag with track, the option off: only empty cells",
         {file("01 - Nordlicht - Gold.mp3", sonne)},
         tagOnlyFills,
         {{"01 - Nordlicht - Gold.mp3", "07", "Nordlicht", "Gold", "", "", "2001", "", "-"}},
         kDash},
        {"the extended title",
         {file("Nordlicht - Gold.mp3",
               TagValues{.title = "Short", .longTitle = "A title longer than thirty characters"})},
         noChange,
         {{"Nordlicht - Gold.mp3", "", "A title longer than thirty characters", "Gold", "", "", "",
           "", "-"}},
         kDash},
        {"fixed artist, the tag's artist first",
         {file("Nordlicht - Gold.mp3", TagValues{.artist = "Echt"}),
          file("Nordlicht - Sommer.mp3")},
         various(true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Echt", "", "", "", "", "-"},
          {"Nordlicht - Sommer.mp3", "", "Nordlicht", "Various", "", "", "", "", "-"}},
         kDash},
        {"fixed artist, the tag only fills empty cells",
         {file("Nordlicht - Gold.mp3", TagValues{.artist = "Echt"}),
          file("Nordlicht - Sommer.mp3")},
         various(false),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Various", "", "", "", "", "-"},
          {"Nordlicht - Sommer.mp3", "", "Nordlicht", "Various", "", "", "", "", "-"}},
         kDash},
    };
}

QList<Case> cutCases()
{
    return {
        {"underscores become spaces after the trimming",
         {file("Nordlicht_-_Gold.mp3")},
         noChange,
         {{"Nordlicht_-_Gold.mp3", "", "Nordlicht ", " Gold", "", "", "", "", "-"}},
         kDash},
        {"underscores kept: the underscore is the delimiter",
         {file("Nordlicht_-_Gold.mp3")},
         underscoreKept,
         {{"Nordlicht_-_Gold.mp3", "", "Nordlicht", "-", "Gold", "", "", "", "_"}},
         {"All", "_"}},
        {"one space is trimmed on each side, numbers of four characters are kept",
         {file("Nordlicht  - 1999 -  Gold - 123 - .MP3.mp3")},
         noChange,
         {{"Nordlicht  - 1999 -  Gold - 123 - .MP3.mp3", "", "Nordlicht ", "1999", " Gold", "", "",
           "", "-"}},
         kDash},
        {"two delimiters in a row keep an empty piece",
         {file("Nordlicht -- Gold.mp3")},
         noChange,
         {{"Nordlicht -- Gold.mp3", "", "Nordlicht", "", "Gold", "", "", "", "-"}},
         kDash},
        {"a name without candidate is the title, in Rest",
         {file("Nordlicht - Gold.mp3"), file("Sommer Wind.mp3")},
         noChange,
         {{"Sommer Wind.mp3", "", "Sommer Wind", "", "", "", "", "", "Rest"},
          {"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "", "-"}},
         {"All", "-", "Rest"}},
        {"no candidate at all",
         {file("Nordlicht Gold.mp3"), file("Sommer.mp3")},
         noChange,
         {{"Sommer.mp3", "", "Sommer", "", "", "", "", "", ""},
          {"Nordlicht Gold.mp3", "", "Nordlicht Gold", "", "", "", "", "", ""}},
         {"All"}},
    };
}

QList<Case> abbreviationAndBracketCases()
{
    return {
        // More dashes than dots over all names: at a tie within a name the dash wins.
        {"abbreviations keep their dots",
         {file("A.B.C. - Song.mp3"), file("Mr. X - Song.mp3"), file("Song...Live.mp3"),
          file("a - b - c - d.mp3"), file("e - f - g - h.mp3")},
         noChange,
         {{"Song...Live.mp3", "", "Song...Live", "", "", "", "", "", "Rest"},
          {"Mr. X - Song.mp3", "", "Mr. X", "Song", "", "", "", "", "-"},
          {"A.B.C. - Song.mp3", "", "A.B.C.", "Song", "", "", "", "", "-"},
          {"e - f - g - h.mp3", "", "e", "f", "g", "h", "", "", "-"},
          {"a - b - c - d.mp3", "", "a", "b", "c", "d", "", "", "-"}},
         {"All", "-", "Rest"}},
        // Alone, its dots outnumber the dash, and the dot rule keeps the name whole.
        {"an abbreviation with the dot as delimiter",
         {file("A.B.C. - Song.mp3")},
         noChange,
         {{"A.B.C. - Song.mp3", "", "A.B.C. - Song", "", "", "", "", "", "."}},
         {"All", "."}},
        // The dash in brackets does not count: one dash, a single occurrence, appended after
        // the dot; the cut itself knows no brackets.
        {"a dash in brackets",
         {file("Sommer.Wind.mp3"), file("Gold (Live - 2000) - Nordlicht.mp3")},
         noChange,
         {{"Sommer.Wind.mp3", "", "Sommer", "Wind", "", "", "", "", "."},
          {"Gold (Live - 2000) - Nordlicht.mp3", "", "Gold (Live", "2000)", "Nordlicht", "", "", "",
           "-"}},
         {"All", ".", "-"}},
        // The bracket left open by the dash's scan still holds when the underscores are
        // counted: they do not count, and the single dash is the delimiter.
        {"the bracket state runs on to the next candidate",
         {file("X - Y - Z.mp3"), file("A_B_C - D (E.mp3")},
         underscoreKept,
         {{"X - Y - Z.mp3", "", "X", "Y", "Z", "", "", "", "-"},
          {"A_B_C - D (E.mp3", "", "A_B_C", "D (E", "", "", "", "", "-"}},
         kDash},
        // A single occurrence is appended, a majority goes right after "All", each group once
        // in the order the files meet them.
        {"the group list",
         {file("Sommer.Wind.mp3"), file("Nordlicht Gold.mp3"), file("01 - Nordlicht - Gold.mp3"),
          file("Gold - Sommer.mp3"), file("Gold+Live.mp3")},
         noChange,
         {{"Nordlicht Gold.mp3", "", "Nordlicht Gold", "", "", "", "", "", "Rest"},
          {"Gold+Live.mp3", "", "Gold", "Live", "", "", "", "", "+"},
          {"Sommer.Wind.mp3", "", "Sommer", "Wind", "", "", "", "", "."},
          {"Gold - Sommer.mp3", "", "Gold", "Sommer", "", "", "", "", "-"},
          {"01 - Nordlicht - Gold.mp3", "01", "Nordlicht", "Gold", "", "", "", "", "-"}},
         {"All", "-", ".", "Rest", "+"}},
    };
}

QList<Case> yearAndGenreCases()
{
    return {
        {"the year of the file",
         {file("Nordlicht - Gold.mp3")},
         year(YS::File, "", true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "2019", "", "-"}},
         kDash},
        {"the year of today",
         {file("Nordlicht - Gold.mp3")},
         year(YS::System, "", true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "2026", "", "-"}},
         kDash},
        {"the typed year",
         {file("Nordlicht - Gold.mp3")},
         year(YS::File, "1999", true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "1999", "", "-"}},
         kDash},
        {"the tag's year over the fixed one",
         {file("Nordlicht - Gold.mp3", TagValues{.year = "2001"})},
         year(YS::System, "", true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "2001", "", "-"}},
         kDash},
        {"the fixed year over the tag's without the option",
         {file("Nordlicht - Gold.mp3", TagValues{.year = "2001"})},
         year(YS::System, "", false),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "2026", "", "-"}},
         kDash},
        {"genre 0 does not overwrite with the option",
         {file("Nordlicht - Gold.mp3", TagValues{.genre = 0})},
         genre(QStringLiteral("Pop"), true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "Pop", "-"}},
         kDash},
        {"genre 0 fills an empty cell without the option",
         {file("Nordlicht - Gold.mp3", TagValues{.genre = 0})},
         genre(std::nullopt, false),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "Blues", "-"}},
         kDash},
        {"genre 0 leaves the cell empty with the option",
         {file("Nordlicht - Gold.mp3", TagValues{.genre = 0})},
         genre(std::nullopt, true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "", "-"}},
         kDash},
        {"another genre overwrites with the option",
         {file("Nordlicht - Gold.mp3", TagValues{.genre = 17})},
         genre(QStringLiteral("Pop"), true),
         {{"Nordlicht - Gold.mp3", "", "Nordlicht", "Gold", "", "", "", "Rock", "-"}},
         kDash},
    };
}

// The tag's genre goes by its number: with "if ID3Tag exists already" every number but 0
// overwrites the column, the numbers without a name (145 to 255) too, which leave it empty;
// without the option the name fills an empty column only.
TEST(Extraction, TheTagsGenreByItsNumber)
{
    const struct {
        quint8 genre;
        std::optional<QString> fixed;
        bool tagFirst;
        QString expected;
    } cases[] = {
        {0, QStringLiteral("Pop"), true, QStringLiteral("Pop")},
        {17, QStringLiteral("Pop"), true, QStringLiteral("Rock")},
        {144, QStringLiteral("Pop"), true, genreName(144)},
        {145, QStringLiteral("Pop"), true, QString()},
        {255, QStringLiteral("Pop"), true, QString()},
        {0, std::nullopt, true, QString()},
        {17, std::nullopt, true, QStringLiteral("Rock")},
        {145, std::nullopt, true, QString()},
        {255, std::nullopt, true, QString()},
        {0, QStringLiteral("Pop"), false, QStringLiteral("Pop")},
        {17, QStringLiteral("Pop"), false, QStringLiteral("Pop")},
        {255, QStringLiteral("Pop"), false, QStringLiteral("Pop")},
        {0, std::nullopt, false, QStringLiteral("Blues")},
        {17, std::nullopt, false, QStringLiteral("Rock")},
        {144, std::nullopt, false, genreName(144)},
        {145, std::nullopt, false, QString()},
        {255, std::nullopt, false, QString()},
    };
    ASSERT_FALSE(genreName(144).isEmpty());
    ASSERT_TRUE(genreName(145).isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "genre " << int(c.genre) << ", fixed "
                                        << c.fixed.value_or(QStringLiteral("none")).toStdString()
                                        << (c.tagFirst ? ", the tag first" : ", the tag fills"));
        ExtractionSettings settings;
        genre(c.fixed, c.tagFirst)(settings);
        const Extraction e = extractTags(
            {file("A - B.mp3", TagValues{.title = "T", .year = "2001", .genre = c.genre})},
            settings, kToday);
        ASSERT_EQ(e.rows.size(), 1);
        EXPECT_EQ(e.rows[0].cells[Genre], c.expected);
        // The other values as before: the tag's title first, or the name's piece it fills.
        EXPECT_EQ(e.rows[0].cells[Title], c.tagFirst ? QStringLiteral("T") : QStringLiteral("A"));
        EXPECT_EQ(e.rows[0].cells[Year], QStringLiteral("2001"));
    }
}

QList<Case> cases()
{
    return patternAndNumberCases() + tagCases() + cutCases() + abbreviationAndBracketCases() +
           yearAndGenreCases();
}

TEST(Extraction, TheCasesOfThePage)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        ExtractionSettings settings;
        c.set(settings);
        const Extraction e = extractTags(c.files, settings, kToday);
        EXPECT_EQ(e.groups, c.groups);
        ASSERT_EQ(e.rows.size(), c.rows.size());
        for (qsizetype i = 0; i < e.rows.size(); ++i) {
            const GeneratedTagRow &got = e.rows[i];
            const Row &want = c.rows[i];
            SCOPED_TRACE(want.file);
            EXPECT_EQ(got.cells[Number], QString::number(i + 1));
            ASSERT_GE(got.listed, 0);
            ASSERT_LT(got.listed, c.files.size());
            EXPECT_EQ(c.files[got.listed].name, got.cells[FileName]);
            const std::pair<int, const char *> cells[] = {
                {FileName, want.file}, {Track, want.track}, {Title, want.title},
                {Artist, want.artist}, {Album, want.album}, {Comment, want.comment},
                {Year, want.year},     {Genre, want.genre},
            };
            for (const auto &[column, text] : cells) {
                EXPECT_EQ(got.cells[column], QString::fromUtf8(text)) << "column " << column;
            }
            EXPECT_EQ(got.delimiter, QString::fromUtf8(want.delimiter));
        }
    }
}

TEST(Extraction, TheCandidatesByFallingCount)
{
    const struct {
        QStringList names;
        bool underscoreToSpace;
        QString candidates;
    } cases[] = {
        // Equal counts: the lower code first; the extension never counts.
        {{"x#y=z.m-3", "q=r#s.mp3"}, true, "#="},
        {{"a-b-c.d+e.mp3"}, true, "-+."},
        {{"a_b_c-d.mp3"}, true, "-"},
        {{"a_b_c-d.mp3"}, false, "_-"},
        {{"a,b;c(d)e[f]g{h}i \u00fc\u00f6\u00e4\u00dc\u00d6\u00c4\u00b4 09 AZ az.mp3"}, true, ""},
        {{"\u00e9-\u00e9.mp3", "ab", ""}, true, "\u00e9-"},
    };
    for (const auto &c : cases) {
        const QList<QChar> got = delimiterCandidates(c.names, c.underscoreToSpace);
        EXPECT_EQ(QString(got.constData(), got.size()), c.candidates)
            << c.names.join('|').toStdString();
    }
}

TEST(Extraction, TheSplitPositionsOfTheDot)
{
    const struct {
        const char *name;
        std::optional<QChar> delimiter;
        QList<qsizetype> positions;
    } cases[] = {
        {"Sommer.Wind.mp3", QChar('.'), {1, 7, 11}},
        // A run of dots every second position is an abbreviation: no cut in it; a dot at
        // position 2 is never cut.
        {"A.B.C. - Song.mp3", QChar('.'), {1, 13}},
        {"A.B.mp3", QChar('.'), {1, 3}},
        // "..." at the start of the dot rule's walk does not outlast the first dot.
        {"Song...Live.mp3", QChar('.'), {1, 5, 6, 7, 11}},
        {"Nordlicht -- Gold.mp3", QChar('-'), {1, 11, 12, 17}},
        {"Sommer Wind.mp3", std::nullopt, {1, 11}},
        {"a.mp3", std::nullopt, {1}},
        {"mp3", std::nullopt, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(splitPositions(QString::fromUtf8(c.name), c.delimiter), c.positions) << c.name;
    }
}

TEST(Extraction, PatternTokens)
{
    EXPECT_EQ(patternTokens("title - artist - album - comment"),
              (QStringList{"title", "artist", "album", "comment"}));
    EXPECT_EQ(patternTokens("artist - title - "), (QStringList{"artist", "title"}));
    EXPECT_EQ(patternTokens(""), QStringList());
}

TEST(BracketNumbers, FoundFromTheEndAndRemovedUpToTheNextLetter)
{
    const struct {
        const char *text;
        QStringList groups;
        QList<bool> remove;
        const char *after;
    } cases[] = {
        {"Title (12) Live", {"(12)"}, {true}, "Title Live"},
        {"Title (12) Live", {"(12)"}, {false}, "Title (12) Live"},
        {"Song (Live)", {}, {}, "Song (Live)"},
        {"(5) Title", {"(5)"}, {true}, "Title"},
        {"Gold [01] Sommer {2}", {"{2}", "[01]"}, {true, true}, "Gold Sommer "},
        {"Gold [01] Sommer {2}", {"{2}", "[01]"}, {false, true}, "Gold Sommer {2}"},
        {"Gold [01] Sommer {2}", {"{2}", "[01]"}, {true}, "Gold [01] Sommer "},
        // Any closing bracket with the nearest opening one before it.
        {"Gold (1] - 2) x", {"(1] - 2)"}, {true}, "Gold x"},
        {"Gold 12) x", {}, {}, "Gold 12) x"},
        {"Gold (3) - ", {"(3)"}, {true}, "Gold "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        QStringList groups;
        for (const BracketGroup &g : bracketNumberGroups(text)) {
            groups << g.text;
            EXPECT_EQ(text.mid(g.start, g.length), g.text);
        }
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(removeBracketNumbers(text, c.remove), QString::fromUtf8(c.after));
    }
    EXPECT_EQ(removeAllBracketNumbers("Gold [01] Sommer {2}"), "Gold Sommer ");
}

} // namespace
} // namespace zov
