#include "structure/classification.h"
#include "structure/literalstructure.h"

#include <gtest/gtest.h>

#include <random>

namespace zov {
namespace {

constexpr qint64 kMb = 1048576;

struct Packed {
    const char *artist;
    const char *album;
    qint64 sizeMb;
    EntryState state;
    qint64 groupSizeMb;
    int cdr; // expected
};

struct PackCase {
    const char *name;
    void (*setup)(StructureSettings &);
    std::vector<Packed> entries;
    QList<qint64> totalsMb;
    bool overflow;
};

void noChange(StructureSettings &) {}

using S = EntryState;
const PackCase kPackCases[] = {
    {"a 700 MB album does not fit on 650 MB",
     noChange,
     {{"A", "X", 350, S::ArtistAlbum, 700, -1},
      {"A", "X", 350, S::ArtistAlbum, 700, -1},
      {"B", "Y", 400, S::ArtistAlbum, 400, 1}},
     {400},
     true},
    {"with one oversized group every phase fills CD-R 1 only",
     noChange,
     {{"A", "X", 700, S::ArtistAlbum, 700, -1},
      {"A", "Y", 400, S::ArtistAlbum, 400, -1},
      {"A", "Z", 300, S::ArtistAlbum, 300, 1},
      {"B", "S", 200, S::Sampler, 200, 1},
      {"C", "T", 200, S::Sampler, 200, -1},
      {"D", "V", 100, S::Various, 100, 1}},
     {600},
     true},
    {"later phases fill the space earlier ones left, then open new CD-Rs",
     noChange,
     {{"A", "X", 400, S::ArtistAlbum, 400, 2},
      {"A", "Y", 300, S::ArtistAlbum, 300, 1},
      {"A", "Z", 300, S::ArtistAlbum, 300, 1},
      {"B", "S", 50, S::Sampler, 50, 1},
      {"C", "V", 100, S::Various, 100, 2},
      {"D", "W", 300, S::Various, 300, 3}},
     {650, 500, 300},
     false},
    {"an artist's songs inside Various are packed by their album's total",
     noChange,
     {{"A", "X", 300, S::ArtistVarious, 300, 2},
      {"a", "x", 300, S::ArtistVarious, 300, 2},
      {"A", "Y", 100, S::ArtistVarious, 100, 1}},
     {100, 600},
     false},
    {"each stray song is a group of its own, also when it shares its album",
     noChange,
     {{"A", "X", 400, S::Various, 400, 1}, {"A", "X", 400, S::Various, 400, 2}},
     {400, 400},
     false},
    {"a stray song is packed by its own size, not by a total an earlier pass left",
     noChange,
     {{"A", "X", 100, S::Various, 700, 1}, {"B", "Y", 500, S::Various, 500, 1}},
     {600},
     false},
    {"equal sizes trade places in the sort",
     noChange,
     {{"A", "X", 400, S::Various, 400, 2},
      {"B", "X", 400, S::Various, 400, 1},
      {"C", "X", 100, S::Various, 100, 1}},
     {500, 400},
     false},
    {"by artist an artist's albums are one group of its first entry's total",
     [](StructureSettings &s) { s.createDirs = CreateDirs::Artist; },
     {{"A", "X", 300, S::ArtistAlbum, 500, 2},
      {"a", "Y", 200, S::ArtistAlbum, 500, 2},
      {"B", "X", 400, S::ArtistAlbum, 400, 1}},
     {400, 500},
     false},
    {"by album no artist albums are packed; sampler search off",
     [](StructureSettings &s) {
         s.createDirs = CreateDirs::Album;
         s.searchSampler = false;
     },
     {{"A", "X", 100, S::ArtistAlbum, 100, -1},
      {"A", "Y", 100, S::ArtistVarious, 100, 1},
      {"B", "S", 100, S::Sampler, 100, -1},
      {"C", "V", 100, S::Various, 100, 1}},
     {200},
     false},
    {"album and Various search off",
     [](StructureSettings &s) {
         s.searchAlbum = false;
         s.searchVarious = false;
     },
     {{"A", "X", 100, S::ArtistAlbum, 100, -1},
      {"A", "Y", 100, S::ArtistVarious, 100, -1},
      {"B", "S", 100, S::Sampler, 100, 1},
      {"C", "V", 100, S::Various, 100, -1}},
     {100},
     false},
    {"a phase without groups still takes CD-R 1", noChange, {}, {0}, false},
    {"no phase, no CD-R",
     [](StructureSettings &s) {
         s.searchAlbum = false;
         s.searchSampler = false;
         s.searchVarious = false;
     },
     {},
     {},
     false},
};

TEST(CdrPacking, PhasesFillTheCdrs)
{
    for (const PackCase &c : kPackCases) {
        SCOPED_TRACE(c.name);
        StructureSettings settings;
        c.setup(settings);
        QList<StructureEntry> entries;
        std::vector<Classification> classes;
        std::vector<int> expected;
        for (const Packed &p : c.entries) {
            entries.append({p.artist, p.album, p.sizeMb * kMb, true});
            classes.push_back({p.state, p.groupSizeMb * kMb});
            expected.push_back(p.cdr);
        }
        const CdrPacking packing = packOnCdrs(entries, classes, settings);
        EXPECT_EQ(packing.cdrNumber, expected);
        QList<qint64> totals;
        for (const qint64 total : c.totalsMb) {
            totals.append(total * kMb);
        }
        EXPECT_EQ(packing.totals, totals);
        EXPECT_EQ(packing.overflow, c.overflow);
    }
}

TEST(CdrPacking, TheExchangeSortMovesEqualSizes)
{
    const struct {
        std::vector<qint64> sizes;
        std::vector<qsizetype> order;
    } cases[] = {
        {{}, {}},
        {{7}, {0}},
        {{5, 5}, {0, 1}},       // two passes swap them twice
        {{5, 5, 5}, {0, 1, 2}}, // three passes rotate them once around
        {{2, 1, 2}, {1, 2, 0}}, // an odd number of passes over the two 2s
        {{400, 400, 100}, {2, 1, 0}},
        {{1, 3, 1, 1}, {0, 2, 3, 1}}, // the 3 holds the first 1 back for one pass
        {{3, 1, 1}, {1, 2, 0}},       // a leading larger size costs the 1s a rotation
    };
    for (const auto &c : cases) {
        EXPECT_EQ(exchangeSortOrder(c.sizes), c.order) << ::testing::PrintToString(c.sizes);
        EXPECT_EQ(literal::exchangeSorted(c.sizes), c.order) << ::testing::PrintToString(c.sizes);
    }
}

TEST(CdrPacking, TheExchangeSortOrderMatchesTheSortRun)
{
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 random(seed);
        const auto length = random() % 41;
        const auto values = 1 + random() % 6;
        std::vector<qint64> sizes;
        for (std::size_t i = 0; i < length; ++i) {
            sizes.push_back(qint64(random() % values));
        }
        ASSERT_EQ(exchangeSortOrder(sizes), literal::exchangeSorted(sizes))
            << "seed " << seed << ": " << ::testing::PrintToString(sizes);
    }
}

TEST(CdrPacking, NamesAndCodes)
{
    const struct {
        int number;
        qint64 total;
        const char *name;
    } names[] = {
        {1, 600000000, "CD1_66min (573MB)"},
        {2, 0, "CD2_1min (1MB)"},
        {12, 650 * kMb, "CD12_75min (651MB)"},
        {3, 5000000000, "CD3_544min (4769MB)"}, // past 32 bits
    };
    for (const auto &n : names) {
        EXPECT_EQ(cdrDirectoryName(n.number, n.total), n.name);
    }
    EXPECT_EQ(entryStateCode(EntryState::ArtistAlbum), "aa");
    EXPECT_EQ(entryStateCode(EntryState::Sampler), "al");
    EXPECT_EQ(entryStateCode(EntryState::ArtistVarious), "vaar");
    EXPECT_EQ(entryStateCode(EntryState::Various), "va");
    EXPECT_EQ(entryStateCode(EntryState::Stays), "z");
}

} // namespace
} // namespace zov
