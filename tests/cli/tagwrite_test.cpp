// zov-cli tag write and tag strip as scripts use them, on real files.
#include "cli/clitest.h"
#include "platform/writablefile.h"
#include "support/scriptedanswerer.h"
#include "support/tracktexts.h"
#include "tag/tagreader.h"
#include "tag/tailjournal.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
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
    RawTag t = test::sommerTag();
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

// --track takes the texts whose number the track byte holds; exiftool reads the byte written.
// Any other text is a usage error that leaves the file as it was.
TEST_F(CliTagWrite, ATrackIsWrittenAsItsByteOrIsAUsageError)
{
    ZOV_REQUIRE_TOOL("exiftool");
    for (const test::TrackText &c : test::trackTexts()) {
        SCOPED_TRACE(testing::Message() << "--track \"" << c.text << '"');
        const QString a = file("a.mp3", audioFrames() + rawTag(sommer()));
        const QByteArray before = readFile(a);
        const auto r = zov({"tag", "write", "--track", QString::fromLatin1(c.text), a});
        if (!c.byte) {
            EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains("--track")) << r.err.toStdString();
            EXPECT_EQ(readFile(a), before);
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(test::trackByteOnDisk(readFile(a)), *c.byte);
        const test::ToolResult e = test::runTool("exiftool", {"-j", "-n", "-ID3v1:Track", a});
        ASSERT_EQ(e.exitCode, 0) << e.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(e.out).array().first().toObject();
        EXPECT_EQ(o["Track"].toInt(0), *c.byte) << e.out.toStdString();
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
    const QByteArray written = audioFrames() + "LYRICSBEGIN000011LYRICS200" + rawTag({});
    FileIdentity identity;
    ASSERT_EQ(regularFileIdentity(a, &identity), 0);
    writeFile(dir.filePath("work/tagundo.zov"),
              serializeTailJournal({{a, identity, before.size() - 128, before.right(128),
                                     written.mid(before.size() - 128)}}));
    file("a.mp3", written);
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
    FileIdentity identity;
    ASSERT_EQ(regularFileIdentity(a, &identity), 0);
    QByteArray journal = serializeTailJournal(
        {{a, identity, before.size() - 128, before.right(128), before.right(128)}});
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

// The state a kill amid a batch leaves, then a file of it replaced by the user before the next
// start: that start puts back every file of the batch but the replaced one, which it leaves
// alone and names, whether the new file took its place under the name or its bytes were
// overwritten in place.
TEST_F(CliTagWrite, AFileReplacedAfterAKilledWriteIsLeftAloneByTheNextStart)
{
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "overwritten in place" : "replaced under its name");
        QTemporaryDir music;
        QStringList files;
        QMap<QString, QByteArray> before;
        for (int i = 0; i < 200; ++i) {
            RawTag t = sommer();
            t.title = "Title " + QByteArray::number(i);
            const QString path = writeFile(music.filePath(QString::asprintf("f%04d.mp3", i)),
                                           audioFrames(13) + QByteArray::number(i) + rawTag(t));
            files << path;
            before.insert(path, readFile(path));
        }
        QProcess killee;
        killee.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        killee.start(ZOV_TAGWRITE_KILLEE, QStringList{dir.filePath("work"), "30"} + files);
        ASSERT_TRUE(killee.waitForFinished(60000));
        ASSERT_EQ(killee.exitStatus(), QProcess::CrashExit);
        ASSERT_TRUE(QFile::exists(dir.filePath("work/tagundo.zov")));

        const QString replaced = files[150];
        QByteArray theirs(50000, Qt::Uninitialized);
        for (char &c : theirs) {
            c = char(QRandomGenerator::global()->bounded(256));
        }
        if (inPlace) {
            writeFile(replaced, theirs);
        } else {
            writeFile(replaced + ".part", theirs);
            ASSERT_EQ(::rename(QFile::encodeName(replaced + ".part").constData(),
                               QFile::encodeName(replaced).constData()),
                      0);
        }
        const auto r = zov({"tag", "show", files[0]});
        EXPECT_EQ(readFile(replaced), theirs);
        EXPECT_TRUE(r.err.contains("These files are not as it left them")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(replaced.toUtf8())) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("The tags that 199 files had before it were put back."))
            << r.err.toStdString();
        for (const QString &path : files) {
            if (path != replaced) {
                EXPECT_EQ(readFile(path), before.value(path)) << path.toStdString();
            }
        }
        EXPECT_FALSE(QFile::exists(dir.filePath("work/tagundo.zov")));
    }
}

// A small file system of its own for the test, mounted in a mount namespace of the test's
// process (and so of the zov-cli it starts), which goes with the process. Only root can make
// one; false when it cannot.
bool mountSmallTmpfs(const QString &at, const char *size)
{
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    const QByteArray options = QByteArray("size=") + size;
    return ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, options.constData()) ==
           0;
}

// A full disk, not an injected one: the write of a tail that grows the file fails when the
// file system has no room left, after part of it reached the file. The file is exactly as it
// was afterwards, bytes and size, and says so; no journal is left.
TEST_F(CliTagWrite, AWriteOnAFullDiskLeavesTheFileExactlyAsItWas)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small file system";
    }
    const QString small = dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(small));
    if (!mountSmallTmpfs(small, "1m")) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(small).constData(), MNT_DETACH); });
    // 4,090 bytes: the page the file has holds 6 more, the new tail needs a second one.
    QByteArray bytes = audioFrames(9) + rawTag(sommer());
    bytes = QByteArray(4090 - bytes.size(), '\0') + bytes;
    const QString song = file("small/song.mp3", bytes);
    {
        QFile filler(small + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const auto r = zov({"tag", "write", "--title", "A title longer than thirty characters", song});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("keeps its bytes")) << r.err.toStdString();
    EXPECT_EQ(readFile(song), bytes);
    EXPECT_FALSE(QFile::exists(dir.filePath("work/tagundo.zov")));
}

// Every command that writes tags into the files of a directory.
const QStringList kWritingCommands[] = {{"tag", "write", "--artist", "X"},
                                        {"tag", "strip"},
                                        {"fromname", "--apply", "--artist", "X"}};

// A link among the files is named and left alone, and the file it points to, outside the
// directory given, keeps its bytes; the other files are written.
TEST_F(CliTagWrite, ALinkIsNamedAndTheFileItPointsToKeepsItsBytes)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    const QString outside = file("elsewhere/f.mp3", audioFrames() + rawTag(sommer()));
    const QByteArray outsideBytes = readFile(outside);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("c")));
    const QString link = dir.filePath("c/outlink.mp3");
    ASSERT_TRUE(QFile::link(outside, link));
    for (const QStringList &command : kWritingCommands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const QString a = file("c/a.mp3", audioFrames() + rawTag(sommer()));
        const QByteArray before = readFile(a);
        const auto r = zov(command + QStringList{dir.filePath("c")});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("symbolic link")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(link.toUtf8())) << r.err.toStdString();
        EXPECT_EQ(readFile(outside), outsideBytes);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_NE(readFile(a), before);
    }
}

// A pipe named like an MP3 file holds up no command: it is named and skipped, the other files
// are written.
TEST_F(CliTagWrite, APipeNamedLikeAnMp3FileHoldsNothingUp)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("c")));
    const QString pipe = dir.filePath("c/pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    for (const QStringList &command : kWritingCommands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const QString a = file("c/a.mp3", audioFrames() + rawTag(sommer()));
        const QByteArray before = readFile(a);
        const auto r = zov(QStringList{"--json"} + command + QStringList{dir.filePath("c")});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(pipe.toUtf8()) || r.err.contains(pipe.toUtf8()))
            << r.out.toStdString() << r.err.toStdString();
        EXPECT_NE(readFile(a), before);
        EXPECT_TRUE(QFileInfo(pipe).exists());
    }
}

} // namespace
} // namespace zov
