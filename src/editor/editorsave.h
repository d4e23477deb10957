#pragma once

#include "editor/editorstate.h"
#include "platform/interaction.h"
#include "tag/taginfo.h"
#include "tag/tagupdate.h"

#include <QString>

namespace zov {

// The tag editor's fields as the writer fills its update from them.
EditorValues editorValuesOf(const EditorFields &fields);

// Stores what the tag editor closed with in the file at `path`, read as `read` (best with
// TagReadOptions::keepTail): with `strip` its tags are removed, else the update of the fields
// is written, and nothing at all when the five texts are empty. One journaled write in
// `workDir`. True when the file holds what was asked; a failure has been told to the user.
bool saveEditorFields(const QString &path, const TagInfo &read, const EditorFields &fields,
                      bool strip, const QString &workDir, Interaction &interaction);

} // namespace zov
