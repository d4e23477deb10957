#pragma once

#include "platform/interaction.h"
#include "rename/renamesettings.h"
#include "tag/taginfo.h"

#include <QString>

#include <optional>

namespace zov {

// A composed name is held to this many characters, and to this many bytes in the file
// system's encoding, so that name + a collision suffix such as " (99)" + ".mp3" still fits the
// 255 bytes a Linux file name may have.
constexpr int kMaxNameChars = 231;
constexpr int kMaxNameBytes = 255 - 5 - 4;

// Reads a file's tag as the rename run does: the nine characters a file name may not hold are
// replaced by the settings' replacement characters, then "ETT" is cut to 78 characters and
// "EAR" and "EAL" to 54.
TagInfo readTagForRename(const QString &path, const RenameSettings &settings,
                         Interaction &interaction);
// The cuts of that read, for a tag read with the replacement already.
void cutLongFieldsForRename(TagInfo &tag);

// Every selected field has a non-empty 30-byte value.
bool isComposable(const TagInfo &tag, const RenameSettings &settings);

// The run form: the new base name (without extension) of a file read by readTagForRename, or
// nullopt when the file is not composable. Applies the Joliet budget and the length hold; a
// leading "." becomes "_" (the name would be hidden otherwise).
// Not for user-defined mode (see userDefinedName).
std::optional<QString> composeRunName(const TagInfo &tag, const QString &oldFileName,
                                      const RenameSettings &settings);

// The live form shown in the status bar: no character replacement, no length cuts. Empty
// when the file is not composable.
QString composeLiveName(const TagInfo &tag, const QString &oldFileName,
                        const RenameSettings &settings);

// The user-defined name of the counter-th file: counter + delimiter + text (the counter with
// at least two digits), or the text alone with keep numbers on.
QString userDefinedName(int counter, const RenameSettings &settings);

// The first `m` characters of `text` (none when m <= 0), never splitting a surrogate pair.
QString cutTo(const QString &text, int m);

} // namespace zov
