// "Keep changes!" on real files: the rows checked as a whole before the first write, each
// stored row read back by TagLib and ZOV's reader, and every failure named.
#include "fromname/keepchanges.h"
#include "platform/injectedfaults.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "support/tracktexts.h"
#include "tag/tagreader.h"
#include "tag/tailjournal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

#include <atomic>
#include <cerrno>

namespace zov {
namespace {

using test::audioFrames;
using test::readFile;
using test::ScriptedAnswerer;
using test::writeFile;

const QByteArray kAudio = audioFrames(2) + "last audio byte>";

test::RawTag oldTag()
{
    test::RawTag t = test::sommerTag();
    t.track = 3;
    return t;
}

// A row as the grid holds it: number, file name, track, title, artist, album, comment, year,
// genre.
GeneratedTagRow row(int number, const QString &file, const QString &track = {},
                    const QString &title = QStringLiteral("T"), const QString &genre = {})
{
    GeneratedTagRow r;
    r.cells = {QString::number(number),
               file,
               track,
               title,
               QStringLiteral("Artist"),
               QStringLiteral("Album"),
               QStringLiteral("Comment"),
               QStringLiteral("2001"),
               genre};
    return r;
}

TagInfo readBack(const QString &path)
{
    ScriptedAnswerer quiet;
    return get_id3tag(path, quiet);
}

// TagLib's text without the spaces that pad its field.
QString fromTagLib(const TagLib::String &s)
{
    QString text = QString::fromStdWString(s.toWString());
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

class KeepChanges : public ::testing::Test {
protected:
    // Five files, every second one with a tag.
    QStringList fiveFiles()
    {
        QStringList names;
        for (int i = 1; i <= 5; ++i) {
            const QString name = QStringLiteral("%1 - Song.mp3").arg(i);
            writeFile(dir.filePath(name), kAudio + (i % 2 ? test::rawTag(oldTag()) : ""));
            names << name;
        }
        return names;
    }
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
};

TEST_F(KeepChanges, ABadTrackCellStopsTheStoreBeforeTheFirstWriteAndNamesItsRow)
{
    const QStringList names = fiveFiles();
    const test::Snapshot before = test::snapshot(dir.path());
    for (const QString bad : {"256", "7a", "-1", "+5", "1.5", " ", "1000", "٣"}) {
        QList<GeneratedTagRow> rows;
        for (int i = 0; i < 5; ++i) {
            rows << row(i + 1, names[i], i == 2 ? bad : QStringLiteral("0%1").arg(i + 1));
        }
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error, "3: 3 - Song.mp3");
        const KeepResult r = keepRows(rows, dir.path(), work, ui);
        EXPECT_FALSE(r.ran) << bad.toStdString();
        EXPECT_EQ(r.badTracks, QList<int>{3});
        EXPECT_TRUE(r.stored.isEmpty());
        EXPECT_EQ(test::differences(before, test::snapshot(dir.path())), "") << bad.toStdString();
        // The other rows are not named.
        EXPECT_FALSE(ui.shown().value(0).contains("2 - Song.mp3"));
    }
    // Rows are named by their number in the grid, wherever they stand in the view.
    QList<GeneratedTagRow> rows = {row(4, names[3], "300"), row(1, names[0], "1"),
                                   row(2, names[1], "x")};
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "4: 4 - Song.mp3");
    const KeepResult r = keepRows(rows, dir.path(), work, ui);
    EXPECT_EQ(r.badTracks, (QList<int>{4, 2}));
    EXPECT_TRUE(ui.shown().value(0).contains("2: 2 - Song.mp3"));
    EXPECT_EQ(test::differences(before, test::snapshot(dir.path())), "");
}

TEST_F(KeepChanges, EveryRowIsStoredAndReadsBackInTagLib)
{
    const QStringList names = fiveFiles();
    const QString longTitle = "A title of thirty-one letters..";
    QList<GeneratedTagRow> rows = {row(1, names[0], "07", "Winter", "Jazz"),
                                   row(2, names[1], "", longTitle, "Pop"),
                                   row(3, names[2], " 255", "Regen", ""), // genre kept: 17
                                   row(4, names[3], "0", "", "Blues"),    // Blues: no new genre
                                   row(5, names[4], "", "Schnee", "Trash Metal")};
    rows[4].cells[Comment] = "Thirty characters of a comment";
    ScriptedAnswerer ui;
    const KeepResult r = keepRows(rows, dir.path(), work, ui);
    EXPECT_TRUE(r.ran);
    EXPECT_TRUE(r.failed.isEmpty());
    ASSERT_EQ(r.stored.size(), 5);

    const struct {
        QString title;
        QString comment;
        int track;
        int genre;
    } expected[] = {{"Winter", "Comment", 7, 8},
                    {longTitle.left(30), "Comment", 0, 13},
                    {"Regen", "Comment", 255, 17},
                    {"", "Comment", 0, 255}, // no tag before: no genre to keep
                    {"Schnee", "Thirty characters of a comment", 0, 144}};
    for (int i = 0; i < 5; ++i) {
        const QString path = dir.filePath(names[i]);
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_TRUE(r.stored.contains(path));
        EXPECT_EQ(readFile(path).left(kAudio.size()), kAudio);
        TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
        ASSERT_TRUE(f.isValid());
        ASSERT_TRUE(f.hasID3v1Tag());
        const TagLib::ID3v1::Tag *t = f.ID3v1Tag();
        EXPECT_EQ(fromTagLib(t->title()), expected[i].title);
        EXPECT_EQ(fromTagLib(t->artist()), "Artist");
        EXPECT_EQ(fromTagLib(t->album()), "Album");
        EXPECT_EQ(fromTagLib(t->comment()), expected[i].comment);
        EXPECT_EQ(int(t->year()), 2001);
        EXPECT_EQ(int(t->track()), expected[i].track);
        EXPECT_EQ(int(t->genreNumber()), expected[i].genre);
    }
    // The long title went whole into a Lyrics3 block before the record.
    const QByteArray two = readFile(dir.filePath(names[1]));
    EXPECT_EQ(two.mid(kAudio.size()).left(50), "LYRICSBEGINETT00031" + longTitle.toLatin1());
    EXPECT_EQ(readBack(dir.filePath(names[1])).longTitle, longTitle);
    // A file that had a tag keeps its length: only the record changed.
    EXPECT_EQ(readFile(dir.filePath(names[0])).size(), kAudio.size() + 128);
}

// Every track text either stores its byte (TagLib reads the same track) or stops the store
// with the file unchanged: a number the byte cannot hold is never stored as another one.
TEST_F(KeepChanges, ATrackCellStoresItsByteOrIsRefused)
{
    for (const test::TrackText &c : test::trackTexts()) {
        SCOPED_TRACE(testing::Message() << "track \"" << c.text << '"');
        const QString path = dir.filePath("Song.mp3");
        writeFile(path, kAudio + test::rawTag(oldTag()));
        const QByteArray before = readFile(path);
        ScriptedAnswerer ui;
        if (!c.byte) {
            ui.expect(BoxKind::Error, "1: Song.mp3");
        }
        const KeepResult r =
            keepRows({row(1, "Song.mp3", QString::fromLatin1(c.text))}, dir.path(), work, ui);
        EXPECT_EQ(r.ran, c.byte.has_value());
        if (!c.byte) {
            EXPECT_EQ(r.badTracks, QList<int>{1});
            EXPECT_EQ(readFile(path), before);
            continue;
        }
        ASSERT_EQ(r.stored, QStringList{path});
        EXPECT_EQ(test::trackByteOnDisk(readFile(path)), *c.byte);
        TagLib::MPEG::File f(QFile::encodeName(path).constData(), false);
        ASSERT_TRUE(f.isValid() && f.hasID3v1Tag());
        EXPECT_EQ(int(f.ID3v1Tag()->track()), *c.byte);
    }
}

TEST_F(KeepChanges, AFileThatCannotBeWrittenIsNamedAndTheOthersAreStored)
{
    const QStringList names = fiveFiles();
    const QString failing = dir.filePath(names[1]);
    const QByteArray failingBefore = readFile(failing);
    QList<GeneratedTagRow> rows;
    for (int i = 0; i < 5; ++i) {
        rows << row(i + 1, names[i], "1", "New");
    }
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "could not be written");
    ui.expect(BoxKind::Error, "could not be stored");
    KeepResult r;
    {
        test::InjectedFaults faults({{FileStep::Open, "/2 - Song.mp3", "", EACCES}});
        r = keepRows(rows, dir.path(), work, ui);
    }
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.failed, QStringList{failing});
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_EQ(r.failures[0].path, failing);
    EXPECT_TRUE(ui.shown().value(1).contains(failing));
    EXPECT_EQ(r.stored.size(), 4);
    EXPECT_FALSE(r.stored.contains(failing));
    EXPECT_EQ(readFile(failing), failingBefore);
    for (int i : {0, 2, 3, 4}) {
        EXPECT_EQ(readBack(dir.filePath(names[i])).title, "New") << i;
    }
}

// A write that failed part way on a full disk, and whose file could not be brought back either:
// never said to keep its tag; its old bytes come back from the journal at the next start.
TEST_F(KeepChanges, AFileThatCannotBeBroughtBackIsNotSaidToKeepItsTag)
{
    const QStringList names = fiveFiles();
    const QString failing = dir.filePath(names[0]); // one with a tag
    const QByteArray failingBefore = readFile(failing);
    QList<GeneratedTagRow> rows;
    for (int i = 0; i < 5; ++i) {
        rows << row(i + 1, names[i], "1", "New");
    }
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "could not be brought back");
    ui.expect(BoxKind::Error, "the next start of ZOV puts them back");
    KeepResult r;
    {
        // The write of the new tag lands 100 bytes, then the disk is full; so is it when the old
        // bytes are written back, after 5 of them.
        std::atomic<int> writes = 0;
        const ScopedFaultInjector faults([&](const FileCall &c) {
            if (c.step != FileStep::Write || !c.path.endsWith("/1 - Song.mp3")) {
                return 0;
            }
            *c.landed = ++writes == 1 ? 100 : 5;
            return ENOSPC;
        });
        r = keepRows(rows, dir.path(), work, ui);
    }
    EXPECT_NE(readFile(failing), failingBefore);
    EXPECT_EQ(r.failed, QStringList{failing});
    EXPECT_EQ(r.stored.size(), 4);
    for (const QString &text : ui.shown()) {
        EXPECT_FALSE(text.contains("keeps")) << text.toStdString();
    }
    EXPECT_TRUE(ui.shown().value(1).contains(failing));
    EXPECT_TRUE(QFile::exists(work + "/tagundo.zov"));
    EXPECT_EQ(rollBackTailJournal(work).restored, QStringList{failing});
    EXPECT_EQ(readFile(failing), failingBefore);
}

} // namespace
} // namespace zov
