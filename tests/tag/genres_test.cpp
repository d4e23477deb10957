#include "tag/genres.h"

#include <QSet>

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(Genres, NamesByIndex)
{
    const struct {
        int index;
        const char *name;
    } cases[] = {
        {0, "Blues"},
        {1, "Classic Rock"},
        {2, "Country"},
        {14, "R&B"},
        {29, "Jazz+Funk"},
        {60, "Top 40"},
        {78, "Rock & Roll"},
        {127, "Drum & Bass"},
        {132, "BritPop"},
        {133, "Afro-Punk"},
        {142, "Merengue"},
        {143, "Salsa"},
        // The eight names that differ from the published list.
        {40, "Alternative Rock"},
        {64, "Native US"},
        {81, "Fol-Rock"},
        {89, "Bleugrass"},
        {92, "Progrssive Rock"},
        {118, "Rhytmic Soul"},
        {123, "Acapella"},
        {144, "Trash Metal"},
        // Unnamed slots.
        {145, ""},
        {200, ""},
        {255, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(genreName(quint8(c.index)), QString::fromLatin1(c.name)) << c.index;
    }
}

TEST(Genres, IndexOfANameIsTheLastEqualSlot)
{
    EXPECT_EQ(genreIndex(QStringLiteral("Blues")), 0);
    EXPECT_EQ(genreIndex(QStringLiteral("Trash Metal")), 144);
    EXPECT_EQ(genreIndex(QStringLiteral("Native US")), 64);
    EXPECT_EQ(genreIndex(QString()), 255); // the empty name is slots 145..255
    EXPECT_EQ(genreIndex(QStringLiteral("blues")), std::nullopt); // exact comparison
    EXPECT_EQ(genreIndex(QStringLiteral("Thrash Metal")), std::nullopt);
    for (int i = 0; i < kNamedGenres; ++i) {
        EXPECT_EQ(genreIndex(genreName(quint8(i))), i) << "names are unique";
    }
}

TEST(Genres, SortedListHoldsEveryNamedGenreAlphabetically)
{
    const QList<quint8> sorted = genresSorted();
    ASSERT_EQ(sorted.size(), kNamedGenres);
    EXPECT_EQ(QSet<quint8>(sorted.begin(), sorted.end()).size(), kNamedGenres);
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        EXPECT_LE(
            QString::compare(genreName(sorted[i - 1]), genreName(sorted[i]), Qt::CaseInsensitive),
            0);
    }
    EXPECT_EQ(genreName(sorted.first()), QStringLiteral("Acapella"));
    EXPECT_EQ(genreName(sorted.last()), QStringLiteral("Vocal"));
}

} // namespace
} // namespace zov
