#include "tag/tagupdate.h"

#include "tag/genres.h"
#include "tag/tailformat.h"

namespace zov {
namespace {

QString padded(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

// The comment to write: padded to 30, its last two characters the zero byte and the track.
QString commentToWrite(const QString &comment, quint8 track)
{
    const QString full = padded(comment, tail::kComment.width);
    return track == 0 ? full : commentWithTrack(full, track);
}

} // namespace

std::optional<quint8> trackByteOf(const QString &text)
{
    if (text.isEmpty()) {
        return quint8(0);
    }
    const QString digits = text.trimmed();
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    // Counted digit by digit and given up past 255, so that no length of digits can overflow.
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        value = value * 10 + (c.unicode() - '0');
        if (value > 255) {
            return std::nullopt;
        }
    }
    return quint8(value);
}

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
    u.newComment = commentToWrite(fields.comment, trackByteOf(fields.track).value_or(0));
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
    if (const std::optional<quint8> track = trackByteOf(row.track); !row.track.isEmpty() && track) {
        g.newComment = commentWithTrack(g.newComment, *track);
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
