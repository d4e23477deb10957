#pragma once

#include "editor/directorynames.h"
#include "tag/taginfo.h"

#include <QString>

namespace zov {

// What the tag editor shows of one file.
struct EditorFields {
    QString name; // the file name without its extension
    QString title, artist, album, comment, year;
    int track = 0; // 0: none
    QString genre; // the name the genre list shows
    bool genreListEnabled = true;
};

// The entries the insert command takes from the clipboard (its right-click menu).
struct ClipboardChoice {
    bool title = false;
    bool artist = true, album = true, comment = true, year = true, genre = true;
};

// The tag editor's state that lives from one file of a walk to the next and between walks:
// copy mode with the values it copies, the internal tag clipboard, the strip store and the
// role of the directory-name command.
class EditorState {
public:
    // Every entry point starts without copy mode.
    void startWalk() { m_copyMode = false; }

    // The fields for a file as the dialog opens: the file's values, or in copy mode the copied
    // ones with the next track number. `previous` is what the dialog showed before (its genre
    // stays for a file without a tag).
    EditorFields open(const QString &fileName, const TagInfo &tag, const EditorFields &previous);

    // "Save and copy": the next file gets these artist, album, comment, year and genre (no
    // artist with "Sampler" checked) and the track after this one.
    void saveAndCopy(const EditorFields &fields, bool sampler);
    // "Save" and "Skip" end copy mode.
    void endCopyMode() { m_copyMode = false; }
    bool copyMode() const { return m_copyMode; }

    // The internal clipboard: five texts and the genre.
    void storeClipboard(const EditorFields &fields);
    bool clipboardFilled() const { return m_clipboardFilled; }
    // The chosen entries into `fields`; strip is off afterwards, and its store holds the texts.
    EditorFields insertClipboard(EditorFields fields, const ClipboardChoice &choice);

    // "(Strip)": the first press empties the five texts and disables the genre list, the
    // second gives them back.
    EditorFields toggleStrip(EditorFields fields);
    bool stripActive() const { return m_stripActive; }

    // The role of the next directory-name press; each press takes the other one.
    DirectoryRole takeDirectoryRole();

private:
    struct Texts {
        QString title, artist, album, comment, year;
    };
    static Texts textsOf(const EditorFields &f)
    {
        return {f.title, f.artist, f.album, f.comment, f.year};
    }

    bool m_copyMode = false;
    EditorFields m_copied;
    int m_lastTrack = 0;
    bool m_clipboardFilled = false;
    EditorFields m_clipboard;
    bool m_stripActive = false;
    Texts m_stripStore;
    DirectoryRole m_role = DirectoryRole::DirectoryIsAlbum;
};

} // namespace zov
