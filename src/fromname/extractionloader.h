#pragma once

#include "fromname/extraction.h"
#include "platform/interaction.h"
#include "platform/progress.h"
#include "tag/tagreader.h"

#include <QList>
#include <QStringList>

namespace zov {

// The files of an extraction as the grid and zov-cli both take them.
struct LoadedFiles {
    // One per path, in the order given. A file that cannot be read keeps its place: its row
    // comes from its name alone (no tag, no date), as the grid shows it.
    QList<ExtractionFile> files;
    // The indexes of the files whose tag or date could not be read, in increasing order.
    QList<qsizetype> unreadable;
};

// Reads the name, the date of the last modification and the tag of every path for the
// extraction. The tags and dates are read on the read-ahead's threads; this thread takes them
// in list order, shows each read's messages then (the too-short error names a file that cannot
// be read), lets pending events run once per file and moves the files bar from 0 to the
// number of paths.
LoadedFiles loadExtractionFiles(const QStringList &paths, const TagReadOptions &options,
                                Interaction &interaction, Progress &progress);

} // namespace zov
