#pragma once

#include <QString>

namespace zov::bench {

// What a generated collection holds.
struct Mix {
    int albums = 0, splitAlbums = 0, samplers = 0, strayGroups = 0;
};

// Writes `n` songs into `dir`, in one group after another until there are `n`: albums by one
// artist (about half the groups, every eighth of them split into CD1 and CD2), samplers of as
// many artists as songs, and strays (one to three songs of an artist from a pool small enough
// that some artists gather four songs or more). They get shuffled names, so the listing mixes
// the groups as a download folder does. Each is a sparse file of 2 to 9 MB with its tag at the
// end; with `frameHeader` also a frame header at its start (one more block of the disk per
// file). `writers` threads write them. Returns their logical size in bytes.
qint64 writeCollection(const QString &dir, int n, Mix &mix, bool frameHeader, int writers);

// Lets zov-cli write its default ZOV.INI into `configDir`, then turns the CD-R packing on.
void writeConfigWithPacking(const QString &cli, const QString &configDir);

// The Mix as "12 albums, 1 of them split, 3 samplers, 9 stray groups".
QString describe(const Mix &mix);

} // namespace zov::bench
