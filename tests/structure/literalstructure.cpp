#include "structure/literalstructure.h"

#include <functional>
#include <set>
#include <utility>

namespace zov::literal {
namespace {

bool isNumber(const QString &state)
{
    return state != "aa" && state != "al" && state != "vaar" && state != "va" && state != "z";
}

bool isNumberOfAtLeast(const QString &state, int threshold)
{
    return isNumber(state) && state.toLongLong() >= threshold;
}

QString upperAsciiOnly(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() >= 'a' && c.unicode() <= 'z') {
            c = QChar(c.unicode() - 32);
        }
    }
    return text;
}

using KeyOf = std::function<QString(const Entry &)>;

QString artistKey(const Entry &e)
{
    return e.artist.toUpper();
}
QString albumKey(const Entry &e)
{
    return e.album.toUpper();
}
QString artistAlbumKey(const Entry &e)
{
    return (e.artist + e.album).toUpper();
}

// Sub-steps 1 and 2 of passes 1 and 3: count and total of the entries with the key that
// `counted` admits, their state the count and their groupSize the total.
void countGroup(QList<Entry> &entries, const QString &key, const KeyOf &keyOf,
                const std::function<bool(const Entry &)> &counted)
{
    qint64 count = 0;
    qint64 total = 0;
    for (const Entry &e : entries) {
        if (keyOf(e) == key && counted(e)) {
            count += e.isMp3 ? 1 : 0;
            total += e.size;
        }
    }
    for (Entry &e : entries) {
        if (keyOf(e) == key && counted(e)) {
            e.state = QString::number(count);
            e.groupSize = total;
        }
    }
}

void pass1(QList<Entry> &entries, const StructureSettings &settings)
{
    if (settings.createDirs == CreateDirs::Album) {
        return;
    }
    const bool both = settings.createDirs == CreateDirs::ArtistAndAlbum;
    const KeyOf keyOf = both ? KeyOf(artistAlbumKey) : KeyOf(artistKey);
    std::set<QString> keys;
    for (const Entry &e : entries) {
        if (!e.artist.isEmpty() && (!both || !e.album.isEmpty())) {
            keys.insert(keyOf(e));
        }
    }
    for (const QString &key : keys) {
        countGroup(entries, key, keyOf, [](const Entry &) { return true; });
        for (Entry &e : entries) {
            if (isNumberOfAtLeast(e.state, settings.artistRepeatings)) {
                e.state = settings.searchAlbum ? "aa" : "z";
            }
        }
    }
}

void pass2(QList<Entry> &entries, const StructureSettings &settings)
{
    if (!settings.searchSampler || !settings.useExclusions) {
        return;
    }
    for (Entry &e : entries) {
        for (const QString &excluded : settings.excludedAlbums) {
            const bool contained =
                excluded.isEmpty() || upperAsciiOnly(e.album).contains(upperAsciiOnly(excluded));
            if (contained && e.state != "aa") {
                e.state = "va";
            }
        }
    }
}

void pass3(QList<Entry> &entries, const StructureSettings &settings)
{
    std::set<QString> keys;
    for (const Entry &e : entries) {
        if (e.state != "aa" && e.state != "va" && e.state != "z") {
            keys.insert(albumKey(e));
        }
    }
    for (const QString &key : keys) {
        if (key.isEmpty()) {
            continue;
        }
        countGroup(entries, key, albumKey,
                   [](const Entry &e) { return e.state != "aa" && e.state != "va"; });
        for (Entry &e : entries) {
            if (isNumberOfAtLeast(e.state, settings.artistRepeatings)) {
                e.state = settings.searchSampler ? "al" : "z";
            }
        }
    }
}

void pass4(QList<Entry> &entries, const StructureSettings &settings)
{
    std::set<QString> keys;
    for (const Entry &e : entries) {
        if (e.state != "aa" && e.state != "al" && e.state != "va" && e.state != "z") {
            keys.insert(artistKey(e));
        }
    }
    for (const QString &key : keys) {
        qint64 count = 0;
        for (const Entry &e : entries) {
            if (artistKey(e) == key && e.state != "aa" && e.state != "al") {
                count += e.isMp3 ? 1 : 0;
            }
        }
        for (Entry &e : entries) {
            if (artistKey(e) == key && e.state != "aa" && e.state != "al") {
                e.state = QString::number(count);
                e.groupSize = e.size;
            }
        }
        for (Entry &e : entries) {
            if (isNumber(e.state)) {
                e.state = e.state.toLongLong() >= settings.variousRepeatings ? "vaar" : "va";
                if (!settings.searchVarious) {
                    e.state = "z";
                }
            }
        }
    }
}

struct Group {
    QString key;  // phases 1 to 3
    qint64 entry; // phase 4
    qint64 size = 0;
    bool placed = false;
};

struct Phase {
    QList<Entry> &entries;
    QString state;
    KeyOf keyOf;
    bool ownEntryOnly = false;
};

void place(Phase &phase, QList<Group> groups, qint64 capacity, Totals &result)
{
    std::vector<qint64> sizes;
    for (const Group &g : groups) {
        sizes.push_back(g.size);
    }
    QList<Group> sorted;
    for (const qsizetype i : exchangeSorted(sizes)) {
        sorted.append(groups[i]);
    }
    for (int n = 1;; ++n) {
        if (result.totals.size() < n) {
            result.totals.append(0);
        }
        qint64 total = result.totals[n - 1];
        bool allPlaced = true;
        for (Group &g : sorted) {
            if (g.size > capacity) {
                result.overflow = true;
            } else if (!g.placed && total + g.size <= capacity) {
                for (qsizetype i = 0; i < phase.entries.size(); ++i) {
                    Entry &e = phase.entries[i];
                    const bool assigned = phase.ownEntryOnly
                                              ? i == g.entry
                                              : e.state == phase.state && phase.keyOf(e) == g.key;
                    if (assigned) {
                        e.cdrNumber = n;
                    }
                }
                total += g.size;
                g.placed = true;
            }
            allPlaced = allPlaced && g.placed;
        }
        result.totals[n - 1] = total;
        if (allPlaced || result.overflow) {
            return;
        }
    }
}

// Phases 1 to 3: one group per distinct key in order of first appearance.
QList<Group> keyedGroups(const Phase &phase, bool sizeIsTotal)
{
    QList<Group> groups;
    for (const Entry &e : phase.entries) {
        if (e.state != phase.state) {
            continue;
        }
        bool known = false;
        for (Group &g : groups) {
            if (g.key == phase.keyOf(e)) {
                known = true;
                g.size += sizeIsTotal ? e.size : 0;
            }
        }
        if (!known) {
            groups.append({phase.keyOf(e), -1, sizeIsTotal ? e.size : e.groupSize});
        }
    }
    return groups;
}

} // namespace

void classify(QList<Entry> &entries, const StructureSettings &settings)
{
    pass1(entries, settings);
    pass2(entries, settings);
    pass3(entries, settings);
    pass4(entries, settings);
}

Totals pack(QList<Entry> &entries, const StructureSettings &settings)
{
    Totals result;
    const qint64 capacity = qint64(settings.cdrMegabytes) * 1048576;
    if (settings.searchAlbum && settings.createDirs != CreateDirs::Album) {
        Phase phase{entries, "aa",
                    settings.createDirs == CreateDirs::Artist ? KeyOf(artistKey)
                                                              : KeyOf(artistAlbumKey)};
        place(phase, keyedGroups(phase, false), capacity, result);
    }
    if (settings.searchAlbum) {
        Phase phase{entries, "vaar", artistAlbumKey};
        place(phase, keyedGroups(phase, true), capacity, result);
    }
    if (settings.searchSampler) {
        Phase phase{entries, "al", albumKey};
        place(phase, keyedGroups(phase, false), capacity, result);
    }
    if (settings.searchVarious) {
        Phase phase{entries, "va", artistAlbumKey, true};
        QList<Group> groups;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (entries[i].state == "va") {
                groups.append({QString(), i, entries[i].size});
            }
        }
        place(phase, groups, capacity, result);
    }
    return result;
}

std::vector<qsizetype> exchangeSorted(const std::vector<qint64> &sizes)
{
    std::vector<std::pair<qint64, qsizetype>> items;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        items.emplace_back(sizes[i], qsizetype(i));
    }
    for (std::size_t pass = 0; pass < items.size(); ++pass) {
        for (std::size_t j = 0; j + 1 < items.size(); ++j) {
            if (items[j].first >= items[j + 1].first) {
                std::swap(items[j], items[j + 1]);
            }
        }
    }
    std::vector<qsizetype> order;
    for (const auto &item : items) {
        order.push_back(item.second);
    }
    return order;
}

} // namespace zov::literal
