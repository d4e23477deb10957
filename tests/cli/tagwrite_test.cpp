// zov-cli tag write and tag strip as scripts use them, on real files.
#include "cli/clitest.h"
#include "support/scriptedanswerer.h"
#include "tag/tagreader.h"
#include "tag/tailjournal.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zov {
namespace {

using test::audioFrames;
using test::RawTag;
using test::rawTag;
using test::readFile;
using test::writeFile;

class CliTagWrite : public test::CliTest {
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        return writeFile(dir.filePath(name), bytes);
    }
    static TagInfo read(const QString &path)
    {
        test::ScriptedAnswerer quiet;
        return get_id3tag(path, quiet);
    }
};

RawTag sommer()
{
    RawTag t;
    t.title = "Sommer";
    t.artist = "Nordlicht";
    t.album = "Gold";
    t.year = "1999";
    t.comment = "Live";
    t.track = 7;
    t.genre = 200; // a byte without a name
    return t;
}

TEST_F(CliTagWrite, TheFieldsGivenReplaceTheOthersKeepWhatTheEditorShows)
{
    const QByteArray block = test::lyrics3Block(
        {test::lyricsField("IND", "110"), test::lyricsField("EAR", QByteArray(35, 'A'))});
    const QString tagged = file("a.mp3", audioFrames() + block + rawTag(sommer()));
    const QString bare = file("b.mp3", audioFrames());
    const QByteArray bareBefore = readFile(bare);
    const QJsonObject o = json({"tag", "write", "--album", "Silber", "--track", "9", tagged});
    EXPECT_EQ(o["written"].toArray(), QJsonArray({tagged}));
    EXPECT_EQ(o["unchanged"].toArray(), QJsonArray());
    EXPECT_EQ(o["failed"].toArray(), QJsonArray());
    // A file without a tag given only a track and a genre has no text: left as it was.
    const QJsonObject none = json({"tag", "write", "--genre", "Rock", "--track", "3", dir.path()});
    EXPECT_EQ(none["written"].toArray(), QJsonArray({tagged}));
    EXPECT_EQ(none["unchanged"].toArray(), QJsonArray({bare}));
    EXPECT_EQ(readFile(bare), bareBefore);
    EXPECT_EQ(read(tagged).genre, 17);
    EXPECT_EQ(json({"tag", "write", "--genre", "200", tagged})["written"].toArray(),
              QJsonArray({tagged}));

    const TagInfo t = read(tagged);
    EXPECT_EQ(t.title, "Sommer");
    EXPECT_EQ(t.longArtist, QString(35, 'A'));
    EXPECT_EQ(t.album, "Silber");
    EXPECT_EQ(t.year, "1999");
    EXPECT_EQ(t.comment, "Live");
    EXPECT_EQ(t.trackByte, 3);
    EXPECT_EQ(t.genre, 255); // 200 has no name: the editor's list selects none
    EXPECT_EQ(t.keptFields[0], test::lyricsField("IND", "110"));
    EXPECT_EQ(readFile(tagged).left(audioFrames().size()), audioFrames());

    // A file without a tag and without --genre gets 255; a genre by name or number.
    const struct {
        QStringList options;
        int genre;
    } genres[] = {{{"--title", "T"}, 255},
                  {{"--genre", "Trash Metal"}, 144},
                  {{"--genre", "17"}, 17},
                  {{"--genre", ""}, 255}};
    for (const auto &g : genres) {
        EXPECT_EQ(
            json(QStringList{"tag", "write"} + g.options + QStringList{bare})["written"].toArray(),
            QJsonArray({bare}));
        EXPECT_EQ(read(bare).genre, g.genre) << g.options.join(' ').toStdString();
    }
}

TEST_F(CliTagWrite, AValueOverItsLimitIsAUsageErrorAndWritesNothing)
{
    const QString a = file("a.mp3", audioFrames() + rawTag(sommer()));
    const QByteArray before = readFile(a);
    for (const QStringList &options :
         {QStringList{"--comment", QString(31, 'c')}, QStringList{"--year", "19999"},
          QStringList{"--track", "256"}, QStringList{"--track", "seven"},
          QStringList{"--genre", "Polka Rock"}, QStringList{"--genre", "256"},
          QStringList{"--genre", "-1"}}) {
        const auto r =
            zov(QStringList{"tag", "write", "--title", "New"} + options + QStringList{a});
        EXPECT_EQ(r.exitCode, 2) << options.join(' ').toStdString();
        EXPECT_EQ(readFile(a), before);
    }
}

TEST_F(CliTagWrite, StripRemovesTheRecordAndTheBlockOfFilesWithATag)
{
    const QString a =
        file("a.mp3", audioFrames() +
                          test::lyrics3Block({test::lyricsField("ETT", QByteArray(40, 'x'))}) +
                          rawTag(sommer()));
    const QString b = file("b.mp3", audioFrames());
    const QJsonObject o = json({"tag", "strip", a, b});
    EXPECT_EQ(o["stripped"].toArray(), QJsonArray({a}));
    EXPECT_EQ(o["unchanged"].toArray(), QJsonArray({b}));
    EXPECT_EQ(readFile(a), audioFrames());
    EXPECT_EQ(readFile(b), audioFrames());
}

// A file that cannot be opened for writing: root's, seen by another user, who can neither
// write it nor give it write permission (as the reader does to a read-only file of its own).
TEST_F(CliTagWrite, AFileThatCannotBeOpenedForWritingIsNamedAndKeepsItsBytes)
{
    ZOV_REQUIRE_ROOT();
    const QString locked = file("a.mp3", audioFrames() + rawTag(sommer()));
    const QString open = file("b.mp3", audioFrames() + rawTag(sommer()));
    const QByteArray before = readFile(locked);
    const auto r = test::runZovAsAnotherUser(
        dir.path(), {locked},
        common() + QStringList{"tag", "write", "--title", "Winter", locked, open});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(locked.toUtf8())) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("could not be written")) << r.err.toStdString();
    EXPECT_EQ(readFile(locked), before);
    EXPECT_EQ(read(open).title, "Winter");
    EXPECT_FALSE(QFile::exists(dir.filePath("work/tagundo.zov")));
}

TEST_F(CliTagWrite, EveryCommandFirstPutsBackWhatAnInterruptedWriteLeft)
{
    const QString a = file("a.mp3", audioFrames() + rawTag(sommer()));
    const QByteArray before = readFile(a);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("work")));
    writeFile(dir.filePath("work/tagundo.zov"),
              serializeTailJournal({{a, before.size() - 128, before.right(128)}}));
    file("a.mp3", audioFrames() + "LYRICSBEGIN000011LYRICS200" + rawTag({}));
    for (const char *lang : {"de", "en"}) {
        const auto r = zov({"--lang", lang, "genres"});
        EXPECT_EQ(r.exitCode, 0);
        if (QByteArray(lang) == "de") {
            EXPECT_TRUE(r.err.contains("Schreiben von Tags wurde unterbrochen"))
                << r.err.toStdString();
        } else {
            EXPECT_EQ(r.err, "") << "the second start finds nothing to put back";
        }
    }
    EXPECT_EQ(readFile(a), before);
    EXPECT_FALSE(QFile::exists(dir.filePath("work/tagundo.zov")));
}

// A journal left by a crash that cannot be put back (here: whole, yet not as written) fails
// every command, which says so; the journal stays for the next start and no file changes.
TEST_F(CliTagWrite, ARollbackThatFailsFailsTheCommand)
{
    const QString a = file("a.mp3", audioFrames() + rawTag(sommer()));
    const QByteArray before = readFile(a);
    QByteArray journal = serializeTailJournal({{a, before.size() - 128, before.right(128)}});
    journal[journal.indexOf("Sommer")] = 'Z';
    ASSERT_TRUE(QDir().mkpath(dir.filePath("work")));
    writeFile(dir.filePath("work/tagundo.zov"), journal);
    const QList<QStringList> commands = {
        {"genres"}, {"tag", "show", a}, {"--json", "tag", "show", a}, {"--json", "rename", a}};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const auto r = zov(command);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("A tag write was interrupted") ||
                    r.out.contains("A tag write was interrupted"))
            << r.err.toStdString() << r.out.toStdString();
        EXPECT_EQ(readFile(dir.filePath("work/tagundo.zov")), journal);
        EXPECT_EQ(readFile(a), before);
    }
}

} // namespace
} // namespace zov
