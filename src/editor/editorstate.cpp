#include "editor/editorstate.h"

#include "editor/editorrules.h"
#include "tag/genres.h"

namespace zov {

EditorFields EditorState::open(const QString &fileName, const TagInfo &tag,
                               const EditorFields &previous)
{
    EditorFields f;
    f.name = fileName.chopped(std::min<qsizetype>(4, fileName.size()));
    f.title = tag.longTitle;
    m_stripActive = false;
    m_role = DirectoryRole::DirectoryIsAlbum;
    const int own = tag.trackByte;
    if (m_copyMode) {
        f.artist = m_copied.artist;
        f.album = m_copied.album;
        f.comment = m_copied.comment;
        f.year = m_copied.year;
        f.genre = m_copied.genre;
        f.track = own > 0 ? own : copyModeTrack(m_lastTrack);
        return f;
    }
    f.artist = tag.longArtist;
    f.album = tag.longAlbum;
    f.comment = tag.comment;
    f.year = shownYear(tag.year);
    f.track = own;
    f.genre = tag.tagPresent ? genreName(tag.genre) : previous.genre;
    return f;
}

void EditorState::saveAndCopy(const EditorFields &fields, bool sampler)
{
    m_copyMode = true;
    m_copied = fields;
    if (sampler) {
        m_copied.artist.clear();
    }
    m_lastTrack = fields.track;
}

void EditorState::storeClipboard(const EditorFields &fields)
{
    const QString genre = m_clipboard.genre;
    m_clipboard = fields;
    // A name the table does not hold keeps the genre stored before.
    if (!genreIndex(fields.genre)) {
        m_clipboard.genre = genre;
    }
    m_clipboardFilled = true;
}

EditorFields EditorState::insertClipboard(EditorFields fields, const ClipboardChoice &choice)
{
    if (choice.title) {
        fields.title = m_clipboard.title;
    }
    if (choice.artist) {
        fields.artist = m_clipboard.artist;
    }
    if (choice.album) {
        fields.album = m_clipboard.album;
    }
    if (choice.comment) {
        fields.comment = m_clipboard.comment;
    }
    if (choice.year) {
        fields.year = m_clipboard.year;
    }
    if (choice.genre) {
        fields.genre = m_clipboard.genre;
    }
    m_stripStore = textsOf(fields);
    m_stripActive = false;
    fields.genreListEnabled = true;
    return fields;
}

EditorFields EditorState::toggleStrip(EditorFields fields)
{
    m_stripActive = !m_stripActive;
    if (m_stripActive) {
        m_stripStore = textsOf(fields);
        fields.title.clear();
        fields.artist.clear();
        fields.album.clear();
        fields.comment.clear();
        fields.year.clear();
    } else {
        fields.title = m_stripStore.title;
        fields.artist = m_stripStore.artist;
        fields.album = m_stripStore.album;
        fields.comment = m_stripStore.comment;
        fields.year = m_stripStore.year;
    }
    fields.genreListEnabled = !m_stripActive;
    return fields;
}

DirectoryRole EditorState::takeDirectoryRole()
{
    const DirectoryRole role = m_role;
    m_role = otherRole(m_role);
    return role;
}

} // namespace zov
