#include "editor/editorsave.h"

#include "tag/tagwriter.h"

namespace zov {

EditorValues editorValues(const EditorFields &fields)
{
    return {fields.title,   fields.artist, fields.album,
            fields.comment, fields.year,   QString::number(fields.track),
            fields.genre};
}

bool saveEditorFields(const QString &path, const TagInfo &read, const EditorFields &fields,
                      bool strip, const QString &workDir, Interaction &interaction)
{
    if (strip) {
        return !read.tagFoundAtRead || stripTags(path, read, workDir, interaction);
    }
    const EditorSave save = tagUpdateFromEditor(editorValues(fields));
    if (!save.tagPresent) {
        return true; // five empty texts write nothing
    }
    return writeTag(path, save.update, read, workDir, interaction);
}

} // namespace zov
