#pragma once

#include <QString>
#include <QStringList>

namespace zov::test {

// Files with every kind of end a reader meets, `rounds` times over, each round's texts its
// own: no tag, ID3v1, ID3v1.1, a Lyrics3 v2.00 block that fits the first read and one that
// does not, a damaged block (no "LYRICSBEGIN" where its trailer says), a trailer whose size
// does not fit the file, a read-only file, a file of 100 bytes and one of 130 that ends in
// "TAG" (both too short), a directory with an MP3 name (it cannot be read as a file) and a
// path whose file is gone. Returns the paths in list order (the kinds interleaved).
QStringList writeTailCorpus(const QString &dir, int rounds);

// The kinds of writeTailCorpus, one round's worth.
constexpr int kTailKinds = 12;

} // namespace zov::test
