#include "structure/classification.h"
#include "structure/literalstructure.h"

#include <gtest/gtest.h>

#include <random>

namespace zov {
namespace {

constexpr qint64 kSong = 5000000;

// `copies` entries; "%1" in the artist or album is replaced by the copy's number from 1.
struct Songs {
    const char *artist;
    const char *album;
    int copies;
    qint64 size;
    bool isMp3;
    EntryState state;
    qint64 groupSize;
};

struct Case {
    const char *name;
    void (*setup)(StructureSettings &);
    std::vector<Songs> songs;
};

QString numbered(const char *text, int copy)
{
    const QString name = QString::fromUtf8(text);
    return name.contains("%1") ? name.arg(copy) : name;
}

void noChange(StructureSettings &) {}

void byArtist(StructureSettings &s)
{
    s.createDirs = CreateDirs::Artist;
}
void byAlbum(StructureSettings &s)
{
    s.createDirs = CreateDirs::Album;
}
void live(StructureSettings &s)
{
    s.excludedAlbums = {"LIVE"};
}
void noAlbums(StructureSettings &s)
{
    s.searchAlbum = false;
}

const Case kCases[] = {
    {"the example collection",
     noChange,
     {{"Artist A", "First Album", 10, kSong, true, EntryState::ArtistAlbum, 12 * kSong},
      {"ARTIST a", "first album", 2, kSong, true, EntryState::ArtistAlbum, 12 * kSong},
      {"Artist %1", "Hits 5", 9, kSong, true, EntryState::Sampler, 9 * kSong},
      {"Artist A", "Album %1", 5, kSong, true, EntryState::ArtistVarious, kSong},
      {"Artist B", "Single", 1, kSong, true, EntryState::Various, kSong}}},
    {"seven songs of an album and a guest make a sampler",
     noChange,
     {{"Artist A", "Album X", 7, kSong, true, EntryState::Sampler, 8 * kSong},
      {"Artist B", "album x", 1, kSong, true, EntryState::Sampler, 8 * kSong}}},
    {"seven songs of an album alone end inside Various",
     noChange,
     {{"Artist A", "Album X", 7, kSong, true, EntryState::ArtistVarious, kSong}}},
    {"artist and album are joined without a separator",
     noChange,
     {{"A", "b", 7, kSong, true, EntryState::ArtistAlbum, 8 * kSong},
      {"Ab", "", 1, kSong, true, EntryState::ArtistAlbum, 8 * kSong}}},
    {"by artist the albums of an artist count together",
     byArtist,
     {{"Artist A", "Album %1", 8, kSong, true, EntryState::ArtistAlbum, 8 * kSong}}},
    {"by album there are no artist albums, only samplers",
     byAlbum,
     {{"Artist A", "Album X", 8, kSong, true, EntryState::Sampler, 8 * kSong},
      {"Artist B", "Album Y", 1, kSong, true, EntryState::Various, kSong}}},
    {"an excluded album is no sampler; pass 4 counts its songs again",
     live,
     {{"Artist A", "Best Live Songs", 5, kSong, true, EntryState::ArtistVarious, kSong},
      {"Artist B", "Best Live Songs", 4, kSong, true, EntryState::Various, 4 * kSong},
      {"artist a", "Other", 1, kSong, true, EntryState::ArtistVarious, kSong}}},
    {"exclusions off",
     [](StructureSettings &s) {
         s.excludedAlbums = {"live"};
         s.useExclusions = false;
     },
     {{"Artist %1", "Best Live Songs", 9, kSong, true, EntryState::Sampler, 9 * kSong}}},
    {"an empty excluded string takes in every album",
     [](StructureSettings &s) {
         s.excludedAlbums = {"x", ""};
     },
     {{"Artist A", "Album X", 8, kSong, true, EntryState::ArtistAlbum, 8 * kSong},
      {"Artist %1", "Hits", 8, kSong, true, EntryState::Various, kSong}}},
    {"an artist album left z by pass 1 ends by its artist in pass 4",
     noAlbums,
     {{"Artist A", "Album X", 8, kSong, true, EntryState::ArtistVarious, kSong},
      {"Artist A", "Album Y", 1, kSong, true, EntryState::ArtistVarious, kSong}}},
    {"pass 3 counts the z entries of its albums",
     noAlbums,
     {{"Artist A", "Album X", 8, kSong, true, EntryState::Sampler, 9 * kSong},
      {"Artist B", "Album X", 1, kSong, true, EntryState::Sampler, 9 * kSong}}},
    {"a z entry no later key counts keeps its total",
     noAlbums,
     {{"Artist A", "Album X", 8, kSong, true, EntryState::Stays, 8 * kSong}}},
    {"Various search off",
     [](StructureSettings &s) { s.searchVarious = false; },
     {{"Artist A", "Album %1", 5, kSong, true, EntryState::Stays, kSong}}},
    {"attachments count toward totals, not toward repeatings",
     noChange,
     {{"Artist A", "Album X", 8, kSong, true, EntryState::ArtistAlbum, 8 * kSong + 1000},
      {"Artist A", "Album X", 1, 1000, false, EntryState::ArtistAlbum, 8 * kSong + 1000},
      {"Artist B", "Album Y", 7, kSong, true, EntryState::ArtistVarious, kSong},
      {"Artist B", "Album Y", 1, 1000, false, EntryState::ArtistVarious, 1000},
      {"Artist C", "Album %1", 3, kSong, true, EntryState::Various, kSong},
      {"Artist C", "Album %1", 2, 1000, false, EntryState::Various, 1000}}},
};

TEST(Classification, ThePassesSortTheEntries)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        StructureSettings settings;
        c.setup(settings);
        QList<StructureEntry> entries;
        std::vector<const Songs *> expected;
        for (const Songs &songs : c.songs) {
            for (int copy = 1; copy <= songs.copies; ++copy) {
                entries.append({numbered(songs.artist, copy), numbered(songs.album, copy),
                                songs.size, songs.isMp3});
                expected.push_back(&songs);
            }
        }
        const std::vector<Classification> classes = classifyEntries(entries, settings);
        ASSERT_EQ(classes.size(), expected.size());
        for (std::size_t i = 0; i < classes.size(); ++i) {
            EXPECT_EQ(entryStateCode(classes[i].state), entryStateCode(expected[i]->state))
                << "entry " << i;
            EXPECT_EQ(classes[i].groupSize, expected[i]->groupSize) << "entry " << i;
        }
    }
}

// Few names in mixed letter case (and two that upper-case alike), many equal sizes, small
// CD-Rs.
struct RandomCollection {
    QList<StructureEntry> entries;
    StructureSettings settings;
};

RandomCollection randomCollection(std::mt19937 &random)
{
    static const char *const artists[] = {"Artist A", "artist a", "ARTIST A", "Bee", "bee",
                                          "Ab",       "A",        "",         "ß",   "SS"};
    static const char *const albums[] = {"b", "B", "", "Live at Home", "LIVE", "x", "Süß"};
    static const qint64 sizes[] = {0, 100000, 300000, 524288, 1048576, 1048576, 2097152, 3000000};
    static const char *const excluded[] = {"live", "LIVE", "x", "ü", "Ü", ""};
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };

    RandomCollection c;
    const int count = pick(50);
    for (int i = 0; i < count; ++i) {
        c.entries.append({QString::fromUtf8(artists[pick(10)]), QString::fromUtf8(albums[pick(7)]),
                          sizes[pick(8)], pick(7) != 0});
    }
    StructureSettings &s = c.settings;
    s.createDirs = CreateDirs(pick(3));
    s.artistRepeatings = 1 + pick(10);
    s.variousRepeatings = 1 + pick(10);
    s.cdrMegabytes = std::vector<int>{1, 2, 3, 5, 20}[pick(5)];
    s.useExclusions = pick(2) != 0;
    s.searchAlbum = pick(4) != 0;
    s.searchSampler = pick(4) != 0;
    s.searchVarious = pick(4) != 0;
    for (int i = 0; i < 6; ++i) {
        if (pick(i == 5 ? 8 : 3) == 0) {
            s.excludedAlbums.append(QString::fromUtf8(excluded[i]));
        }
    }
    return c;
}

QString describe(const std::vector<QString> &states, const std::vector<qint64> &groupSizes,
                 const std::vector<int> &cdrs, const QList<qint64> &totals, bool overflow)
{
    QString text;
    for (std::size_t i = 0; i < states.size(); ++i) {
        text += QString("%1 %2 %3\n").arg(states[i]).arg(groupSizes[i]).arg(cdrs[i]);
    }
    for (const qint64 total : totals) {
        text += QString::number(total) + ' ';
    }
    return text + (overflow ? "overflow" : "");
}

TEST(Classification, MatchesThePassesDoneStepByStep)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const RandomCollection c = randomCollection(random);

        const std::vector<Classification> classes = classifyEntries(c.entries, c.settings);
        const CdrPacking packing = packOnCdrs(c.entries, classes, c.settings);
        std::vector<QString> states;
        std::vector<qint64> groupSizes;
        for (const Classification &k : classes) {
            states.push_back(entryStateCode(k.state));
            groupSizes.push_back(k.groupSize);
        }

        QList<literal::Entry> slow;
        for (const StructureEntry &e : c.entries) {
            slow.append({e.artist, e.album, e.size, e.isMp3});
        }
        literal::classify(slow, c.settings);
        const literal::Totals slowTotals = literal::pack(slow, c.settings);
        std::vector<QString> slowStates;
        std::vector<qint64> slowGroupSizes;
        std::vector<int> slowCdrs;
        for (const literal::Entry &e : slow) {
            slowStates.push_back(e.state);
            slowGroupSizes.push_back(e.groupSize);
            slowCdrs.push_back(e.cdrNumber);
        }

        ASSERT_EQ(
            describe(states, groupSizes, packing.cdrNumber, packing.totals, packing.overflow),
            describe(slowStates, slowGroupSizes, slowCdrs, slowTotals.totals, slowTotals.overflow))
            << "seed " << seed;
    }
}

// The names are compared as QString::toUpper makes them; the quick way for ASCII must give
// the same for every text, also one that is ASCII only in part.
TEST(Classification, UpperKeysAreThoseOfToUpper)
{
    const QStringList texts = {QString(),
                               QStringLiteral("Band 12"),
                               QStringLiteral("ALREADY UPPER 7"),
                               QStringLiteral("a-z [x] {y} `q` ~"),
                               QStringLiteral("Stra\u00dfe"),
                               QStringLiteral("caf\u00e9 mix"),
                               QStringLiteral("\u00ff last"),
                               QStringLiteral("x\U0001044Fy"),
                               QStringLiteral("\u0131i\u0130")};
    for (const QString &text : texts) {
        EXPECT_EQ(upperKey(text), text.toUpper()) << text.toStdString();
    }
}

} // namespace
} // namespace zov
