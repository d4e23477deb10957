#pragma once

#include "platform/interaction.h"
#include "tag/taginfo.h"
#include "tag/tailformat.h"

#include <QString>

namespace zov {

struct TagReadOptions {
    // The rename run reads with the replacement of the nine characters a file name may not
    // hold; every other reader reads the bytes as they are.
    const ByteReplacement *replacement = nullptr;
};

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
