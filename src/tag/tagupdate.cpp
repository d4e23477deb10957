#include "tag/tagupdate.h"

#include "tag/genres.h"
#include "tag/tailformat.h"

namespace zov {
namespace {

QString padded(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

// The track field's number: empty, "0" or no number give none; 1 to 255 otherwise (the field
// holds no more).
quint8 trackNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 && n <= 255 ? quint8(n) : quint8(0);
}

// The comment to write: padded to 30, its last two characters the zero byte and the track.
QString commentToWrite(const QString &comment, quint8 track)
{
    const QString full = padded(comment, tail::kComment.width);
    return track == 0 ? full : commentWithTrack(full, track);
}

} // namespace

EditorValues editorValuesOf(const TagInfo &info)
{
    EditorValues f;
    f.title = info.longTitle;
    f.artist = info.longArtist;
    f.album = info.longAlbum;
    f.comment = info.comment;
    f.year = info.year;
    f.track = QString::number(info.trackByte);
    f.genre = genreName(info.genre);
    return f;
}

EditorSave tagUpdateFromEditor(const EditorValues &fields)
{
    using namespace tail;
    EditorSave save;
    save.tagPresent = !fields.title.isEmpty() || !fields.artist.isEmpty() ||
                      !fields.album.isEmpty() || !fields.comment.isEmpty() ||
                      !fields.year.isEmpty();
    TagUpdate &u = save.update;
    u.newTitle = padded(fields.title, kTextWidth);
    u.newArtist = padded(fields.artist, kTextWidth);
    u.newAlbum = padded(fields.album, kTextWidth);
    u.newComment = commentToWrite(fields.comment, trackNumber(fields.track));
    u.newYear = padded(fields.year, kYear.width);
    u.newGenre = genreIndex(fields.genre).value_or(quint8(255));
    return save;
}

GeneratedTag generatedTagFromGridRow(const GridRow &row)
{
    using namespace tail;
    GeneratedTag g;
    g.newTitle = padded(row.title, kTextWidth);
    g.newArtist = padded(row.artist, kTextWidth);
    g.newAlbum = padded(row.album, kTextWidth);
    g.newComment = padded(row.comment, kComment.width);
    if (!row.track.isEmpty()) {
        g.newComment = commentWithTrack(g.newComment, quint8(row.track.trimmed().toInt() & 0xFF));
    }
    g.newYear = padded(row.year, kYear.width);
    g.newGenre = row.genre.isEmpty() ? quint8(0) : genreIndex(row.genre).value_or(quint8(0));
    return g;
}

TagUpdate applyGeneratedTag(const GeneratedTag &generated, TagInfo &info)
{
    const auto take = [](const QString &value, QString &read) -> const QString & {
        if (!value.isEmpty()) {
            read = value;
        }
        return read;
    };
    TagUpdate u;
    u.newTitle = take(generated.newTitle, info.longTitle);
    u.newArtist = take(generated.newArtist, info.longArtist);
    u.newAlbum = take(generated.newAlbum, info.longAlbum);
    u.newComment = !generated.newComment.isEmpty() ? generated.newComment
                                                   : commentToWrite(info.comment, info.trackByte);
    u.newYear = take(generated.newYear, info.year);
    if (generated.newGenre != 0) {
        info.genre = generated.newGenre;
    }
    u.newGenre = info.genre;
    info.tagPresent = true;
    return u;
}

} // namespace zov
