#include "structure/classification.h"

#include <QHash>
#include <QSet>

namespace zov {
namespace {

// An entry while the passes count: either a count (the repeatings of its group so far) or
// its code.
struct Tally {
    bool counting = true;
    qint64 count = 0;
    EntryState code = EntryState::Stays;
    qint64 groupSize = 0;

    bool is(EntryState state) const { return !counting && code == state; }
    void settle(EntryState state)
    {
        counting = false;
        code = state;
    }
    void recount(qint64 newCount, qint64 size)
    {
        counting = true;
        count = newCount;
        groupSize = size;
    }
};

// The names as the passes compare them.
struct Keys {
    QString artist;
    QString album;
    QString artistAlbum;
};

struct GroupSum {
    qint64 count = 0;
    qint64 total = 0;
};

void addTo(GroupSum &sum, const StructureEntry &entry)
{
    sum.count += entry.isMp3 ? 1 : 0;
    sum.total += entry.size;
}

QString asciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return upper;
}

// Pass 1. Every entry whose key is one of the keys is counted with its group; the groups do
// not share entries, and a count below the threshold stays below it, so the key order and
// the sweep over the whole list after each key change nothing.
void countArtistAlbums(const QList<StructureEntry> &entries, const std::vector<Keys> &keys,
                       const StructureSettings &settings, std::vector<Tally> &tallies)
{
    if (settings.createDirs == CreateDirs::Album) {
        return;
    }
    const bool byAlbum = settings.createDirs == CreateDirs::ArtistAndAlbum;
    const auto keyOf = [&](qsizetype i) -> const QString & {
        return byAlbum ? keys[i].artistAlbum : keys[i].artist;
    };
    QSet<QString> keySet;
    QHash<QString, GroupSum> sums;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const StructureEntry &entry = entries[i];
        if (!entry.artist.isEmpty() && (!byAlbum || !entry.album.isEmpty())) {
            keySet.insert(keyOf(i));
        }
        addTo(sums[keyOf(i)], entry);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!keySet.contains(keyOf(i))) {
            continue;
        }
        const GroupSum &sum = sums[keyOf(i)];
        tallies[i].recount(sum.count, sum.total);
        if (sum.count >= settings.artistRepeatings) {
            tallies[i].settle(settings.searchAlbum ? EntryState::ArtistAlbum : EntryState::Stays);
        }
    }
}

// Pass 2.
void excludeAlbumNames(const QList<StructureEntry> &entries, const StructureSettings &settings,
                       std::vector<Tally> &tallies)
{
    if (!settings.searchSampler || !settings.useExclusions) {
        return;
    }
    QStringList excluded;
    for (const QString &name : settings.excludedAlbums) {
        excluded.append(asciiUpper(name));
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (tallies[i].is(EntryState::ArtistAlbum)) {
            continue;
        }
        const QString album = asciiUpper(entries[i].album);
        for (const QString &name : std::as_const(excluded)) {
            if (name.isEmpty() || album.contains(name)) {
                tallies[i].settle(EntryState::Various);
                break;
            }
        }
    }
}

// Pass 3, on the same grounds as pass 1. The keys come from the entries still counting, the
// groups take in the entries left "z" by pass 1 too.
void countSamplers(const QList<StructureEntry> &entries, const std::vector<Keys> &keys,
                   const StructureSettings &settings, std::vector<Tally> &tallies)
{
    QSet<QString> keySet;
    QHash<QString, GroupSum> sums;
    const auto inGroup = [&](qsizetype i) {
        return !tallies[i].is(EntryState::ArtistAlbum) && !tallies[i].is(EntryState::Various);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (tallies[i].counting && !keys[i].album.isEmpty()) {
            keySet.insert(keys[i].album);
        }
        if (inGroup(i)) {
            addTo(sums[keys[i].album], entries[i]);
        }
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!inGroup(i) || !keySet.contains(keys[i].album)) {
            continue;
        }
        const GroupSum &sum = sums[keys[i].album];
        tallies[i].recount(sum.count, sum.total);
        if (sum.count >= settings.artistRepeatings) {
            tallies[i].settle(settings.searchSampler ? EntryState::Sampler : EntryState::Stays);
        }
    }
}

// Pass 4. An entry of a later key is converted early by the sweep after each key, but its own
// key counts it again, and that last count decides; so every entry of a key ends by the
// count of its artist, and no entry is left counting.
void countArtistsInVarious(const QList<StructureEntry> &entries, const std::vector<Keys> &keys,
                           const StructureSettings &settings, std::vector<Tally> &tallies)
{
    QSet<QString> keySet;
    QHash<QString, qint64> counts;
    const auto inGroup = [&](qsizetype i) {
        return !tallies[i].is(EntryState::ArtistAlbum) && !tallies[i].is(EntryState::Sampler);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (tallies[i].counting) {
            keySet.insert(keys[i].artist);
        }
        if (inGroup(i)) {
            counts[keys[i].artist] += entries[i].isMp3 ? 1 : 0;
        }
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!inGroup(i) || !keySet.contains(keys[i].artist)) {
            continue;
        }
        const qint64 count = counts.value(keys[i].artist);
        tallies[i].recount(count, entries[i].size);
        if (!settings.searchVarious) {
            tallies[i].settle(EntryState::Stays);
        } else {
            tallies[i].settle(count >= settings.variousRepeatings ? EntryState::ArtistVarious
                                                                  : EntryState::Various);
        }
    }
}

} // namespace

QString entryStateCode(EntryState state)
{
    switch (state) {
    case EntryState::ArtistAlbum:
        return QStringLiteral("aa");
    case EntryState::Sampler:
        return QStringLiteral("al");
    case EntryState::ArtistVarious:
        return QStringLiteral("vaar");
    case EntryState::Various:
        return QStringLiteral("va");
    case EntryState::Stays:
        break;
    }
    return QStringLiteral("z");
}

QString upperKey(const QString &text)
{
    bool lower = false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return text.toUpper();
        }
        lower = lower || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    }
    if (!lower) {
        return text;
    }
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            c = QChar(c.unicode() - 'a' + 'A');
        }
    }
    return upper;
}

std::vector<Classification> classifyEntries(const QList<StructureEntry> &entries,
                                            const StructureSettings &settings)
{
    std::vector<Keys> keys;
    keys.reserve(entries.size());
    for (const StructureEntry &entry : entries) {
        keys.push_back(
            {upperKey(entry.artist), upperKey(entry.album), upperKey(entry.artist + entry.album)});
    }
    std::vector<Tally> tallies(entries.size());
    countArtistAlbums(entries, keys, settings, tallies);
    excludeAlbumNames(entries, settings, tallies);
    countSamplers(entries, keys, settings, tallies);
    countArtistsInVarious(entries, keys, settings, tallies);

    std::vector<Classification> result;
    result.reserve(tallies.size());
    for (const Tally &tally : tallies) {
        result.push_back({tally.counting ? EntryState::Stays : tally.code, tally.groupSize});
    }
    return result;
}

} // namespace zov
