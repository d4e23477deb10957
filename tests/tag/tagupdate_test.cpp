// Filling TagUpdate: from the tag editor's fields, and from a grid row through the generated
// update of the read.
#include "tag/tagupdate.h"
#include "tag/tailformat.h"

#include "support/tracktexts.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(TagUpdateFill, TheEditorsTrackFieldDecidesTheLastTwoCommentBytes)
{
    const struct {
        const char *track;
        QString comment; // as written
    } cases[] = {
        {"0", QStringLiteral("Live").leftJustified(30)},
        {"", QStringLiteral("Live").leftJustified(30)},
        {"12", commentWithTrack(QStringLiteral("Live"), 12)},
        {"255", commentWithTrack(QStringLiteral("Live"), 255)},
    };
    for (const auto &c : cases) {
        EditorValues f;
        f.comment = QStringLiteral("Live");
        f.track = QString::fromLatin1(c.track);
        const EditorSave save = tagUpdateFromEditor(f);
        EXPECT_TRUE(save.tagPresent);
        EXPECT_EQ(save.update.newComment, c.comment) << c.track;
    }
    // Track and genre alone hold no text: nothing is written.
    EditorValues onlyNumbers;
    onlyNumbers.track = QStringLiteral("5");
    onlyNumbers.genre = QStringLiteral("Rock");
    EXPECT_FALSE(tagUpdateFromEditor(onlyNumbers).tagPresent);
}

// One reading of a track text for every writer: the editor's Save writes no track for a text
// without a byte, a grid row (which "Keep changes!" refuses before) puts none either; neither
// ever writes a number's low byte.
TEST(TagUpdateFill, EveryTrackTextHasOneByteOrNone)
{
    const QString live = QStringLiteral("Live");
    for (const test::TrackText &c : test::trackTexts()) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(testing::Message() << "track \"" << c.text << '"');
        EXPECT_EQ(trackByteOf(text),
                  c.byte ? std::optional<quint8>(quint8(*c.byte)) : std::nullopt);

        EditorValues f;
        f.comment = live;
        f.track = text;
        const QString editor = tagUpdateFromEditor(f).update.newComment;
        const int byte = c.byte.value_or(0);
        EXPECT_EQ(editor, byte ? commentWithTrack(live, quint8(byte)) : live.leftJustified(30));

        GridRow row;
        row.comment = live;
        row.track = text;
        const QString grid = generatedTagFromGridRow(row).newComment;
        // A cell that holds a storable number puts both track bytes, 0 too.
        EXPECT_EQ(grid, !text.isEmpty() && c.byte ? commentWithTrack(live, quint8(byte))
                                                  : live.leftJustified(30));
    }
}

TEST(TagUpdateFill, AGeneratedUpdateReplacesOnlyWhatItHasAValueFor)
{
    TagInfo read;
    read.longTitle = QStringLiteral("A long title that the record cannot hold");
    read.longArtist = QStringLiteral("Nordlicht");
    read.longAlbum = QStringLiteral("Gold");
    read.year = QStringLiteral("1999");
    read.comment = QStringLiteral("Live");
    read.trackByte = 4;
    read.genre = 17;

    GeneratedTag nothing; // every value empty, genre 0
    TagInfo info = read;
    const TagUpdate kept = applyGeneratedTag(nothing, info);
    EXPECT_EQ(kept.newTitle, read.longTitle);
    EXPECT_EQ(kept.newArtist, read.longArtist);
    EXPECT_EQ(kept.newYear, read.year);
    EXPECT_EQ(kept.newComment, commentWithTrack(read.comment, 4)); // the track is not lost
    EXPECT_EQ(kept.newGenre, 17);
    EXPECT_TRUE(info.tagPresent);

    GridRow row;
    row.artist = QStringLiteral("Sonnenschein");
    row.genre = QStringLiteral("Jazz");
    info = read;
    const TagUpdate u = applyGeneratedTag(generatedTagFromGridRow(row), info);
    EXPECT_EQ(u.newTitle, QString(30, QLatin1Char(' '))); // an empty cell overwrites
    EXPECT_EQ(u.newArtist, QStringLiteral("Sonnenschein").leftJustified(30));
    EXPECT_EQ(info.longArtist, u.newArtist);
    EXPECT_EQ(u.newComment, QString(30, QLatin1Char(' ')));
    EXPECT_EQ(u.newYear, QStringLiteral("    "));
    EXPECT_EQ(u.newGenre, 8);
    EXPECT_EQ(info.genre, 8);
}

} // namespace
} // namespace zov
