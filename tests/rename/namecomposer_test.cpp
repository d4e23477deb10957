#include "rename/namecomposer.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

TagInfo tagOf(const QString &artist, const QString &album, const QString &title, int track = 0,
              const QString &comment = {})
{
    TagInfo t;
    t.tagPresent = t.tagFoundAtRead = true;
    t.artist = artist.left(30);
    t.album = album.left(30);
    t.title = title.left(30);
    t.longArtist = artist;
    t.longAlbum = album;
    t.longTitle = title;
    t.comment = comment;
    t.trackByte = quint8(track);
    t.trackText = track == 0 ? QStringLiteral("0")
                             : QString::number(track).rightJustified(2, QLatin1Char('0'));
    return t;
}

const TagInfo kSommer =
    tagOf(QStringLiteral("Nordlicht"), QStringLiteral("Gold"), QStringLiteral("Sommer"));
const TagInfo kSommer7 = tagOf(QStringLiteral("Nordlicht"), QStringLiteral("Gold"),
                               QStringLiteral("Sommer"), 7, QStringLiteral("Live"));

struct Case {
    const char *name;
    TagInfo tag;
    const char *oldName;
    void (*adjust)(RenameSettings &);
    const char *expected;
};

TEST(ComposeRunName, NumberPlacementAndFields)
{
    const Case cases[] = {
        {"number from the old name goes first", kSommer, "05 Sommer.mp3", [](RenameSettings &) {},
         "05 - Nordlicht - Gold - Sommer"},
        {"keep numbers off", kSommer, "05 Sommer.mp3",
         [](RenameSettings &s) { s.keepNumbers = false; }, "Nordlicht - Gold - Sommer"},
        {"old-name number ignores the positions", kSommer, "Sommer [05].mp3",
         [](RenameSettings &s) { s.numberFixedPosition = FixedPosition::End; },
         "05 - Nordlicht - Gold - Sommer"},
        {"tag number before title in brackets", kSommer7, "05 Sommer.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::None;
             s.numberRelativePosition = RelativePosition::BeforeTitle;
             s.numberBrackets = NumberBrackets::Square;
         },
         "Nordlicht - Gold - [07] - Sommer"},
        {"at the end after the comment", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::End;
             s.appendComment = true;
         },
         "Nordlicht - Gold - Sommer - Live - 07"},
        {"after first choice", kSommer7, "x.mp3",
         [](RenameSettings &s) { s.numberFixedPosition = FixedPosition::AfterFirst; },
         "Nordlicht - 07 - Gold - Sommer"},
        {"after third choice", kSommer7, "x.mp3",
         [](RenameSettings &s) { s.numberFixedPosition = FixedPosition::AfterThird; },
         "Nordlicht - Gold - Sommer - 07"},
        {"after second choice with one element goes first", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::AfterSecond;
             s.secondSelection = Field::None;
             s.autoSelection = Field::None;
         },
         "07 - Nordlicht"},
        {"after third choice with two elements goes first", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::AfterThird;
             s.autoSelection = Field::None;
         },
         "07 - Nordlicht - Gold"},
        {"before artist", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::None;
             s.numberRelativePosition = RelativePosition::BeforeArtist;
             s.firstSelection = Field::Title;
             s.autoSelection = Field::Artist;
         },
         "Sommer - Gold - 07 - Nordlicht"},
        {"before artist without artist goes first", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::None;
             s.numberRelativePosition = RelativePosition::BeforeArtist;
             s.firstSelection = Field::Album;
             s.secondSelection = Field::Title;
             s.autoSelection = Field::None;
         },
         "07 - Gold - Sommer"},
        {"before album without album goes last", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::None;
             s.numberRelativePosition = RelativePosition::BeforeAlbum;
             s.secondSelection = Field::Title;
             s.autoSelection = Field::None;
         },
         "Nordlicht - Sommer - 07"},
        {"before comment", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::None;
             s.numberRelativePosition = RelativePosition::BeforeComment;
             s.appendComment = true;
             s.numberBrackets = NumberBrackets::Round;
         },
         "Nordlicht - Gold - Sommer - (07) - Live"},
        {"before comment without comment", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.numberFixedPosition = FixedPosition::None;
             s.numberRelativePosition = RelativePosition::BeforeComment;
             s.numberBrackets = NumberBrackets::Curly;
         },
         "Nordlicht - Gold - Sommer - {07}"},
        {"other order and delimiter", kSommer7, "x.mp3",
         [](RenameSettings &s) {
             s.firstSelection = Field::Title;
             s.secondSelection = Field::Artist;
             s.autoSelection = Field::None;
             s.delimiter = QStringLiteral("_");
         },
         "07_Sommer_Nordlicht"},
        {"doubled delimiters collapse",
         tagOf(QStringLiteral("Nordlicht"), QStringLiteral("Gold"), QStringLiteral(" - Sommer")),
         "x.mp3", [](RenameSettings &) {}, "Nordlicht - Gold - Sommer"},
    };
    for (const Case &c : cases) {
        RenameSettings s;
        c.adjust(s);
        EXPECT_EQ(composeRunName(c.tag, QString::fromLatin1(c.oldName), s),
                  QString::fromLatin1(c.expected))
            << c.name;
        EXPECT_EQ(composeLiveName(c.tag, QString::fromLatin1(c.oldName), s),
                  QString::fromLatin1(c.expected))
            << c.name << " (live)";
    }
}

TEST(ComposeRunName, NamesFromTagsNeverBeginWithADot)
{
    const TagInfo andYou =
        tagOf(QStringLiteral("Nordlicht"), QStringLiteral("Gold"), QStringLiteral("...And You"), 7);
    const TagInfo hack =
        tagOf(QStringLiteral(".hack"), QStringLiteral("Gold"), QStringLiteral("Sommer"));
    const struct {
        const char *name;
        TagInfo tag;
        void (*adjust)(RenameSettings &);
        const char *expected;
    } cases[] = {
        {"title alone", andYou,
         [](RenameSettings &s) {
             s.firstSelection = Field::Title;
             s.secondSelection = Field::None;
             s.autoSelection = Field::None;
             s.keepNumbers = false;
         },
         "_..And You"},
        {"artist first", hack, [](RenameSettings &) {}, "_hack - Gold - Sommer"},
        {"with Joliet", hack, [](RenameSettings &s) { s.joliet = true; }, "_hack - Gold"},
        {"a number in front", andYou,
         [](RenameSettings &s) {
             s.firstSelection = Field::Title;
             s.secondSelection = Field::None;
             s.autoSelection = Field::None;
         },
         "07 - ...And You"},
        {"dots inside stay", andYou, [](RenameSettings &s) { s.keepNumbers = false; },
         "Nordlicht - Gold - ...And You"},
    };
    for (const auto &c : cases) {
        RenameSettings s;
        c.adjust(s);
        EXPECT_EQ(composeRunName(c.tag, QStringLiteral("x.mp3"), s),
                  QString::fromLatin1(c.expected))
            << c.name;
    }
}

TEST(ComposeRunName, ASelectedEmptyFieldMakesTheFileNotComposable)
{
    RenameSettings s;
    const TagInfo noTitle = tagOf(QStringLiteral("Nordlicht"), QStringLiteral("Gold"), QString());
    EXPECT_EQ(composeRunName(noTitle, QStringLiteral("05 a.mp3"), s), std::nullopt);
    EXPECT_EQ(composeLiveName(noTitle, QStringLiteral("05 a.mp3"), s), QString());
    s.autoSelection = Field::None;
    EXPECT_EQ(composeRunName(noTitle, QStringLiteral("a.mp3"), s),
              QStringLiteral("Nordlicht - Gold"));
    // Presence is decided by the 30-byte value, not the long one.
    TagInfo longOnly = noTitle;
    longOnly.longTitle = QStringLiteral("From the block");
    s.autoSelection = Field::Title;
    EXPECT_FALSE(isComposable(longOnly, s));
}

TEST(ComposeRunName, JolietBudget)
{
    const QString t60(60, QLatin1Char('t'));
    const QString a40(40, QLatin1Char('a'));
    const QString l40(40, QLatin1Char('l'));
    const QString c30(30, QLatin1Char('c'));
    const struct {
        const char *name;
        TagInfo tag;
        void (*adjust)(RenameSettings &);
        QString expected;
    } cases[] = {
        {"one element, no comment: 54", tagOf(a40, l40, t60),
         [](RenameSettings &s) {
             s.firstSelection = Field::Title;
             s.secondSelection = Field::None;
         },
         QString(54, QLatin1Char('t'))},
        {"one element with comment: 2B/3 and the rest", tagOf(a40, l40, t60, 0, c30),
         [](RenameSettings &s) {
             s.firstSelection = Field::Title;
             s.secondSelection = Field::None;
             s.appendComment = true;
         },
         QString(34, QLatin1Char('t')) + QStringLiteral(" - ") + QString(17, QLatin1Char('c'))},
        {"two elements with title, no comment", tagOf(a40, l40, t60),
         [](RenameSettings &s) { s.secondSelection = Field::Title; },
         QString(21, QLatin1Char('a')) + QStringLiteral(" - ") + QString(30, QLatin1Char('t'))},
        {"two elements without title, no comment", tagOf(a40, l40, t60), [](RenameSettings &) {},
         QString(30, QLatin1Char('a')) + QStringLiteral(" - ") + QString(21, QLatin1Char('l'))},
        {"two elements with title and comment", tagOf(a40, l40, t60, 0, c30),
         [](RenameSettings &s) {
             s.secondSelection = Field::Title;
             s.appendComment = true;
         },
         QString(14, QLatin1Char('a')) + QStringLiteral(" - ") + QString(24, QLatin1Char('t')) +
             QStringLiteral(" - ") + QString(10, QLatin1Char('c'))},
        {"two elements without title, comment on but empty", tagOf(a40, l40, t60),
         [](RenameSettings &s) { s.appendComment = true; },
         QString(24, QLatin1Char('a')) + QStringLiteral(" - ") + QString(24, QLatin1Char('l'))},
    };
    for (const auto &c : cases) {
        RenameSettings s;
        s.joliet = true; // the automatic selection does not count
        c.adjust(s);
        const auto name = composeRunName(c.tag, QStringLiteral("x.mp3"), s);
        EXPECT_EQ(name, c.expected) << c.name;
        EXPECT_LE(name->size() + 4, 64) << c.name;
    }
    // The live view shows the names uncut.
    RenameSettings s;
    s.joliet = true;
    s.firstSelection = Field::Title;
    s.secondSelection = Field::None;
    EXPECT_EQ(composeLiveName(tagOf(a40, l40, t60), QStringLiteral("x.mp3"), s), t60);
}

TEST(ComposeRunName, NamesAreHeldTo231CharactersAndTheFileSystemsByteLimit)
{
    RenameSettings s;
    s.appendComment = true;
    s.numberFixedPosition = FixedPosition::End;
    s.numberBrackets = NumberBrackets::Square;
    const TagInfo longest =
        tagOf(QString(54, QLatin1Char('a')), QString(54, QLatin1Char('l')),
              QString(78, QLatin1Char('t')), 200, QString(30, QLatin1Char('c')));
    const QString full = composeLiveName(longest, QStringLiteral("x.mp3"), s);
    ASSERT_EQ(full.size(), 233);
    EXPECT_EQ(composeRunName(longest, QStringLiteral("x.mp3"), s), full.left(231));

    // Two bytes a character in UTF-8: the name stops before 246 bytes, at a character.
    const TagInfo umlauts =
        tagOf(QString(54, QChar(0xFC)), QString(54, QChar(0xFC)), QString(78, QChar(0xFC)));
    const QString held = *composeRunName(umlauts, QStringLiteral("x.mp3"), s);
    EXPECT_LE(held.toUtf8().size(), kMaxNameBytes);
    EXPECT_GE(held.toUtf8().size(), kMaxNameBytes - 1);
    EXPECT_TRUE(composeLiveName(umlauts, QStringLiteral("x.mp3"), s).startsWith(held));
}

TEST(ReadTagForRename, ReplacesForbiddenCharactersAndCutsLongFields)
{
    QTemporaryDir dir;
    test::RawTag raw;
    raw.artist = "Up/Down";
    raw.album = "Gold";
    raw.title = "Sommer";
    const QByteArray block = test::lyrics3Block({test::lyricsField("ETT", QByteArray(90, 't')),
                                                 test::lyricsField("EAL", QByteArray(60, 'l'))});
    const QString path = test::writeFile(dir.filePath(QStringLiteral("a.mp3")),
                                         test::audioFrames() + block + test::rawTag(raw));
    test::ScriptedAnswerer ui;
    RenameSettings s;
    const TagInfo t = readTagForRename(path, s, ui);
    EXPECT_EQ(t.longArtist, QStringLiteral("Up_Down"));
    EXPECT_EQ(t.longTitle, QString(78, QLatin1Char('t')));
    EXPECT_EQ(t.longAlbum, QString(54, QLatin1Char('l')));
    s.autoSelection = Field::None;
    EXPECT_EQ(composeRunName(t, QStringLiteral("a.mp3"), s),
              QStringLiteral("Up_Down - ") + QString(54, QLatin1Char('l')));
}

TEST(UserDefinedName, CounterAndText)
{
    RenameSettings s;
    s.userDefined = true;
    s.userDefinedText = QStringLiteral("Track");
    s.keepNumbers = false;
    EXPECT_EQ(userDefinedName(1, s), QStringLiteral("01 - Track"));
    EXPECT_EQ(userDefinedName(12, s), QStringLiteral("12 - Track"));
    EXPECT_EQ(userDefinedName(100, s), QStringLiteral("100 - Track"));
    s.keepNumbers = true;
    EXPECT_EQ(userDefinedName(3, s), QStringLiteral("Track"));

    // Four bytes and two UTF-16 units a character: held without splitting one.
    QString emoji;
    for (int i = 0; i < 100; ++i) {
        emoji += QString::fromUtf8("😀");
    }
    s.userDefinedText = emoji;
    const QString held = userDefinedName(1, s);
    EXPECT_LE(held.toUtf8().size(), kMaxNameBytes);
    EXPECT_EQ(held.size() % 2, 0);
    EXPECT_TRUE(emoji.startsWith(held));
}

TEST(CutTo, KeepsSurrogatePairsWhole)
{
    const QString s = QStringLiteral("ab") + QString::fromUtf8("😀") + QStringLiteral("c");
    EXPECT_EQ(cutTo(s, 3), QStringLiteral("ab"));
    EXPECT_EQ(cutTo(s, 4), s.left(4));
    EXPECT_EQ(cutTo(s, 0), QString());
    EXPECT_EQ(cutTo(s, -5), QString());
    EXPECT_EQ(cutTo(s, 99), s);
}

} // namespace
} // namespace zov
