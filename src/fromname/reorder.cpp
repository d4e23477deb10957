// The reorder of the extraction.
//
// The exchange loop is the well-known "swap when not smaller" double loop. Where all keys are
// ordered it sorts ascending, and how it treats equal keys follows from its passes:
//
// - Pass 0 carries the first row along every row whose key is at least the carried one; the
//   rows met rotate one place, and position 0 ends with the last row of the highest key.
// - From then on the rows before position i are sorted and end with a row of the highest
//   key. Pass i takes the row at i: a lower row is inserted before the first row of its key
//   (so equal lower rows end in the reverse order of their passes), a highest row before the
//   first highest row; the carried row is then the last row of the prefix, and it rotates
//   through the highest rows after i, the last of which ends at i.
//
// The lower rows never move between pass 0 and their own pass, so they end sorted by key,
// ties in reverse order of their position after pass 0. The highest rows only shift between
// the prefix and the rows after i, which two double-ended queues follow in constant time per
// pass. With keys that are not all ordered (a name with more pieces but fewer characters) the
// prefix is no longer sorted and the loop's result depends on every exchange; the loop itself
// gives it then, on rows packed with their keys into single words where they fit.
#include "fromname/reorder.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <numeric>
#include <vector>

namespace zov {
namespace {

bool atLeast(const ReorderKey &a, const ReorderKey &b)
{
    return a.splits >= b.splits && a.length >= b.length;
}

bool lexLess(const ReorderKey &a, const ReorderKey &b)
{
    return a.splits != b.splits ? a.splits < b.splits : a.length < b.length;
}

QList<qsizetype> exchangeLoop(const QList<ReorderKey> &keys)
{
    QList<qsizetype> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    // The keys move with their rows, so that the loop reads them in place.
    std::vector<ReorderKey> at(keys.begin(), keys.end());
    for (qsizetype p = 0; p < rows.size(); ++p) {
        for (qsizetype q = 0; q < rows.size(); ++q) {
            if (atLeast(at[q], at[p])) {
                std::swap(rows[p], rows[q]);
                std::swap(at[p], at[q]);
            }
        }
    }
    return rows;
}

// A row and its key in one word: the splits, the length, the row's index, 16, 16 and 32 bits.
using PackedRow = std::uint64_t;
constexpr qsizetype kMostPacked = 0xFFFF;

bool packs(const ReorderKey &k)
{
    return k.splits >= 0 && k.splits <= kMostPacked && k.length >= 0 && k.length <= kMostPacked;
}

// The exchange loop on packed rows. Row p's slot is held aside while its pass runs: its
// exchange with itself changes nothing, and every other exchange takes the held row.
QList<qsizetype> packedExchangeLoop(const QList<ReorderKey> &keys)
{
    std::vector<PackedRow> at;
    at.reserve(std::size_t(keys.size()));
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const ReorderKey &k = keys[i];
        at.push_back(PackedRow(k.splits) << 48 | PackedRow(k.length) << 32 | PackedRow(i));
    }
    const auto pass = [](PackedRow *first, PackedRow *last, PackedRow held) {
        for (; first != last; ++first) {
            const PackedRow row = *first;
            // Without a branch: whether a row is taken follows no pattern to predict.
            const bool take =
                ((row >> 48) >= (held >> 48)) & ((row >> 32 & 0xFFFF) >= (held >> 32 & 0xFFFF));
            *first = take ? held : row;
            held = take ? row : held;
        }
        return held;
    };
    PackedRow *const begin = at.data();
    PackedRow *const end = begin + at.size();
    for (PackedRow *p = begin; p != end; ++p) {
        *p = pass(p + 1, end, pass(begin, p, *p));
    }
    QList<qsizetype> rows;
    rows.reserve(keys.size());
    for (const PackedRow row : at) {
        rows << qsizetype(row & 0xFFFFFFFF);
    }
    return rows;
}

QList<qsizetype> chainOrder(const QList<ReorderKey> &keys)
{
    QList<qsizetype> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (rows.isEmpty()) {
        return rows;
    }
    for (qsizetype q = 1; q < rows.size(); ++q) { // pass 0
        if (atLeast(keys[rows[q]], keys[rows[0]])) {
            std::swap(rows[0], rows[q]);
        }
    }
    const ReorderKey highest = keys[rows[0]];
    std::deque<qsizetype> prefix{rows[0]}; // the highest rows before i, in order
    std::deque<qsizetype> after;           // the highest rows from i on, in order
    for (qsizetype j = 1; j < rows.size(); ++j) {
        if (keys[rows[j]] == highest) {
            after.push_back(rows[j]);
        }
    }
    QList<qsizetype> lower; // in the order of their passes
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const qsizetype carried = prefix.back();
        if (keys[rows[i]] == highest) {
            prefix.push_front(after.front());
            after.pop_front();
        } else {
            lower << rows[i];
        }
        if (after.empty()) {
            continue; // the carried row comes back to i: the end of the prefix again
        }
        prefix.pop_back();
        prefix.push_back(after.back());
        after.pop_back();
        after.push_front(carried);
    }
    std::reverse(lower.begin(), lower.end());
    std::stable_sort(lower.begin(), lower.end(),
                     [&keys](qsizetype a, qsizetype b) { return lexLess(keys[a], keys[b]); });
    QList<qsizetype> result = lower;
    result.append(QList<qsizetype>(prefix.begin(), prefix.end()));
    return result;
}

} // namespace

bool keysFormAChain(const QList<ReorderKey> &keys)
{
    QList<ReorderKey> sorted = keys;
    std::sort(sorted.begin(), sorted.end(), lexLess);
    return std::adjacent_find(sorted.begin(), sorted.end(),
                              [](const ReorderKey &a, const ReorderKey &b) {
                                  return b.length < a.length;
                              }) == sorted.end();
}

QList<qsizetype> reorderedIndexes(const QList<ReorderKey> &keys)
{
    if (keysFormAChain(keys)) {
        return chainOrder(keys);
    }
    const bool packed = keys.size() <= 0xFFFFFFFF && std::all_of(keys.begin(), keys.end(), packs);
    return packed ? packedExchangeLoop(keys) : exchangeLoop(keys);
}

} // namespace zov
