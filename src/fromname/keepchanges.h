#pragma once

#include "fromname/extraction.h"
#include "platform/interaction.h"
#include "tag/tagupdate.h"
#include "tag/tailjournal.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zov {

struct KeepResult {
    QStringList stored;         // paths whose tags now hold their rows
    QStringList failed;         // paths that could not be written (each named in one message)
    QList<FailedFile> failures; // the same paths, each with what went wrong
    QList<int> badTracks;       // row numbers whose track cell is not a number from 0 to 255
    bool ran = false;           // false: a bad track cell stopped the store before any write
};

// "Keep changes!" for the given rows of the files in `directory`: every row is checked first
// (a track cell that is empty or a number from 0 to 255), and a bad one stops the store before
// the first write with a message naming the rows; then every row is stored through the tag
// writer as one crash-safe batch, and the files that could not be written are named in one
// message at the end.
KeepResult keepRows(const QList<GeneratedTagRow> &rows, const QString &directory,
                    const QString &workDir, Interaction &interaction);

// The same for rows whose files lie anywhere: paths[i] is the file of rows[i] (the command
// line takes files from several directories). The sizes must match.
KeepResult keepRowsAt(const QList<GeneratedTagRow> &rows, const QStringList &paths,
                      const QString &workDir, Interaction &interaction);

// Whether a track cell can be stored: whether trackByteOf gives it a byte (empty, or a number
// from 0 to 255 with spaces around it allowed).
bool isStorableTrack(const QString &cell);

// The grid row a generated-tag row stores: title, artist and album from columns 3 to 5,
// comment 6, year 7, genre 8, track 2.
GridRow gridRowOf(const GeneratedTagRow &row);

} // namespace zov
