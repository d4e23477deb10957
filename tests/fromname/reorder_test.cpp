#include "fromname/reorder.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>

namespace zov {
namespace {

// The reorder as the page's rules word it, exchange by exchange.
QList<qsizetype> literalReorder(const QList<ReorderKey> &keys)
{
    QList<qsizetype> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    for (qsizetype p = 0; p < rows.size(); ++p) {
        for (qsizetype q = 0; q < rows.size(); ++q) {
            const ReorderKey &kp = keys[rows[p]];
            const ReorderKey &kq = keys[rows[q]];
            if (kq.splits >= kp.splits && kq.length >= kp.length) {
                std::swap(rows[p], rows[q]);
            }
        }
    }
    return rows;
}

std::string shown(const QList<ReorderKey> &keys)
{
    std::string s;
    for (const ReorderKey &k : keys) {
        s += "(" + std::to_string(k.splits) + "," + std::to_string(k.length) + ")";
    }
    return s;
}

TEST(Reorder, EqualRowsAndTheHighestKey)
{
    // Sorted rising; the equal lower rows in reverse order, the highest ones rotated.
    const QList<ReorderKey> keys{{3, 20}, {2, 10}, {3, 20}, {2, 10}, {3, 20}, {1, 5}};
    EXPECT_TRUE(keysFormAChain(keys));
    EXPECT_EQ(reorderedIndexes(keys), literalReorder(keys));
    EXPECT_EQ(reorderedIndexes(keys), (QList<qsizetype>{5, 3, 1, 0, 4, 2}));
    EXPECT_FALSE(keysFormAChain({{3, 13}, {2, 18}}));
    EXPECT_EQ(reorderedIndexes({}), QList<qsizetype>());
    EXPECT_EQ(reorderedIndexes({{2, 9}}), QList<qsizetype>{0});
}

// Many small keys, so that most rows tie with others: keys on one chain (every two ordered,
// where the quick procedure runs) and keys of any kind.
TEST(Reorder, TheSameOrderAsTheExchangeLoop)
{
    // ZOV_REORDER_SEED repeats a run.
    const QByteArray given = qgetenv("ZOV_REORDER_SEED");
    const unsigned seed = given.isEmpty() ? std::random_device()() : given.toUInt();
    std::cout << "reorder seed " << seed << std::endl;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const QList<ReorderKey> chain{{1, 8}, {1, 9}, {2, 9}, {2, 12}, {3, 12}, {4, 15}, {4, 16}};
    int chains = 0;
    for (int round = 0; round < 4000; ++round) {
        const int n = int(random() % 40);
        const bool onChain = round % 2 == 0;
        const int span = 1 + int(random() % chain.size());
        QList<ReorderKey> keys;
        for (int i = 0; i < n; ++i) {
            keys << (onChain ? chain[random() % span]
                             : ReorderKey{qsizetype(random() % 3), qsizetype(random() % 3)});
        }
        if (onChain) {
            ASSERT_TRUE(keysFormAChain(keys)) << shown(keys);
            ++chains;
        }
        ASSERT_EQ(reorderedIndexes(keys), literalReorder(keys)) << shown(keys);
    }
    EXPECT_EQ(chains, 2000);
}

// Longer lists of wider keys, some past what one packed word holds, against the loop.
TEST(Reorder, LongListsAndWideKeys)
{
    std::mt19937 random(20261224);
    struct Case {
        int rows;
        qsizetype mostSplits;
        qsizetype mostLength;
    };
    const Case cases[] = {
        {300, 5, 60}, {257, 1, 2}, {100, 0xFFFF, 0xFFFF}, {90, 3, 0x10000}, {90, 0x10000, 3}};
    for (const Case &c : cases) {
        for (int round = 0; round < 20; ++round) {
            QList<ReorderKey> keys;
            for (int i = 0; i < c.rows; ++i) {
                keys << ReorderKey{qsizetype(random() % std::uint64_t(c.mostSplits + 1)),
                                   qsizetype(random() % std::uint64_t(c.mostLength + 1))};
            }
            keys << ReorderKey{c.mostSplits, 0} << ReorderKey{0, c.mostLength};
            ASSERT_EQ(reorderedIndexes(keys), literalReorder(keys)) << shown(keys);
        }
    }
}

} // namespace
} // namespace zov
