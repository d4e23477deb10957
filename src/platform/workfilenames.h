#pragma once

#include <QLatin1StringView>
#include <QString>

namespace zov {

// Every file ZOV keeps in WorkDir, named once. The rename run's lists and the journal are
// UTF-8 text, one full path a line, written with LF and read with LF or CR LF.
namespace workfile {
inline constexpr char kDirectories[] = "dl.zov";
inline constexpr char kFiles[] = "fl.zov";
inline constexpr char kTemporaryNames[] = "fl_.zov";
inline constexpr char kApprovedInPreview[] = "fl_pre.zov";
inline constexpr char kUndoOld[] = "undo1.zov";
inline constexpr char kUndoNew[] = "undo2.zov";
// Beside each journal: which file each pair moved (device and inode, one pair a line), so
// that Undo moves back only the files the batch moved.
inline constexpr char kUndoIdentities[] = "undoid.zov";
// The cleanup's own journal, in the same form.
inline constexpr char kCleanupUndoOld[] = "cleanundo1.zov";
inline constexpr char kCleanupUndoNew[] = "cleanundo2.zov";
inline constexpr char kCleanupUndoIdentities[] = "cleanundoid.zov";
// The conversion of file names that are not UTF-8: one line a file, the old path with "\xNN"
// escapes (bytenames.h), a tab, the new path.
inline constexpr char kNameConversion[] = "names.zov";
// Beside it: which file each of its lines renamed (device and inode, one line of names.zov a
// line, in the same order), so that the undo moves back only the files the conversion renamed.
inline constexpr char kNameConversionIdentities[] = "namesid.zov";
inline constexpr char kSiblings[] = "DIR.ZOV";            // the focus cycle's siblings
inline constexpr char kUnknownSiblings[] = "DIR2.ZOV";    // and those it could not place
inline constexpr char kWriteTest[] = "~temp.zov";         // the start's write test
inline constexpr char kPlaylist[] = "wpl.zov";            // the player's playlist copy
inline constexpr char kSendTo[] = "sendto.zov";           // the send-to list
inline constexpr char kCleanupScripts[] = "cleanup.zov";  // the saved cleanup scripts
inline constexpr char kTagJournal[] = "tagundo.zov";      // a tag write's old tails
inline constexpr char kTagJournalLock[] = "tagundo.lock"; // held while a tag write runs
inline constexpr char kBatchLock[] = "batch.lock";        // held while a journaled batch runs
inline constexpr char kMoveRecord[] = "move.zov";         // a move to another file system
inline constexpr char kTailChanges[] = "tails.zov";       // the journal's appended/cut tails
inline constexpr char kBreakFiles[] = "fl_2.zov";         // the breaker's list of files
} // namespace workfile

// The path of a work file in `workDir`.
inline QString workFilePath(const QString &workDir, const char *name)
{
    return workDir + QLatin1Char('/') + QLatin1StringView(name);
}

} // namespace zov
