#include "support/fixtures.h"
#include "tag/tailformat.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::lyrics3Block;
using test::lyricsField;
using test::RawTag;
using test::rawTag;

TagInfo parsed(const QByteArray &tag, const ByteReplacement *replacement = nullptr)
{
    EXPECT_EQ(tag.size(), 128);
    TagInfo info;
    parseTag(tag.constData(), replacement, info);
    return info;
}

TEST(TagMarkers, AcceptAnyLetterCase)
{
    for (const char *m : {"TAG", "tag", "Tag", "tAg"}) {
        EXPECT_TRUE(isTagMarker(m)) << m;
    }
    for (const char *m : {"TAH", "TA ", "XAG"}) {
        EXPECT_FALSE(isTagMarker(m)) << m;
    }
    EXPECT_TRUE(isLyrics3Trailer("lyrics200"));
    EXPECT_FALSE(isLyrics3Trailer("LYRICS201"));
}

TEST(ParseTag, TrackRule)
{
    const struct {
        const char *name;
        QByteArray tail; // comment area, bytes 97..126
        const char *trackText;
        int trackByte;
        QByteArray comment;
    } cases[] = {
        {"no track", QByteArray("Live") + QByteArray(26, '\0'), "0", 0, "Live"},
        {"track 7", QByteArray("Live") + QByteArray(24, '\0') + '\0' + '\7', "07", 7, "Live"},
        {"track 12", QByteArray(28, 'c') + '\0' + '\x0C', "12", 12, QByteArray(28, 'c')},
        {"track 200", QByteArray(28, ' ') + '\0' + '\xC8', "200", 200, ""},
        {"byte 125 not zero", QByteArray(28, 'c') + "AB", "0", 0, QByteArray(28, 'c') + "AB"},
        {"zero then zero", QByteArray(28, 'c') + '\0' + '\0', "0", 0, QByteArray(28, 'c')},
    };
    for (const auto &c : cases) {
        QByteArray tag = rawTag({});
        tag.replace(97, 30, c.tail);
        const TagInfo info = parsed(tag);
        EXPECT_EQ(info.trackText, QString::fromLatin1(c.trackText)) << c.name;
        EXPECT_EQ(info.trackByte, c.trackByte) << c.name;
        EXPECT_EQ(info.comment, QString::fromLatin1(c.comment)) << c.name;
    }
}

TEST(ParseTag, TextFieldsLoseTrailingControlBytesOnly)
{
    RawTag raw;
    raw.title = QByteArray(30, ' ');
    raw.artist = "Nordlicht \t\x01";
    raw.album = "  Gold";
    raw.year = QByteArray(4, '\0');
    raw.comment = QByteArray("a\0b", 3);
    raw.genre = 144;
    const TagInfo info = parsed(rawTag(raw));
    EXPECT_EQ(info.title, QString());
    EXPECT_EQ(info.artist, QStringLiteral("Nordlicht"));
    EXPECT_EQ(info.album, QStringLiteral("  Gold"));
    EXPECT_EQ(info.year, QString(4, QChar(0))); // the year is taken unchanged
    EXPECT_EQ(info.comment, QString::fromLatin1("a\0b", 3));
    EXPECT_EQ(info.genre, 144);
}

TEST(ParseTag, DecodesCodePage1252)
{
    RawTag raw;
    raw.title = "Gr\xFC\xDF"
                "e \x80";
    const TagInfo info = parsed(rawTag(raw));
    EXPECT_EQ(info.title, QString::fromUtf8("Grüße €"));
}

TEST(ByteReplacement, ReplacesTheNineCharactersButNotTrackOrGenre)
{
    const ByteReplacement defaults(QStringLiteral("___   --_"));
    RawTag raw;
    raw.artist = "Up/Down";
    raw.title = "\\/:*\"?<>|";
    raw.track = '/';
    raw.genre = '?';
    const TagInfo info = parsed(rawTag(raw), &defaults);
    EXPECT_EQ(info.artist, QStringLiteral("Up_Down"));
    EXPECT_EQ(info.title, QStringLiteral("___   --_"));
    EXPECT_EQ(info.trackByte, 47);
    EXPECT_EQ(info.genre, 63);

    // Without a track number, bytes 125 and 126 are comment text and are replaced.
    RawTag noTrack;
    noTrack.comment = QByteArray(28, 'c') + "?|";
    EXPECT_EQ(parsed(rawTag(noTrack), &defaults).comment,
              QString(28, QLatin1Char('c')) + QStringLiteral(" _"));

    // A replacement may be any character of the code page.
    const ByteReplacement custom(QString::fromUtf8("é"));
    char text[] = "a\\b";
    custom.apply(text, 3);
    EXPECT_EQ(QByteArray(text, 3), QByteArray("a\xE9"
                                              "b"));
}

TEST(ParseDecimalField, SkipsBlanksAndStopsAtTheFirstNonDigit)
{
    const struct {
        const char *text;
        qint64 value;
    } cases[] = {{"000123", 123}, {"  12ab", 12},     {"abc123", 0}, {"12 345", 12},
                 {" 00042", 42},  {"999999", 999999}, {"      ", 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(parseDecimalField(c.text, 6), c.value) << c.text;
    }
    EXPECT_EQ(parseDecimalField("1234567", 5), 12345); // within the width only
}

TagInfo scanned(const QByteArray &blockWithTrailer, bool *ok = nullptr)
{
    TagInfo info;
    const bool r =
        parseLyrics3Block(blockWithTrailer.left(blockWithTrailer.size() - 15), nullptr, info);
    if (ok) {
        *ok = r;
    }
    return info;
}

TEST(Lyrics3Block, ExtendedFieldsInAnyLetterCase)
{
    const QByteArray title45(45, 'T');
    for (const QByteArray id : {"ETT", "ett", "eTt"}) {
        const TagInfo info = scanned(lyrics3Block(
            {lyricsField(id, title45), lyricsField("EAR", "Artist"), lyricsField("eal", "Album")}));
        EXPECT_EQ(info.longTitle, QString::fromLatin1(title45)) << id.constData();
        EXPECT_EQ(info.longArtist, QStringLiteral("Artist"));
        EXPECT_EQ(info.longAlbum, QStringLiteral("Album"));
    }
}

TEST(Lyrics3Block, KeepsRetainedFieldsWholeAsRead)
{
    const QByteArray ind = lyricsField("IND", "110");
    const QByteArray lyr = lyricsField("LYR", "[00:01]la la");
    const QByteArray inf = lyricsField("inf", "info");
    const QByteArray aut = lyricsField("AUT", "author");
    const QByteArray img = lyricsField("IMG", "cover.jpg||");
    const TagInfo info =
        scanned(lyrics3Block({img, aut, lyricsField("XYZ", "dropped"), inf, lyr, ind}));
    EXPECT_EQ(info.keptFields[0], ind);
    EXPECT_EQ(info.keptFields[1], lyr);
    EXPECT_EQ(info.keptFields[2], inf); // the id as it was written
    EXPECT_EQ(info.keptFields[3], aut);
    EXPECT_EQ(info.keptFields[4], img);
}

TEST(Lyrics3Block, LyrWithoutDigitsIsSkippedByteByByte)
{
    const TagInfo info =
        scanned(lyrics3Block({QByteArray("LYRabcde"), lyricsField("ETT", "Found after it")}));
    EXPECT_TRUE(info.keptFields[1].isEmpty());
    EXPECT_EQ(info.longTitle, QStringLiteral("Found after it"));
}

TEST(Lyrics3Block, ALaterFieldReplacesAnEarlierOne)
{
    const TagInfo info =
        scanned(lyrics3Block({lyricsField("ETT", "first"), lyricsField("ETT", "second")}));
    EXPECT_EQ(info.longTitle, QStringLiteral("second"));
}

TEST(Lyrics3Block, AFieldRunningPastTheEndOfTheBlockIsNotTaken)
{
    // The ETT claims 40 bytes but the block ends after 10; the IND after the EAR is whole.
    const QByteArray block =
        lyrics3Block({lyricsField("EAR", "Artist"), QByteArray("ETT00040") + "0123456789"});
    const TagInfo info = scanned(block);
    EXPECT_EQ(info.longArtist, QStringLiteral("Artist"));
    EXPECT_EQ(info.longTitle, QString());

    const TagInfo kept = scanned(lyrics3Block({QByteArray("IND99999") + "x"}));
    EXPECT_TRUE(kept.keptFields[0].isEmpty());
}

TEST(Lyrics3Block, MissingBeginMarkerReadsNothing)
{
    bool ok = true;
    QByteArray block = lyrics3Block({lyricsField("ETT", "Title")});
    block[0] = 'X';
    const TagInfo info = scanned(block, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(info.longTitle, QString());
    TagInfo other;
    EXPECT_FALSE(parseLyrics3Block("LYRICS", nullptr, other));
}

TEST(ComposeTail, LongTitleAddsALyrics3BlockOf65Bytes)
{
    TagUpdate u;
    u.newTitle = QString(31, QLatin1Char('t'));
    u.newArtist = QStringLiteral("Nordlicht");
    const QByteArray tail = composeTail(u, {}, false);
    ASSERT_EQ(tail.size(), 128 + 65);
    EXPECT_EQ(tail.left(65),
              QByteArray("LYRICSBEGIN") + "ETT00031" + QByteArray(31, 't') + "000050LYRICS200");
    EXPECT_EQ(tail.mid(65, 3), QByteArray("TAG"));
    EXPECT_EQ(tail.mid(65 + 3, 30), QByteArray(30, 't'));
    EXPECT_EQ(tail.mid(65 + 33, 30), QByteArray("Nordlicht") + QByteArray(21, ' '));
}

TEST(ComposeTail, ShortValuesLeaveAnEmptyBlockOf26BytesWhereThereWasOne)
{
    TagUpdate u;
    u.newTitle = QStringLiteral("Sommer");
    const QByteArray tail = composeTail(u, {}, true);
    ASSERT_EQ(tail.size(), 26 + 128);
    EXPECT_EQ(tail.left(26), QByteArray("LYRICSBEGIN000011LYRICS200"));
}

TEST(ComposeTail, WithoutLongValuesOrBlockItIsExactlyTheTag)
{
    TagUpdate u;
    u.newTitle = QStringLiteral("Sommer");
    u.newArtist = QStringLiteral("Nordlicht");
    u.newAlbum = QStringLiteral("Gold");
    u.newYear = QStringLiteral("99");
    u.newComment = commentWithTrack(QStringLiteral("Live"), 7);
    u.newGenre = 17;
    const QByteArray tail = composeTail(u, {}, false);
    RawTag expected;
    expected.title = "Sommer";
    expected.artist = "Nordlicht";
    expected.album = "Gold";
    expected.year = "99";
    expected.comment = "Live";
    expected.track = 7;
    expected.genre = 17;
    expected.pad = ' ';
    EXPECT_EQ(tail, rawTag(expected));
    const TagInfo back = parsed(tail);
    EXPECT_EQ(back.trackText, QStringLiteral("07"));
    EXPECT_EQ(back.comment, QStringLiteral("Live"));

    // Every track byte survives, also those the code page shows as other characters.
    for (const int track : {1, 127, 128, 129, 133, 159, 255}) {
        u.newComment = commentWithTrack(QString(40, QLatin1Char('c')), quint8(track));
        const TagInfo t = parsed(composeTail(u, {}, false));
        EXPECT_EQ(t.trackByte, track);
        EXPECT_EQ(t.comment, QString(28, QLatin1Char('c')));
    }
}

TEST(ComposeTail, KeptFieldsComeFirstInTheirOrderAndRoundTrip)
{
    KeptFields kept;
    kept[0] = lyricsField("IND", "110");
    kept[3] = lyricsField("AUT", "someone");
    TagUpdate u;
    u.newTitle = QString(40, QLatin1Char('T'));
    u.newArtist = QString(31, QLatin1Char('A'));
    u.newAlbum = QString::fromUtf8("Ärger über Öl und ganz lange Sätze");
    const QByteArray tail = composeTail(u, kept, false);
    const qsizetype blockSize = tail.size() - 128 - 15;
    EXPECT_TRUE(tail.mid(11).startsWith(kept[0] + kept[3] + "ETT00040"));
    EXPECT_EQ(parseDecimalField(tail.constData() + blockSize, 6), blockSize);

    TagInfo info;
    ASSERT_TRUE(parseLyrics3Block(tail.left(blockSize), nullptr, info));
    parseTag(tail.constData() + tail.size() - 128, nullptr, info);
    EXPECT_EQ(info.keptFields, kept);
    EXPECT_EQ(info.longTitle, u.newTitle);
    EXPECT_EQ(info.longArtist, u.newArtist);
    EXPECT_EQ(info.longAlbum, u.newAlbum);
    EXPECT_EQ(info.album, u.newAlbum.left(30));
}

TEST(TailOffset, CutsOnlyWhatWasFound)
{
    TagInfo t;
    t.fileSize = 10000;
    EXPECT_EQ(t.tailOffset(), 10000); // no tag: the new tail is appended
    t.tagFoundAtRead = true;
    EXPECT_EQ(t.tailOffset(), 10000 - 128);
    t.hasLyrics3 = true;
    t.lyrics3Size = 500;
    EXPECT_EQ(t.tailOffset(), 10000 - 128); // a trailer without its block stays
    t.lyrics3BlockRead = true;
    EXPECT_EQ(t.tailOffset(), 10000 - 128 - 500);
}

} // namespace
} // namespace zov
