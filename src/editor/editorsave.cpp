#include "editor/editorsave.h"

#include "tag/tagwriter.h"

namespace zov {

EditorValues editorValuesOf(const EditorFields &fields)
{
    return {fields.title,   fields.artist, fields.album,
            fields.comment, fields.year,   QString::number(fields.track),
            fields.genre};
}

bool saveEditorFields(const QString &path, const TagInfo &read, const EditorFields &fields,
                      bool strip, const QString &workDir, Interaction &interaction)
{
    if (strip) {
        return stripTags(path, read, workDir, interaction);
    }
    const EditorSave save = tagUpdateFromEditor(editorValuesOf(fields));
    if (!save.tagPresent) {
        return true; // all five texts empty: the file stays as it is
    }
    return writeTag(path, save.update, read, workDir, interaction);
}

} // namespace zov
