// The tag writer on real files: each result read back by ZOV's reader and by TagLib (and the
// Lyrics3 block by exiftool), the audio bytes compared with the bytes before the write.
#include "support/fixtures.h"
#include "support/oracles.h"
#include "support/scriptedanswerer.h"
#include "tag/genres.h"
#include "tag/tagreader.h"
#include "tag/tagwriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

#include <functional>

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

RawTag oldTag()
{
    RawTag t = test::sommerTag();
    t.track = 3;
    return t;
}

const QByteArray kAudio = audioFrames(2) + "last audio byte>";

TagInfo readForWrite(const QString &path)
{
    ScriptedAnswerer quiet;
    TagReadOptions options;
    options.keepTail = true;
    return get_id3tag(path, quiet, options);
}

EditorValues fieldsOf(const QString &path)
{
    return editorValuesOf(readForWrite(path));
}

// TagLib's text without the trailing spaces of its field (it keeps a field of spaces only).
QString fromTagLib(const TagLib::String &s)
{
    QString text = QString::fromStdWString(s.toWString());
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

// TagLib reads the record as ZOV's reader does.
void expectTagLibAgrees(const QString &path)
{
    const TagInfo zov = readForWrite(path);
    TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
    ASSERT_TRUE(f.isValid());
    ASSERT_EQ(f.hasID3v1Tag(), zov.tagPresent);
    if (!zov.tagPresent) {
        return;
    }
    const TagLib::ID3v1::Tag *t = f.ID3v1Tag();
    EXPECT_EQ(fromTagLib(t->title()), zov.title);
    EXPECT_EQ(fromTagLib(t->artist()), zov.artist);
    EXPECT_EQ(fromTagLib(t->album()), zov.album);
    EXPECT_EQ(fromTagLib(t->comment()), zov.comment);
    EXPECT_EQ(int(t->track()), int(zov.trackByte));
    EXPECT_EQ(int(t->genreNumber()), int(zov.genre));
}

struct Case {
    const char *what;
    QByteArray before;                          // after the audio
    std::function<void(EditorValues &)> change; // the editor's edits; none: a grid row
    std::function<void(GridRow &)> row;
    QByteArray expectedTail; // what follows the audio afterwards; null: checked in `check`
    std::function<void(const TagInfo &)> check;
};

QByteArray newRecord(const QByteArray &title, const QByteArray &comment30, quint8 genre,
                     const QByteArray &artist = "Nordlicht", const QByteArray &album = "Gold",
                     const QByteArray &year = "1999")
{
    QByteArray tag = "TAG" + title.left(30).leftJustified(30, ' ') + artist.leftJustified(30, ' ') +
                     album.leftJustified(30, ' ') + year + comment30.leftJustified(30, ' ');
    return tag + char(genre);
}

const QByteArray kTitle31 = "A title of thirty-one letters..";
const QByteArray kComment30 = "Thirty characters of a comment";

QList<Case> cases()
{
    const QByteArray track3 = QByteArray("Live").leftJustified(28, ' ') + '\0' + '\3';
    const QByteArray kept = lyricsField("IND", "110") + lyricsField("LYR", "[00:01]la") +
                            lyricsField("INF", "info") + lyricsField("AUT", "me") +
                            lyricsField("IMG", "cover.jpg");
    return {
        {"a tag without block keeps the length; only the last 128 bytes change",
         rawTag(oldTag()),
         [](EditorValues &f) { f.title = "Winter"; },
         {},
         newRecord("Winter", track3, 17),
         {}},
        {"a 31-character title inserts the block before the record",
         rawTag(oldTag()),
         [](EditorValues &f) { f.title = QString::fromLatin1(kTitle31); },
         {},
         "LYRICSBEGINETT00031" + kTitle31 + "000050LYRICS200" + newRecord(kTitle31, track3, 17),
         [](const TagInfo &t) { EXPECT_EQ(t.longTitle, QString::fromLatin1(kTitle31)); }},
        {"an old ETT disappears, the kept fields stay and the size shrinks",
         lyrics3Block({lyricsField("IND", "110"), lyricsField("LYR", "[00:01]la"),
                       lyricsField("INF", "info"), lyricsField("AUT", "me"),
                       lyricsField("IMG", "cover.jpg"), lyricsField("ETT", QByteArray(40, 'E')),
                       lyricsField("XYZ", "dropped")}) +
             rawTag(oldTag()),
         [](EditorValues &f) { f.title = "Short"; },
         {},
         "LYRICSBEGIN" + kept + QByteArray::number(11 + kept.size()).rightJustified(6, '0') +
             "LYRICS200" + newRecord("Short", track3, 17),
         {}},
        {"track 7 on a 30-character comment takes its last two characters",
         rawTag(oldTag()),
         [](EditorValues &f) {
             f.comment = QString::fromLatin1(kComment30);
             f.track = "7";
         },
         {},
         newRecord("Sommer", kComment30.left(28) + '\0' + '\7', 17),
         [](const TagInfo &t) { EXPECT_EQ(t.trackText, "07"); }},
        {"an unselected genre gives 255",
         rawTag(oldTag()),
         [](EditorValues &f) { f.genre = ""; },
         {},
         newRecord("Sommer", track3, 255),
         {}},
        {"all five texts empty leave the file as it was",
         rawTag(oldTag()),
         [](EditorValues &f) { f.title = f.artist = f.album = f.comment = f.year = ""; },
         {},
         rawTag(oldTag()),
         {}},
        {"a grid row with genre 0 keeps the old genre byte",
         rawTag(oldTag()),
         {},
         [](GridRow &r) {
             r.title = "Herbst";
             r.genre = "Blues";
         },
         newRecord("Herbst", "", 17, "", "", "    "),
         {}},
        {"a grid row writes a file that had no tag",
         {},
         {},
         [](GridRow &r) {
             r.title = "Neu";
             r.track = "07";
             r.genre = "Rock";
         },
         newRecord("Neu", QByteArray(28, ' ') + '\0' + '\7', 17, "", "", "    "),
         {}},
        {"a trailer whose block is missing keeps its bytes",
         "no block here" + QByteArray("000040LYRICS200") + rawTag(oldTag()),
         [](EditorValues &f) { f.title = "Winter"; },
         {},
         "no block here" + QByteArray("000040LYRICS200") + "LYRICSBEGIN000011LYRICS200" +
             newRecord("Winter", track3, 17),
         {}},
    };
}

TEST(TagWriter, EdgeCasesReadBackTheSameInZovAndTagLib)
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(dir.filePath("song.mp3"), kAudio + c.before);
        ScriptedAnswerer ui;
        if (c.before.contains("no block here")) {
            ui.expect(BoxKind::Information, "Lyrics3 V2.00 is corrupt!");
        }
        TagReadOptions options;
        options.keepTail = true;
        TagInfo read = get_id3tag(path, ui, options);
        if (c.change) {
            EditorValues fields = editorValuesOf(read);
            c.change(fields);
            const EditorSave save = tagUpdateFromEditor(fields);
            if (save.tagPresent) {
                EXPECT_TRUE(writeTag(path, save.update, read, work, ui));
            }
        } else {
            GridRow row;
            c.row(row);
            ASSERT_TRUE(storeGeneratedTags({{path, generatedTagFromGridRow(row)}}, work, ui)
                            .failed.isEmpty());
        }
        const QByteArray after = readFile(path);
        EXPECT_EQ(after.left(kAudio.size()), kAudio);
        EXPECT_EQ(after.mid(kAudio.size()), c.expectedTail);
        const TagInfo again = get_id3tag(path, ui);
        if (c.check) {
            c.check(again);
        }
        expectTagLibAgrees(path);
        EXPECT_FALSE(QFile::exists(work + "/tagundo.zov"));
    }
}

TEST(TagWriter, StripLeavesTheLastAudioByteLast)
{
    QTemporaryDir dir;
    for (const QByteArray &tail :
         {rawTag(oldTag()),
          lyrics3Block({lyricsField("ETT", QByteArray(40, 'x')), lyricsField("IND", "1")}) +
              rawTag(oldTag())}) {
        const QString path = writeFile(dir.filePath("s.mp3"), kAudio + tail);
        ScriptedAnswerer ui;
        EXPECT_TRUE(stripTags(path, readForWrite(path), dir.filePath("work"), ui));
        EXPECT_EQ(readFile(path), kAudio);
        expectTagLibAgrees(path);
    }
}

TEST(TagWriter, LongValuesReadTheSameInExiftool)
{
    ZOV_REQUIRE_TOOL("exiftool");
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath("l.mp3"), kAudio + rawTag(oldTag()));
    EditorValues f = fieldsOf(path);
    f.title = QString::fromUtf8("Über einen Titel, der länger als dreißig ist");
    f.artist = "An artist whose name will not fit the record";
    ScriptedAnswerer ui;
    ASSERT_TRUE(writeTag(path, tagUpdateFromEditor(f).update, readForWrite(path),
                         dir.filePath("work"), ui));
    const auto r = test::runTool("exiftool", {"-j", "-G1", "-charset", "id3=cp1252", path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).array().first().toObject();
    EXPECT_EQ(o.value("Lyrics3:ExtendedTrackTitle").toString(), f.title);
    EXPECT_EQ(o.value("Lyrics3:ExtendedArtistName").toString(), f.artist);
    EXPECT_EQ(o.value("ID3v1:Title").toString(), f.title.left(30));
    const TagInfo t = readForWrite(path);
    EXPECT_EQ(t.longTitle, f.title);
    EXPECT_EQ(t.longArtist, f.artist);
    EXPECT_EQ(readFile(path).left(kAudio.size()), kAudio);
}

} // namespace
} // namespace zov
