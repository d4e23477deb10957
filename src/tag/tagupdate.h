#pragma once

#include "tag/taginfo.h"

#include <QString>

#include <optional>

namespace zov {

// The track byte of a track text, the one reading that every writer of a track shares (the
// editor's Save, the grid's "Keep changes!", zov-cli tag write and fromname --apply): the empty
// text is no track (0); decimal digits with spaces around them are their number when it is 0 to
// 255 (0 again no track). Anything else is no byte at all: a sign, a letter, spaces alone, or a
// number over 255, which the record's single byte cannot hold and which must not be stored as
// its low byte (300 would become track 44). The editor then writes no track, the grid and
// zov-cli refuse the text.
std::optional<quint8> trackByteOf(const QString &text);

// The two ways a TagUpdate is filled before the writer stores it: from the tag editor's fields
// when it closes with Save, and from a row of the tag grid editor, whose values travel as the
// generated update of the read-and-write operation.

// The tag editor's fields as they are when it closes.
struct EditorValues {
    QString title; // any length: a text over 30 characters goes whole into the Lyrics3 block
    QString artist;
    QString album;
    QString comment; // at most 30
    QString year;    // at most 4
    QString track;   // the track field's text; "0" or empty for none
    QString genre;   // the selected genre name; empty when none is selected
};

// What the editor shows for a file just read, before any change: the extended title, artist
// and album, the record's comment, track and year, and the genre named by its byte (a byte
// without a name shows as no selection).
EditorValues editorValuesOf(const TagInfo &info);

struct EditorSave {
    bool tagPresent = false; // one of the five texts holds text: only then is the tag written
    TagUpdate update;
};

// Save: title, artist, album and comment padded with spaces to 30 (longer texts kept whole),
// the year to 4; a track other than 0 (read by trackByteOf, a text without a byte is none) puts the
// zero byte and the track byte at the end of the comment; the genre is the last table slot of the
// selected name (none selected: 255).
EditorSave tagUpdateFromEditor(const EditorValues &fields);

// A row of the tag grid editor as "Keep changes!" stores it: the texts of its track, title,
// artist, album, comment, year and genre cells (the grid finds title, artist and album by
// their column headings).
struct GridRow {
    QString track;
    QString title;
    QString artist;
    QString album;
    QString comment;
    QString year;
    QString genre;
};

// The generated update: new values to apply after a read. An empty text and a genre of 0 mean
// that there is no new value.
struct GeneratedTag {
    QString newTitle;
    QString newArtist;
    QString newAlbum;
    QString newComment; // 30 characters, the track bytes included
    QString newYear;
    quint8 newGenre = 0;
};

// A grid row as its generated update: every text padded (an empty cell becomes 30 or 4
// spaces, so every field is overwritten); a non-empty track cell puts the zero byte and the
// track byte of trackByteOf at the end of the comment (a cell without one, which "Keep
// changes!" refuses before it gets here, puts none); the genre is the number of the cell's
// name, and an empty or unknown name, like "Blues" (0), keeps the file's genre.
GeneratedTag generatedTagFromGridRow(const GridRow &row);

// The writing step of the read for a pending generated update: each new value, where there is
// one, becomes the value to write and replaces the read value in `info` (long title, artist and
// album, year, genre); the others write what was read (the comment with its track). Sets
// `info.tagPresent`.
TagUpdate applyGeneratedTag(const GeneratedTag &generated, TagInfo &info);

} // namespace zov
