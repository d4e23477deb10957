#include "platform/language.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "tag/tagreader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zov {
namespace {

using test::audioFrames;
using test::lyrics3Block;
using test::lyricsField;
using test::RawTag;
using test::rawTag;
using test::readFile;
using test::ScriptedAnswerer;
using test::writeFile;

const QString kTooShort =
    QStringLiteral("Following file is to short.\n\nThere can´t be an ID3-Tag!");

RawTag sommer()
{
    return test::sommerTag();
}

class TagReader : public ::testing::Test {
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        return writeFile(dir.filePath(name), bytes);
    }
    QTemporaryDir dir;
    ScriptedAnswerer ui;
};

TEST_F(TagReader, ReadsTheTagAtTheEnd)
{
    const TagInfo t = get_id3tag(file("a.mp3", audioFrames() + rawTag(sommer())), ui);
    EXPECT_TRUE(t.tagPresent);
    EXPECT_TRUE(t.tagFoundAtRead);
    EXPECT_EQ(t.title, QStringLiteral("Sommer"));
    EXPECT_EQ(t.longTitle, QStringLiteral("Sommer"));
    EXPECT_EQ(t.longArtist, QStringLiteral("Nordlicht"));
    EXPECT_EQ(t.longAlbum, QStringLiteral("Gold"));
    EXPECT_EQ(t.year, QStringLiteral("1999"));
    EXPECT_EQ(t.comment, QStringLiteral("Live"));
    EXPECT_EQ(t.trackText, QStringLiteral("07"));
    EXPECT_EQ(t.genre, 17);
    EXPECT_FALSE(t.hasLyrics3);
    EXPECT_TRUE(t.hasArtistOrAlbum);
    EXPECT_EQ(t.fileSize, 3 * 417 + 128);
    EXPECT_EQ(t.tailOffset(), 3 * 417);
}

TEST_F(TagReader, AFileWithoutTagReadsAsAnEmptyTag)
{
    const TagInfo t = get_id3tag(file("a.mp3", audioFrames()), ui);
    EXPECT_FALSE(t.tagPresent);
    EXPECT_EQ(t.genre, 255);
    EXPECT_EQ(t.trackByte, 0);
    EXPECT_EQ(t.trackText, QStringLiteral("0"));
    EXPECT_FALSE(t.hasArtistOrAlbum);
    EXPECT_EQ(t.tailOffset(), 3 * 417);
}

TEST_F(TagReader, ShortOrUnreadableFilesShowTheTooShortMessage)
{
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty.mp3", QByteArray()},
        {"127.mp3", QByteArray(127, 'x')},
        {"tag-only.mp3", rawTag(sommer())},
        {"143.mp3", QByteArray(15, 'x') + rawTag(sommer())}, // ends in a valid tag
    };
    for (const auto &c : cases) {
        const QString path = file(QString::fromLatin1(c.name), c.bytes);
        ui.expect(BoxKind::Error, kTooShort + QStringLiteral("\n\n") + path);
        const TagInfo t = get_id3tag(path, ui);
        EXPECT_FALSE(t.tagPresent) << c.name;
        EXPECT_EQ(t.title, QString()) << c.name;
        EXPECT_EQ(t.fileSize, c.bytes.size()) << c.name;
        EXPECT_EQ(readFile(path), c.bytes) << c.name;
    }
    for (const QString &unreadable : {dir.filePath(QStringLiteral("missing.mp3")), dir.path()}) {
        ui.expect(BoxKind::Error, kTooShort);
        EXPECT_EQ(get_id3tag(unreadable, ui).fileSize, -1);
    }
}

TEST_F(TagReader, MessagesFollowTheLanguage)
{
    const QString path = file("short.mp3", "x");
    setLanguage(Language::German);
    ui.expect(BoxKind::Error,
              QStringLiteral("Folgende Datei ist zu kurz.\n\nEs kann kein ID3-Tag vorhanden "
                             "sein!\n\n") +
                  path);
    get_id3tag(path, ui);
    QByteArray corrupt = audioFrames() + lyrics3Block({lyricsField("ETT", "x")}) + rawTag({});
    corrupt[3 * 417] = 'X';
    ui.expect(BoxKind::Information, QStringLiteral("Lyrics3 V2.00 ist defekt!"));
    get_id3tag(file("corrupt.mp3", corrupt), ui);
    setLanguage(Language::English);
}

TEST_F(TagReader, ReadsTheLyrics3Block)
{
    const QByteArray title45(45, 'L');
    const QByteArray block = lyrics3Block({lyricsField("IND", "110"), lyricsField("ETT", title45),
                                           lyricsField("EAR", "An artist longer than thirty")});
    const TagInfo t = get_id3tag(file("a.mp3", audioFrames() + block + rawTag(sommer())), ui);
    EXPECT_TRUE(t.hasLyrics3);
    EXPECT_TRUE(t.lyrics3BlockRead);
    EXPECT_EQ(t.lyrics3Size, block.size());
    EXPECT_EQ(t.title, QStringLiteral("Sommer")); // the tag keeps its 30 bytes
    EXPECT_EQ(t.longTitle, QString::fromLatin1(title45));
    EXPECT_EQ(t.longArtist, QStringLiteral("An artist longer than thirty"));
    EXPECT_EQ(t.longAlbum, QStringLiteral("Gold"));
    EXPECT_EQ(t.keptFields[0], lyricsField("IND", "110"));
    EXPECT_EQ(t.tailOffset(), 3 * 417);
}

TEST_F(TagReader, ABlockLargerThanTheLimitOfTheOldWindowIsReadWhole)
{
    const QByteArray lyrics(60000, 'w');
    const QByteArray block =
        lyrics3Block({lyricsField("LYR", lyrics), lyricsField("ETT", QByteArray(40, 'e'))});
    const TagInfo t = get_id3tag(file("a.mp3", audioFrames() + block + rawTag(sommer())), ui);
    EXPECT_EQ(t.keptFields[1].size(), 60008);
    EXPECT_EQ(t.longTitle, QString(40, QLatin1Char('e')));
}

TEST_F(TagReader, ACorruptBlockStillYieldsTheTag)
{
    QByteArray bytes =
        audioFrames() + lyrics3Block({lyricsField("ETT", QByteArray(40, 'e'))}) + rawTag(sommer());
    bytes.replace(3 * 417, 11, "LYRICSBEGIX");
    ui.expect(BoxKind::Information, QStringLiteral("Lyrics3 V2.00 is corrupt!"));
    const TagInfo t = get_id3tag(file("a.mp3", bytes), ui);
    EXPECT_TRUE(t.hasLyrics3);
    EXPECT_FALSE(t.lyrics3BlockRead);
    EXPECT_EQ(t.title, QStringLiteral("Sommer"));
    EXPECT_EQ(t.longTitle, QStringLiteral("Sommer"));
    EXPECT_EQ(t.tailOffset(), bytes.size() - 128); // nothing it cannot account for is cut
}

TEST_F(TagReader, TrailersThatDoNotFitTheFile)
{
    const struct {
        const char *name;
        QByteArray trailer;
        bool message;
    } cases[] = {
        // Claims a block larger than the file: nothing is read, no message.
        {"too large", "999999LYRICS200", false},
        {"block would start at the first byte", "001250LYRICS200", false},
        {"block starts at the second byte", "001249LYRICS200", true},
        // Non-digit sizes read as 0: no "LYRICSBEGIN" can stand in an empty block.
        {"no digits", "abcdefLYRICS200", true},
        {"digits then letters", "  12abLYRICS200", true},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = audioFrames() + c.trailer + rawTag(sommer());
        const QString path = file(QStringLiteral("t.mp3"), bytes);
        if (c.message) {
            ui.expect(BoxKind::Information, QStringLiteral("Lyrics3 V2.00 is corrupt!"));
        }
        const TagInfo t = get_id3tag(path, ui);
        EXPECT_TRUE(t.hasLyrics3) << c.name;
        EXPECT_FALSE(t.lyrics3BlockRead) << c.name;
        EXPECT_EQ(t.title, QStringLiteral("Sommer")) << c.name;
        EXPECT_EQ(t.tailOffset(), bytes.size() - 128) << c.name;
        EXPECT_EQ(readFile(path), bytes) << c.name;
    }
}

TEST_F(TagReader, ReadingChangesOnlyTheReadOnlyAttribute)
{
    const QByteArray bytes =
        audioFrames() + lyrics3Block({lyricsField("ETT", QByteArray(40, 'e'))}) + rawTag(sommer());
    const QString path = file("ro.mp3", bytes);
    const QByteArray encoded = QFile::encodeName(path);
    ::chmod(encoded.constData(), 0444);
    get_id3tag(path, ui);
    struct stat st {};
    ASSERT_EQ(::stat(encoded.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256),
              QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

TEST_F(TagReader, ReplacementAppliesToTagAndBlock)
{
    const ByteReplacement replacement(QStringLiteral("___   --_"));
    RawTag raw = sommer();
    raw.artist = "Up/Down";
    const QByteArray block = lyrics3Block({lyricsField("EAL", "What? A <long> album: yes/no")});
    const TagInfo t =
        get_id3tag(file("a.mp3", audioFrames() + block + rawTag(raw)), ui, {&replacement});
    EXPECT_EQ(t.artist, QStringLiteral("Up_Down"));
    EXPECT_EQ(t.longAlbum, QStringLiteral("What  A -long- album_ yes_no"));
}

TEST_F(TagReader, TagInfoOnlyTellsPresenceAndSize)
{
    const QString tagged = file("a.mp3", audioFrames() + rawTag(sommer()));
    const QString plain = file("b.mp3", audioFrames());
    const QString tiny = file("c.mp3", rawTag(sommer()));
    const QByteArray encoded = QFile::encodeName(tagged);
    ::chmod(encoded.constData(), 0444);

    const TagPresence a = taginfo(tagged);
    EXPECT_TRUE(a.tagPresent);
    EXPECT_EQ(a.fileSize, 3 * 417 + 128);
    EXPECT_FALSE(taginfo(plain).tagPresent);
    EXPECT_FALSE(taginfo(tiny).tagPresent); // no message either: the answerer expects none
    EXPECT_EQ(taginfo(dir.filePath(QStringLiteral("missing.mp3"))).fileSize, -1);

    struct stat st {};
    ASSERT_EQ(::stat(encoded.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u); // attributes untouched
}

// The parse of a file's end works on bytes alone: the whole file, or only its last bytes, with
// the reader asked to come back with the bytes from the block's start.
TEST(FileEnd, TheLastBytesAloneTellWhatToReadNext)
{
    const QByteArray audio = audioFrames();
    const QByteArray block = lyrics3Block({lyricsField("ETT", QByteArray(40, 'e'))});
    const QByteArray tag = rawTag(sommer());
    const QByteArray file = audio + block + tag;
    const qint64 blockStart = audio.size();
    const struct {
        const char *name;
        QByteArray end;
        qint64 fileSize;
        FileEnd::Status status;
        qint64 blockStart;
        bool tag;
    } cases[] = {
        {"whole file", file, file.size(), FileEnd::Status::Read, blockStart, true},
        {"from the block on", file.mid(blockStart), file.size(), FileEnd::Status::Read, blockStart,
         true},
        {"last 144 bytes", file.right(144), file.size(), FileEnd::Status::BlockBefore, blockStart,
         true},
        {"one byte of the block missing", file.mid(blockStart + 1), file.size(),
         FileEnd::Status::BlockBefore, blockStart, true},
        {"no tag", audio.right(144), audio.size(), FileEnd::Status::Read, -1, false},
        {"143 bytes", file.right(143), 143, FileEnd::Status::TooShort, -1, false},
        {"unreadable", QByteArray(), -1, FileEnd::Status::TooShort, -1, false},
        {"fewer bytes than the first read", file.right(143), file.size(), FileEnd::Status::TooShort,
         -1, false},
        {"more bytes than the file", file, file.size() - 1, FileEnd::Status::TooShort, -1, false},
        {"trailer claims more than the file", audio + "999999LYRICS200" + tag,
         audio.size() + 15 + 128, FileEnd::Status::Read, -1, true},
    };
    for (const auto &c : cases) {
        const FileEnd parsed = parseFileEnd(c.end, c.fileSize);
        EXPECT_EQ(parsed.status, c.status) << c.name;
        EXPECT_EQ(parsed.blockStart, c.blockStart) << c.name;
        EXPECT_EQ(parsed.info.tagPresent, c.tag) << c.name;
        EXPECT_EQ(endsInTag(c.end, c.fileSize), c.tag) << c.name;
        EXPECT_EQ(parsed.info.fileSize, c.fileSize) << c.name;
        EXPECT_EQ(parsed.info.title, c.tag ? QStringLiteral("Sommer") : QString()) << c.name;
        const bool blockRead = c.status == FileEnd::Status::Read && c.blockStart >= 0;
        EXPECT_EQ(parsed.info.lyrics3BlockRead, blockRead) << c.name;
        // Without its block the long title falls back to the tag's, as for a corrupt block.
        EXPECT_EQ(parsed.info.longTitle,
                  blockRead ? QString(40, QLatin1Char('e')) : parsed.info.title)
            << c.name;
    }
}

} // namespace
} // namespace zov
