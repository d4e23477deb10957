#pragma once

#include <QString>

namespace zov {

// The rules of the tag editor's fields and names that are not widgets.

// The name field refuses the nine characters a file name may not hold: a typed one at the
// end is taken out again. True when one was (the dialog then beeps).
bool refuseLastNameChar(QString *text);

// Leaving the name field: an empty or all-space name is the saved name again.
QString nameOnLeave(const QString &text, const QString &savedName);

// Why a name from the name field cannot be a file name here, or None.
enum class NameProblem { None, Empty, DotName, TooLong, Forbidden };
NameProblem checkNewName(const QString &name);
QString nameProblemMessage(NameProblem problem, const QString &name);

// Where a rename of a file in `directory` to `name` goes: `name`.mp3, or when a file of that
// name exists, `name` (1).mp3, (2), ... the first number that is free.
QString freeNamePath(const QString &directory, const QString &name);

// In copy mode a file without a track number gets the previous file's track plus one (none
// when that was 0 or less).
int copyModeTrack(int previousTrack);

// The year as its field shows it: the four bytes of the record without the NUL and control
// characters a text field would hold unseen, and without the spaces around it, so that a year
// of four NULs shows empty and can be typed over. An untouched field writes the bytes as they
// were read (see saveEditorFields).
QString shownYear(const QString &stored);

// A typed track that the track byte cannot hold (256 or more, or below 0) is none, as
// trackByteOf reads it.
int trackFieldValue(int typed);

// The label of a text field: "Title (12)", or "Title (31) extended" past the 30 characters
// of the record (title, artist and album only).
QString fieldLabel(const QString &name, qsizetype length, bool canBeExtended);

// The header says "ID3Tag / Lyrics3 V2.0 (extended Tag)" exactly when one of the three texts
// is longer than the record holds.
bool needsExtendedTag(const QString &title, const QString &artist, const QString &album);

} // namespace zov
