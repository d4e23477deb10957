#include "structure/classification.h"


#include <algorithm>

namespace zov {
namespace {

constexpr qint64 kBytesPerMinute = 9203595;
constexpr qint64 kBytesPerMegabyte = 1048576;

// Counts over the positions 0 to n - 1.
class Fenwick {
public:
    explicit Fenwick(qsizetype n) : m_tree(n + 1, 0) {}

    void add(qsizetype position, int delta)
    {
        for (qsizetype i = position + 1; i < qsizetype(m_tree.size()); i += i & -i) {
            m_tree[i] += delta;
        }
    }
    // The sum over the positions before `position`.
    qsizetype before(qsizetype position) const
    {
        qsizetype sum = 0;
        for (qsizetype i = position; i > 0; i -= i & -i) {
            sum += m_tree[i];
        }
        return sum;
    }
    // The position at which the sum, counted from the front, reaches `rank` (from 1).
    qsizetype find(qsizetype rank) const
    {
        qsizetype position = 0;
        qsizetype step = 1;
        while (step * 2 < qsizetype(m_tree.size())) {
            step *= 2;
        }
        for (; step > 0; step /= 2) {
            if (position + step < qsizetype(m_tree.size()) && m_tree[position + step] < rank) {
                position += step;
                rank -= m_tree[position];
            }
        }
        return position;
    }

private:
    std::vector<qsizetype> m_tree;
};

// The order in which the sort's passes leave the k elements of one size. Seen from them,
// smaller sizes do not matter and larger ones are interchangeable blockers. While blockers
// lead, a pass only sends one of them to the end. Once an element of the size leads, a pass
// carries it to the end of the leading run of its size (the run rotates left by one) and sends
// the first blocker behind the run to the end; when the last blocker between the run and the
// next element of the size has gone, the two join. gaps[i]: the blockers between the i-th and
// the (i+1)-th element; rotations: the passes left once all have joined.
//
// The run is kept as a list L read from a start index s (L[s..] then L[..s]): a rotation moves
// s, joining the next element inserts it at s. The insert positions do not depend on the
// elements, so L is built afterwards from the last insert to the first.
std::vector<qsizetype> orderOfEquals(const std::vector<qsizetype> &positions,
                                     const std::vector<qsizetype> &gaps, qsizetype rotations)
{
    const qsizetype k = positions.size();
    std::vector<qsizetype> insertAt(k, 0);
    qsizetype start = 0;
    for (qsizetype i = 1; i < k; ++i) {
        start = (start + gaps[i - 1]) % i;
        insertAt[i] = start;
        ++start;
    }
    start = (start + rotations) % k;

    Fenwick freeSlots(k);
    for (qsizetype slot = 0; slot < k; ++slot) {
        freeSlots.add(slot, 1);
    }
    std::vector<qsizetype> list(k);
    for (qsizetype i = k - 1; i >= 0; --i) {
        const qsizetype slot = freeSlots.find(insertAt[i] + 1);
        list[slot] = positions[i];
        freeSlots.add(slot, -1);
    }
    std::rotate(list.begin(), list.begin() + start, list.end());
    return list;
}

struct PackGroup {
    qint64 size = 0;
    QList<qsizetype> members; // the entries that the group's placing assigns
};

// One phase's placing. The groups are walked in ascending order and a CD-R's free space only
// shrinks, so a CD-R takes the still unplaced groups in order up to the first that does not
// fit: the unplaced ones are always the tail of that order.
void placeGroups(const std::vector<PackGroup> &groups, qint64 capacity, CdrPacking &packing)
{
    std::vector<qint64> sizes;
    sizes.reserve(groups.size());
    for (const PackGroup &group : groups) {
        sizes.push_back(group.size);
    }
    const std::vector<qsizetype> order = exchangeSortOrder(sizes);
    const qsizetype fitting =
        std::find_if(order.begin(), order.end(), [&](qsizetype g) { return sizes[g] > capacity; }) -
        order.begin();
    packing.overflow = packing.overflow || fitting < qsizetype(order.size());

    qsizetype next = 0;
    for (int number = 1;; ++number) {
        if (packing.totals.size() < number) {
            packing.totals.append(0);
        }
        qint64 &total = packing.totals[number - 1];
        for (; next < fitting && total + sizes[order[next]] <= capacity; ++next) {
            for (const qsizetype entry : groups[order[next]].members) {
                packing.cdrNumber[entry] = number;
            }
            total += sizes[order[next]];
        }
        if (packing.overflow || next == fitting) {
            return;
        }
    }
}

enum class GroupSize { FirstEntry, EntryTotal };

// The groups of the entries in `state`, one per distinct key, in order of first appearance.
std::vector<PackGroup> groupsByKey(const QList<StructureEntry> &entries,
                                   const std::vector<Classification> &classes, EntryState state,
                                   const std::vector<int> &keyOf, int keys, GroupSize sizing)
{
    std::vector<PackGroup> groups;
    std::vector<qsizetype> groupOf(size_t(keys), -1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (classes[i].state != state) {
            continue;
        }
        qsizetype &index = groupOf[size_t(keyOf[size_t(i)])];
        if (index < 0) {
            index = qsizetype(groups.size());
            groups.push_back({sizing == GroupSize::FirstEntry ? classes[i].groupSize : 0, {}});
        }
        PackGroup &group = groups[size_t(index)];
        group.members.append(i);
        if (sizing == GroupSize::EntryTotal) {
            group.size += entries[i].size;
        }
    }
    return groups;
}

} // namespace

std::vector<qsizetype> exchangeSortOrder(const std::vector<qint64> &sizes)
{
    const qsizetype n = sizes.size();
    std::vector<qsizetype> byValue(n);
    for (qsizetype i = 0; i < n; ++i) {
        byValue[i] = i;
    }
    // Largest first, each size's elements in input order.
    std::sort(byValue.begin(), byValue.end(), [&](qsizetype a, qsizetype b) {
        return sizes[a] != sizes[b] ? sizes[a] > sizes[b] : a < b;
    });

    std::vector<qsizetype> result(n);
    Fenwick larger(n); // the positions of the sizes done so far, all larger than the current
    qsizetype end = n;
    for (qsizetype first = 0; first < n;) {
        qsizetype last = first;
        while (last < n && sizes[byValue[last]] == sizes[byValue[first]]) {
            ++last;
        }
        const std::vector<qsizetype> positions(byValue.begin() + first, byValue.begin() + last);
        std::vector<qsizetype> gaps;
        qsizetype rotations = n - larger.before(positions.front());
        for (std::size_t i = 1; i < positions.size(); ++i) {
            gaps.push_back(larger.before(positions[i]) - larger.before(positions[i - 1]));
            rotations -= gaps.back();
        }
        const std::vector<qsizetype> order = orderOfEquals(positions, gaps, rotations);
        end -= qsizetype(order.size());
        std::copy(order.begin(), order.end(), result.begin() + end);
        for (const qsizetype position : positions) {
            larger.add(position, 1);
        }
        first = last;
    }
    return result;
}

CdrPacking packOnCdrs(const QList<StructureEntry> &entries,
                      const std::vector<Classification> &classes, const StructureSettings &settings)
{
    return packOnCdrs(entries, entryKeys(entries), classes, settings);
}

CdrPacking packOnCdrs(const QList<StructureEntry> &entries, const EntryKeys &keys,
                      const std::vector<Classification> &classes, const StructureSettings &settings)
{
    CdrPacking packing;
    packing.cdrNumber.assign(entries.size(), -1);
    const qint64 capacity = qint64(settings.cdrMegabytes) * kBytesPerMegabyte;

    if (settings.searchAlbum && settings.createDirs != CreateDirs::Album) {
        const bool byAlbum = settings.createDirs == CreateDirs::ArtistAndAlbum;
        placeGroups(groupsByKey(entries, classes, EntryState::ArtistAlbum,
                                byAlbum ? keys.artistAlbum : keys.artist,
                                byAlbum ? keys.artistAlbums : keys.artists, GroupSize::FirstEntry),
                    capacity, packing);
    }
    if (settings.searchAlbum) {
        placeGroups(groupsByKey(entries, classes, EntryState::ArtistVarious, keys.artistAlbum,
                                keys.artistAlbums, GroupSize::EntryTotal),
                    capacity, packing);
    }
    if (settings.searchSampler) {
        placeGroups(groupsByKey(entries, classes, EntryState::Sampler, keys.album, keys.albums,
                                GroupSize::FirstEntry),
                    capacity, packing);
    }
    if (settings.searchVarious) {
        std::vector<PackGroup> groups;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (classes[i].state == EntryState::Various) {
                groups.push_back({entries[i].size, {i}}); // one file: its own size
            }
        }
        placeGroups(groups, capacity, packing);
    }
    return packing;
}

QString cdrDirectoryName(int number, qint64 total)
{
    return QStringLiteral("CD%1_%2min (%3MB)")
        .arg(number)
        .arg(total / kBytesPerMinute + 1)
        .arg(total / kBytesPerMegabyte + 1);
}

} // namespace zov
