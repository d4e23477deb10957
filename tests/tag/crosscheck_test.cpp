// Tags written by independent programs read the same in ZOV, and tails composed by ZOV read
// the same in independent readers.
#include "support/fixtures.h"
#include "support/oracles.h"
#include "support/scriptedanswerer.h"
#include "tag/genres.h"
#include "tag/tagreader.h"
#include "tag/tailformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

namespace zov {
namespace {

using test::audioFrames;
using test::runTool;
using test::ScriptedAnswerer;
using test::writeFile;

struct Values {
    QString title, artist, album, year, comment;
    int track;
    QString genre;
};

const QList<Values> kCases = {
    {QStringLiteral("Sommer"), QStringLiteral("Nordlicht"), QStringLiteral("Gold"),
     QStringLiteral("1999"), QStringLiteral("Live"), 7, QStringLiteral("Rock")},
    {QString::fromUtf8("Über den Wolken"), QString::fromUtf8("Café del Mar"),
     QString::fromUtf8("Añejo"), QStringLiteral("2004"), QStringLiteral("remaster"), 133,
     QStringLiteral("Blues")},
    {QStringLiteral("Exactly thirty characters long"), QStringLiteral("A"), QStringLiteral("B"),
     QStringLiteral("1970"), QStringLiteral("twenty-eight characters long"), 1,
     QStringLiteral("Jazz")},
};

void expectReadsAs(const QString &path, const Values &v, bool withTrack = true)
{
    ScriptedAnswerer ui;
    const TagInfo t = get_id3tag(path, ui);
    ASSERT_TRUE(t.tagPresent) << path.toStdString();
    EXPECT_EQ(t.title, v.title);
    EXPECT_EQ(t.artist, v.artist);
    EXPECT_EQ(t.album, v.album);
    EXPECT_EQ(t.year, v.year);
    EXPECT_EQ(t.comment, v.comment);
    if (withTrack) {
        EXPECT_EQ(t.trackByte, v.track);
    }
    EXPECT_EQ(genreName(t.genre), v.genre);
}

TEST(CrossCheck, TagsWrittenByMutagenReadTheSame)
{
    ZOV_REQUIRE_TOOL(test::kSystemPython);
    const char *script = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, COMM, TRCK, TCON
path, title, artist, album, year, comment, track, genre = sys.argv[1:]
tags = ID3()
tags.add(TIT2(encoding=3, text=title))
tags.add(TPE1(encoding=3, text=artist))
tags.add(TALB(encoding=3, text=album))
tags.add(TDRC(encoding=3, text=year))
tags.add(COMM(encoding=3, lang='eng', desc='', text=comment))
tags.add(TRCK(encoding=3, text=track))
tags.add(TCON(encoding=3, text=genre))
tags.save(path, v1=2)
)";
    QTemporaryDir dir;
    for (Values v : kCases) {
        const QString path = writeFile(dir.filePath(QStringLiteral("m.mp3")), audioFrames());
        const auto r =
            runTool(QString::fromLatin1(test::kSystemPython),
                    {QStringLiteral("-c"), QString::fromLatin1(script), path, v.title, v.artist,
                     v.album, v.year, v.comment, QString::number(v.track), v.genre});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        v.comment.clear(); // mutagen leaves a comment with a language out of the ID3v1 tag
        expectReadsAs(path, v);
    }
}

TEST(CrossCheck, TagsWrittenById3v2ReadTheSame)
{
    ZOV_REQUIRE_TOOL("id3v2");
    QTemporaryDir dir;
    for (const Values &v : kCases) {
        // id3v2 stores its arguments' bytes as they come: only ASCII means the same in both.
        const QString all = v.title + v.artist + v.album + v.comment;
        if (all.toLatin1() != all.toUtf8()) {
            continue;
        }
        const QString path = writeFile(dir.filePath(QStringLiteral("i.mp3")), audioFrames());
        const auto r = runTool(QStringLiteral("id3v2"),
                               {QStringLiteral("-1"), QStringLiteral("-t"), v.title,
                                QStringLiteral("-a"), v.artist, QStringLiteral("-A"), v.album,
                                QStringLiteral("-y"), v.year, QStringLiteral("-c"), v.comment,
                                QStringLiteral("-T"), QString::number(v.track),
                                QStringLiteral("-g"), QString::number(*genreIndex(v.genre)), path});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        expectReadsAs(path, v);
    }
}

QString writeComposed(const QString &path, const Values &v, const KeptFields &kept = {})
{
    TagUpdate u;
    u.newTitle = v.title;
    u.newArtist = v.artist;
    u.newAlbum = v.album;
    u.newYear = v.year;
    u.newComment = commentWithTrack(v.comment, quint8(v.track));
    u.newGenre = *genreIndex(v.genre);
    return writeFile(path, audioFrames() + composeTail(u, kept, false));
}

QString fromTagLib(const TagLib::String &s)
{
    return QString::fromStdWString(s.toWString());
}

TEST(CrossCheck, ComposedTagsReadTheSameInTagLib)
{
    QTemporaryDir dir;
    for (const Values &v : kCases) {
        const QString path = writeComposed(dir.filePath(QStringLiteral("t.mp3")), v);
        TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
        ASSERT_TRUE(f.isValid());
        ASSERT_TRUE(f.hasID3v1Tag());
        const TagLib::ID3v1::Tag *t = f.ID3v1Tag();
        EXPECT_EQ(fromTagLib(t->title()), v.title);
        EXPECT_EQ(fromTagLib(t->artist()), v.artist);
        EXPECT_EQ(fromTagLib(t->album()), v.album);
        EXPECT_EQ(QString::number(t->year()), v.year);
        EXPECT_EQ(fromTagLib(t->comment()), v.comment);
        EXPECT_EQ(int(t->track()), v.track);
        EXPECT_EQ(int(t->genreNumber()), int(*genreIndex(v.genre)));
    }
}

TEST(CrossCheck, ComposedLyrics3BlocksReadTheSameInExiftool)
{
    ZOV_REQUIRE_TOOL("exiftool");
    QTemporaryDir dir;
    const Values v{QStringLiteral("A title that is longer than thirty characters"),
                   QString::fromUtf8("Künstler mit einem sehr langen Namen, wirklich"),
                   QStringLiteral("An album title beyond the limit of the tag"),
                   QStringLiteral("2001"),
                   QStringLiteral("c"),
                   3,
                   QStringLiteral("Pop")};
    KeptFields kept;
    kept[0] = test::lyricsField("IND", "110");
    const QString path = writeComposed(dir.filePath(QStringLiteral("l.mp3")), v, kept);
    const auto r = runTool(QStringLiteral("exiftool"),
                           {QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-charset"),
                            QStringLiteral("id3=cp1252"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).array().first().toObject();
    EXPECT_EQ(o.value(QStringLiteral("Lyrics3:ExtendedTrackTitle")).toString(), v.title);
    EXPECT_EQ(o.value(QStringLiteral("Lyrics3:ExtendedArtistName")).toString(), v.artist);
    EXPECT_EQ(o.value(QStringLiteral("Lyrics3:ExtendedAlbumName")).toString(), v.album);
    EXPECT_EQ(o.value(QStringLiteral("Lyrics3:Indications")).toVariant().toString(),
              QStringLiteral("110"));
    EXPECT_EQ(o.value(QStringLiteral("ID3v1:Title")).toString(), v.title.left(30));

    // And ZOV reads its own block back.
    ScriptedAnswerer ui;
    const TagInfo t = get_id3tag(path, ui);
    EXPECT_EQ(t.longTitle, v.title);
    EXPECT_EQ(t.longArtist, v.artist);
    EXPECT_EQ(t.longAlbum, v.album);
    EXPECT_EQ(t.keptFields, kept);
}

} // namespace
} // namespace zov
