#include "structure/classification.h"

#include <QHash>

#include <algorithm>
#include <utility>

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
void countArtistAlbums(const QList<StructureEntry> &entries, const EntryKeys &keys,
                       const StructureSettings &settings, std::vector<Tally> &tallies)
{
    if (settings.createDirs == CreateDirs::Album) {
        return;
    }
    const bool byAlbum = settings.createDirs == CreateDirs::ArtistAndAlbum;
    const std::vector<int> &keyOf = byAlbum ? keys.artistAlbum : keys.artist;
    const int groups = byAlbum ? keys.artistAlbums : keys.artists;
    std::vector<char> isKey(size_t(groups), 0);
    std::vector<GroupSum> sums(static_cast<size_t>(groups));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const StructureEntry &entry = entries[i];
        const size_t key = size_t(keyOf[size_t(i)]);
        if (!entry.artist.isEmpty() && (!byAlbum || !entry.album.isEmpty())) {
            isKey[key] = 1;
        }
        addTo(sums[key], entry);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const size_t key = size_t(keyOf[size_t(i)]);
        if (!isKey[key]) {
            continue;
        }
        const GroupSum &sum = sums[key];
        tallies[i].recount(sum.count, sum.total);
        if (sum.count >= settings.artistRepeatings) {
            tallies[i].settle(settings.searchAlbum ? EntryState::ArtistAlbum : EntryState::Stays);
        }
    }
}

// Pass 2, each album name tested once.
void excludeAlbumNames(const QList<StructureEntry> &entries, const EntryKeys &keys,
                       const StructureSettings &settings, std::vector<Tally> &tallies)
{
    if (!settings.searchSampler || !settings.useExclusions) {
        return;
    }
    QStringList excluded;
    for (const QString &name : settings.excludedAlbums) {
        excluded.append(asciiUpper(name));
    }
    std::vector<signed char> isExcluded(size_t(keys.albumTexts.size()), -1); // -1: not tested
    const auto excludes = [&](int album) {
        signed char &known = isExcluded[size_t(album)];
        if (known < 0) {
            const QString upper = asciiUpper(keys.albumTexts[album]);
            known = std::any_of(excluded.cbegin(), excluded.cend(), [&](const QString &name) {
                return name.isEmpty() || upper.contains(name);
            });
        }
        return known != 0;
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!tallies[i].is(EntryState::ArtistAlbum) && excludes(keys.albumText[size_t(i)])) {
            tallies[i].settle(EntryState::Various);
        }
    }
}

// Pass 3, on the same grounds as pass 1. The keys come from the entries still counting, the
// groups take in the entries left "z" by pass 1 too.
void countSamplers(const QList<StructureEntry> &entries, const EntryKeys &keys,
                   const StructureSettings &settings, std::vector<Tally> &tallies)
{
    std::vector<char> isKey(size_t(keys.albums), 0);
    std::vector<GroupSum> sums(size_t(keys.albums));
    const auto inGroup = [&](qsizetype i) {
        return !tallies[i].is(EntryState::ArtistAlbum) && !tallies[i].is(EntryState::Various);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const size_t key = size_t(keys.album[size_t(i)]);
        if (tallies[i].counting && !entries[i].album.isEmpty()) {
            isKey[key] = 1;
        }
        if (inGroup(i)) {
            addTo(sums[key], entries[i]);
        }
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const size_t key = size_t(keys.album[size_t(i)]);
        if (!inGroup(i) || !isKey[key]) {
            continue;
        }
        const GroupSum &sum = sums[key];
        tallies[i].recount(sum.count, sum.total);
        if (sum.count >= settings.artistRepeatings) {
            tallies[i].settle(settings.searchSampler ? EntryState::Sampler : EntryState::Stays);
        }
    }
}

// Pass 4. An entry of a later key is converted early by the sweep after each key, but its own
// key counts it again, and that last count decides; so every entry of a key ends by the
// count of its artist, and no entry is left counting.
void countArtistsInVarious(const QList<StructureEntry> &entries, const EntryKeys &keys,
                           const StructureSettings &settings, std::vector<Tally> &tallies)
{
    std::vector<char> isKey(size_t(keys.artists), 0);
    std::vector<qint64> counts(size_t(keys.artists), 0);
    const auto inGroup = [&](qsizetype i) {
        return !tallies[i].is(EntryState::ArtistAlbum) && !tallies[i].is(EntryState::Sampler);
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const size_t key = size_t(keys.artist[size_t(i)]);
        if (tallies[i].counting) {
            isKey[key] = 1;
        }
        if (inGroup(i)) {
            counts[key] += entries[i].isMp3 ? 1 : 0;
        }
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const size_t key = size_t(keys.artist[size_t(i)]);
        if (!inGroup(i) || !isKey[key]) {
            continue;
        }
        const qint64 count = counts[key];
        tallies[i].recount(count, entries[i].size);
        if (!settings.searchVarious) {
            tallies[i].settle(EntryState::Stays);
        } else {
            tallies[i].settle(count >= settings.variousRepeatings ? EntryState::ArtistVarious
                                                                  : EntryState::Various);
        }
    }
}

// Gives each distinct text a number from 0, in order of first appearance.
class Numbering {
public:
    // The number of `text`, and whether it is new.
    std::pair<int, bool> numberOf(const QString &text)
    {
        const auto it = m_numbers.constFind(text);
        if (it != m_numbers.constEnd()) {
            return {*it, false};
        }
        const int number = int(m_numbers.size());
        m_numbers.insert(text, number);
        return {number, true};
    }
    int size() const { return int(m_numbers.size()); }

private:
    QHash<QString, int> m_numbers;
};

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

EntryKeys entryKeys(const QList<StructureEntry> &entries)
{
    Numbering artists, albums;
    std::vector<int> artistText, albumText;
    artistText.reserve(size_t(entries.size()));
    albumText.reserve(size_t(entries.size()));
    for (const StructureEntry &entry : entries) {
        artistText.push_back(artists.numberOf(entry.artist).first);
        albumText.push_back(albums.numberOf(entry.album).first);
    }
    return entryKeys(entries, artistText, std::move(albumText));
}

EntryKeys entryKeys(const QList<StructureEntry> &entries, const std::vector<int> &artistText,
                    std::vector<int> albumText)
{
    // Most names come again and again: each distinct one is upper-cased once. The key of
    // artist and album together is their upper-cased texts run together (upper-casing goes
    // character by character, so that is the upper-cased concatenation): two pairs that run
    // together to the same text ("AB" + "C", "A" + "BC") are one key.
    Numbering artistKeys, albumKeys, joinedKeys;
    std::vector<int> artistKeyOf, albumKeyOf; // by the number of the text as it is
    QStringList upperArtists, upperAlbums;    // by key
    QHash<quint64, int> joinedOf;             // artist key << 32 | album key
    EntryKeys keys;
    const size_t n = size_t(entries.size());
    keys.artist.reserve(n);
    keys.album.reserve(n);
    keys.artistAlbum.reserve(n);
    const auto keyOf = [](const QString &text, int number, Numbering &upperKeys,
                          std::vector<int> &keyOfText, QStringList &uppers) {
        if (size_t(number) == keyOfText.size()) {
            const QString upper = upperKey(text);
            const auto [key, isNew] = upperKeys.numberOf(upper);
            if (isNew) {
                uppers.append(upper);
            }
            keyOfText.push_back(key);
        }
        return keyOfText[size_t(number)];
    };
    for (size_t i = 0; i < n; ++i) {
        const StructureEntry &entry = entries[qsizetype(i)];
        const int artist =
            keyOf(entry.artist, artistText[i], artistKeys, artistKeyOf, upperArtists);
        const int album = keyOf(entry.album, albumText[i], albumKeys, albumKeyOf, upperAlbums);
        if (size_t(albumText[i]) == size_t(keys.albumTexts.size())) {
            keys.albumTexts.append(entry.album);
        }
        const quint64 pair = quint64(quint32(artist)) << 32 | quint32(album);
        auto it = joinedOf.constFind(pair);
        if (it == joinedOf.constEnd()) {
            it = joinedOf.insert(
                pair, joinedKeys.numberOf(upperArtists[artist] + upperAlbums[album]).first);
        }
        keys.artist.push_back(artist);
        keys.album.push_back(album);
        keys.artistAlbum.push_back(*it);
    }
    keys.albumText = std::move(albumText);
    keys.artists = artistKeys.size();
    keys.albums = albumKeys.size();
    keys.artistAlbums = joinedKeys.size();
    return keys;
}

std::vector<Classification> classifyEntries(const QList<StructureEntry> &entries,
                                            const StructureSettings &settings)
{
    return classifyEntries(entries, entryKeys(entries), settings);
}

std::vector<Classification> classifyEntries(const QList<StructureEntry> &entries,
                                            const EntryKeys &keys,
                                            const StructureSettings &settings)
{
    std::vector<Tally> tallies(entries.size());
    countArtistAlbums(entries, keys, settings, tallies);
    excludeAlbumNames(entries, keys, settings, tallies);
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
