#pragma once

#include "platform/interaction.h"
#include "tag/taginfo.h"
#include "tag/tailformat.h"

#include <QByteArrayView>
#include <QString>

namespace zov {

struct TagReadOptions {
    // The rename run reads with the replacement of the nine characters a file name may not
    // hold; every other reader reads the bytes as they are.
    const ByteReplacement *replacement = nullptr;
    // Keep the bytes of the old tail in TagInfo::tail, for a write that follows the read.
    bool keepTail = false;
    // A plan reads without changing anything: the attributes stay as they are.
    bool keepAttributes = false;
    // Only what taginfo() gives (whether the file ends in a tag, and its size): no message,
    // no attribute change, every other field as for a file without a tag.
    bool presenceOnly = false;
};

// What the last bytes of a file hold, parsed without touching the file: the reader, taginfo()
// and the fuzz tests all go through this.
struct FileEnd {
    enum class Status {
        TooShort,     // under 144 bytes (or unreadable, size -1): no tag is taken
        Read,         // everything there is was read: the tag, and its Lyrics3 block
        CorruptBlock, // no "LYRICSBEGIN" where the trailer says the block starts
        BlockBefore,  // the block starts before the bytes given: parse the bytes from blockStart
    };
    Status status = Status::TooShort;
    // Whole in every status, as the reader returns it; with BlockBefore, as when the block
    // cannot be read.
    TagInfo info;
    // The file offset of the block's "LYRICSBEGIN", when the trailer names a block that fits the
    // file; else -1.
    qint64 blockStart = -1;
};

// Parses `end`, the last end.size() bytes of a file of `fileSize` bytes. It needs at least the
// last 144 bytes (fewer, or more than the file has, parse as a file too short), and all bytes
// from the block's start on for the Lyrics3 block to be read.
FileEnd parseFileEnd(QByteArrayView end, qint64 fileSize,
                     const ByteReplacement *replacement = nullptr);

// Whether those bytes end in a tag that the reader takes (at least 144 bytes, "TAG").
bool endsInTag(QByteArrayView end, qint64 fileSize);

// Reads the tag and Lyrics3 block at the end of one file. Sets the file's attributes to
// normal. A file that is shorter than 144 bytes or cannot be read shows the too-short error;
// a block without "LYRICSBEGIN" where its trailer says it starts shows the corrupt-block
// message. Never writes to the file.
TagInfo get_id3tag(const QString &path, Interaction &interaction,
                   const TagReadOptions &options = {});

struct TagPresence {
    bool tagPresent = false;
    qint64 fileSize = -1;
};

// Only whether the file ends in an ID3v1 tag, and its size. No message, no attribute change.
TagPresence taginfo(const QString &path);

// The texts of the reader's messages, in the current language.
QString tooShortMessage(const QString &path);
QString corruptLyrics3Message();

} // namespace zov
