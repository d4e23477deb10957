#include "editor/editorsave.h"

#include "editor/editorrules.h"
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
    EditorSave save = tagUpdateFromEditor(editorValues(fields));
    if (!save.tagPresent) {
        return true; // five empty texts write nothing
    }
    // The year field shows the stored year without its NULs and padding; a year the user left
    // as it was shown is written with the very bytes that were read.
    if (read.tagFoundAtRead && read.year.size() == save.update.newYear.size() &&
        fields.year == shownYear(read.year)) {
        save.update.newYear = read.year;
    }
    return writeTag(path, save.update, read, workDir, interaction);
}

} // namespace zov
