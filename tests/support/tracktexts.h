#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace zov::test {

// A track text as every writer of a track receives it, and the track byte it must store:
// none (nullopt) when the record's byte cannot hold it, so that the writer refuses it (or, in
// the tag editor, writes no track) instead of storing some other number.
struct TrackText {
    const char *text;
    std::optional<int> byte;
};

inline QList<TrackText> trackTexts()
{
    return {{"", 0},
            {"0", 0},
            {"1", 1},
            {"255", 255},
            {"256", {}},
            {"300", {}},         // 300 must not become its low byte, 44
            {"99999999999", {}}, // more digits than an int holds
            {" 7", 7},
            {"7a", {}},
            {"-1", {}}};
}

// The track byte that the 128 bytes of a record at the end of `file` carry: 0 without one
// (the ID3v1.1 rule: byte 125 zero and byte 126 not).
inline int trackByteOnDisk(const QByteArray &file)
{
    const QByteArray tag = file.right(128);
    return tag.size() == 128 && tag[125] == '\0' ? quint8(tag[126]) : 0;
}

} // namespace zov::test
