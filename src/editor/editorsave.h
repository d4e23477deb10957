#pragma once

#include "editor/editorstate.h"
#include "platform/interaction.h"
#include "tag/tagupdate.h"

namespace zov {

// The writer's values of the editor's fields.
EditorValues editorValues(const EditorFields &fields);

// The tag editor's Save for one file read as `read`: the fields written (nothing when all five
// texts are empty; a year left as its field showed it keeps the bytes that were read), or with
// `strip` the file's tags removed. A failure has been told to the user; false then, and the
// file keeps its bytes (or, when even they could not be brought back, it has been named as
// such and the next start puts them back).
[[nodiscard]] bool saveEditorFields(const QString &path, const TagInfo &read,
                                    const EditorFields &fields, bool strip, const QString &workDir,
                                    Interaction &interaction);

} // namespace zov
