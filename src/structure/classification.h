#pragma once

#include "structure/structuresettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace zov {

// Where an entry of a structure build ends, which decides its target directory.
enum class EntryState {
    ArtistAlbum,   // "aa": Album/artist/album/[CD n/]
    Sampler,       // "al": Sampler/album/[CD n/]
    ArtistVarious, // "vaar": Album/artist/Various/
    Various,       // "va": Various/
    Stays,         // "z": not moved
};

// "aa", "al", "vaar", "va", "z".
QString entryStateCode(EntryState state);

// `text`.toUpper(), the form in which the passes and the packing compare names; quicker for
// the ASCII text most tags hold.
QString upperKey(const QString &text);

// One file of a structure build, in input order: a tagged MP3 file, or an attachment (a cover
// picture or text file carried along with its album, which counts toward the totals of its
// group but not toward the repeatings).
struct StructureEntry {
    QString artist; // the names as directory names: cleaned and never "." or hidden
    QString album;
    qint64 size = 0;
    bool isMp3 = true;
};

struct Classification {
    EntryState state = EntryState::Stays;
    qint64 groupSize = 0; // the total recorded for the entry's group by the last pass that
                          // counted it (its own size in the Various pass), 0 when none did
};

// The names of the entries as the passes and the packing compare them (upperKey of the
// artist, of the album and of the two run together), each distinct key given a number from 0,
// so that the passes count in arrays instead of looking names up again and again. albumText
// numbers the album names as they are (the excluded names are looked for in them).
struct EntryKeys {
    std::vector<int> artist, album, artistAlbum, albumText; // per entry
    int artists = 0, albums = 0, artistAlbums = 0;          // the numbers of distinct keys
    QStringList albumTexts;                                 // by albumText
};

// Numbers the keys of the entries, each distinct name upper-cased once.
EntryKeys entryKeys(const QList<StructureEntry> &entries);
// The same from numbers the caller has given the names already (from 0, in order of first
// appearance): entries with the same artistText[i] have the same artist, and those with the
// same albumText[i] the same album.
EntryKeys entryKeys(const QList<StructureEntry> &entries, const std::vector<int> &artistText,
                    std::vector<int> albumText);

// The four counting passes (albums, excluded album names, samplers, artists inside Various),
// one result per entry, in O(n).
std::vector<Classification> classifyEntries(const QList<StructureEntry> &entries,
                                            const StructureSettings &settings);
std::vector<Classification> classifyEntries(const QList<StructureEntry> &entries,
                                            const EntryKeys &keys,
                                            const StructureSettings &settings);

// The packing onto CD-R-sized directories.
struct CdrPacking {
    std::vector<int> cdrNumber; // per entry: the CD-R directory it was packed into, from 1;
                                // -1 for none
    QList<qint64> totals;       // totals[n - 1]: the bytes packed into CD-R n
    bool overflow = false;      // a group was larger than the capacity
};

// The packing of the classified entries onto CD-Rs of settings.cdrMegabytes, phase by phase
// (artist albums, artists inside Various, samplers, Various), in O(n log n). It runs whether or
// not packing is switched on; the caller uses it only when it is.
CdrPacking packOnCdrs(const QList<StructureEntry> &entries,
                      const std::vector<Classification> &classes,
                      const StructureSettings &settings);
CdrPacking packOnCdrs(const QList<StructureEntry> &entries, const EntryKeys &keys,
                      const std::vector<Classification> &classes,
                      const StructureSettings &settings);

// The order in which a sort of `sizes` ascending leaves them when it runs exactly
// sizes.size() passes, each comparing neighbours from the first pair to the last and
// exchanging them when the left one is greater than or equal to the right one (so equal sizes
// change places on every pass): result[i] is the index into `sizes` of the i-th group.
// Computed in O(n log n) without running those passes.
std::vector<qsizetype> exchangeSortOrder(const std::vector<qint64> &sizes);

// The name of CD-R directory `number` with `total` bytes: "CD1_66min (573MB)".
QString cdrDirectoryName(int number, qint64 total);

} // namespace zov
