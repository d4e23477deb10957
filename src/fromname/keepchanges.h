#pragma once

#include "fromname/extraction.h"
#include "platform/interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zov {

struct KeepResult {
    QStringList stored;   // paths whose tags now hold their rows
    QStringList failed;   // paths that could not be written (each named in one message)
    QList<int> badTracks; // row numbers whose track cell is not a number from 0 to 255
    bool ran = false;     // false: a bad track cell stopped the store before any write
};

// "Keep changes!" for the given rows of the files in `directory`: every row is checked first
// (a track cell that is empty or a number from 0 to 255), and a bad one stops the store before
// the first write with a message naming the rows; then every row is stored through the tag
// writer as one crash-safe batch, and the files that could not be written are named in one
// message at the end.
KeepResult keepRows(const QList<GeneratedTagRow> &rows, const QString &directory,
                    const QString &workDir, Interaction &interaction);

} // namespace zov
