// The old-tails journal and the writer's failures: what a crash leaves is put back, a file that
// cannot be written keeps its bytes and is named, and the other files are still written.
#include "platform/filelock.h"
#include "platform/injectedfaults.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "tag/tagreader.h"
#include "tag/tagwriter.h"
#include "tag/tailjournal.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace zov {
namespace {

using test::FaultRule;
using test::InjectedFaults;
using test::readFile;
using test::ScriptedAnswerer;
using test::writeFile;

class Journal : public ::testing::Test {
protected:
    QString song(const QString &name, const QByteArray &title)
    {
        return writeFile(dir.filePath(name), test::taggedSong(title));
    }
    static TagInfo read(const QString &path)
    {
        ScriptedAnswerer quiet;
        TagReadOptions options;
        options.keepTail = true;
        return get_id3tag(path, quiet, options);
    }
    static TagUpdate titled(const QString &title)
    {
        EditorValues f;
        f.title = title;
        f.artist = "Nordlicht";
        return tagUpdateFromEditor(f).update;
    }
    QString journalPath() const { return work + "/tagundo.zov"; }

    QTemporaryDir dir;
    const QString work = dir.filePath("work");
};

TEST_F(Journal, OnlyAWholeJournalIsTaken)
{
    const QList<JournaledTail> tails = {{"/m/a.mp3", 1000, QByteArray("TAG\0\n\xff", 6)},
                                        {QString::fromUtf8("/m/ü\nb.mp3"), 0, {}}};
    const QByteArray bytes = serializeTailJournal(tails);
    QList<JournaledTail> back;
    bool complete = false;
    ASSERT_TRUE(parseTailJournal(bytes, &back, &complete));
    EXPECT_EQ(back, tails);
    // Cut short anywhere (a crash while it was written): incomplete, nothing taken.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(parseTailJournal(bytes.left(n), &back, &complete)) << n;
        EXPECT_FALSE(complete) << n;
        EXPECT_TRUE(back.isEmpty());
    }
    // Whole but changed: damaged, nothing taken.
    QByteArray damaged = bytes;
    damaged[30] = char(damaged[30] ^ 1);
    EXPECT_FALSE(parseTailJournal(damaged, &back, &complete));
    EXPECT_TRUE(complete);
}

// The states a kill can leave a file in, each put back to its old bytes by the next start.
TEST_F(Journal, ARollbackPutsBackEveryOldTailOnceAndOnlyOnce)
{
    const QString grown = song("grown.mp3", "Grown");
    const QString shrunk = song("shrunk.mp3", "Shrunk");
    const QString untouched = song("untouched.mp3", "Untouched");
    const QString gone = song("gone.mp3", "Gone");
    QList<JournaledTail> tails;
    QMap<QString, QByteArray> before;
    for (const QString &p : {grown, shrunk, untouched, gone}) {
        before[p] = readFile(p);
        tails.append({p, before[p].size() - 128, before[p].right(128)});
    }
    const QByteArray audio = before[grown].left(before[grown].size() - 128);
    writeFile(grown, audio + "LYRICSBEGIN000011LYRICS200" + before[grown].right(128));
    // A shrink killed between its write and its cut: the new tail, then old bytes.
    const QByteArray shrunkAudio = before[shrunk].left(before[shrunk].size() - 128);
    writeFile(shrunk, shrunkAudio + "TAG" + before[shrunk].right(60));
    ASSERT_TRUE(QFile::remove(gone));
    ASSERT_TRUE(QDir().mkpath(work));
    writeFile(journalPath(), serializeTailJournal(tails));

    const TailRollback r = rollBackTailJournal(work);
    EXPECT_EQ(r.status, TailRollback::Status::RolledBack);
    EXPECT_EQ(r.restored, (QStringList{grown, shrunk, untouched}));
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(r.failed[0].path, gone);
    for (const QString &p : {grown, shrunk, untouched}) {
        EXPECT_EQ(readFile(p), before[p]) << p.toStdString();
    }
    EXPECT_FALSE(QFile::exists(journalPath()));
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_EQ(rollBackTailJournal(work).status, TailRollback::Status::NoJournal);

    ScriptedAnswerer ui;
    ui.expect(BoxKind::Information, "The tags that 3 files had before it were put back.");
    ui.expect(BoxKind::Error, gone);
    reportTailRollback(r, ui);
}

TEST_F(Journal, AJournalCutShortByACrashIsRemovedAndTouchesNoFile)
{
    const QString a = song("a.mp3", "A");
    const QByteArray bytes = readFile(a);
    ASSERT_TRUE(QDir().mkpath(work));
    const QByteArray whole = serializeTailJournal({{a, 10, "not the old tail"}});
    writeFile(journalPath(), whole.left(whole.size() - 3));
    EXPECT_EQ(rollBackTailJournal(work).status, TailRollback::Status::Incomplete);
    EXPECT_EQ(readFile(a), bytes);
    EXPECT_FALSE(QFile::exists(journalPath()));
}

TEST_F(Journal, AFileThatCannotBePutBackStaysInTheJournalForTheNextStart)
{
    const QString a = song("a.mp3", "A");
    const QString b = song("b.mp3", "B");
    const QByteArray oldA = readFile(a);
    const QByteArray oldB = readFile(b);
    ASSERT_TRUE(QDir().mkpath(work));
    writeFile(journalPath(), serializeTailJournal({{a, oldA.size() - 128, oldA.right(128)},
                                                   {b, oldB.size() - 128, oldB.right(128)}}));
    writeFile(a, oldA.left(oldA.size() - 128) + test::rawTag({}));
    writeFile(b, oldB.left(oldB.size() - 128) + test::rawTag({}));
    {
        InjectedFaults faults({{FileStep::Open, "b.mp3", "", EACCES}});
        const TailRollback r = rollBackTailJournal(work);
        EXPECT_EQ(r.status, TailRollback::Status::Failed);
        EXPECT_EQ(r.restored, QStringList{a});
    }
    EXPECT_EQ(readFile(a), oldA);
    QList<JournaledTail> left;
    bool complete = false;
    ASSERT_TRUE(parseTailJournal(readFile(journalPath()), &left, &complete));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].path, b);
    EXPECT_EQ(rollBackTailJournal(work).restored, QStringList{b});
    EXPECT_EQ(readFile(b), oldB);
}

TEST_F(Journal, AJournalOfARunningBatchIsLeftAlone)
{
    const QString a = song("a.mp3", "A");
    ASSERT_TRUE(QDir().mkpath(work));
    writeFile(journalPath(), serializeTailJournal({{a, 0, "x"}}));
    const QByteArray bytes = readFile(a);
    {
        const FileLock other(work + "/tagundo.lock", FileLock::Wait::No);
        ASSERT_TRUE(other.locked());
        EXPECT_EQ(rollBackTailJournal(work).status, TailRollback::Status::Busy);
        EXPECT_EQ(readFile(a), bytes);
        EXPECT_TRUE(QFile::exists(journalPath()));
    }
}

// Each failing step of one file's write: named in an error box, the file keeps its bytes, the
// other file of the batch is written, and no journal is left.
TEST_F(Journal, AFailingWriteIsReportedAndLeavesTheFileUnchanged)
{
    const struct {
        const char *what;
        FaultRule fault;
        QString title; // longer than the old tail, or shorter (a block was there)
    } cases[] = {
        {"open", {FileStep::Open, "b.mp3", "", EACCES}, "Winter"},
        {"write", {FileStep::Write, "b.mp3", "", ENOSPC, 0, 1}, QString(40, 'W')},
        {"cut", {FileStep::Truncate, "b.mp3", "", EIO, 0, 1}, "Short"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = song("a.mp3", "A");
        const QString b = writeFile(
            dir.filePath("b.mp3"),
            test::audioFrames() +
                test::lyrics3Block({test::lyricsField("ETT", "B" + QByteArray(40, 'b'))}) +
                test::rawTag({}));
        const QByteArray oldB = readFile(b);
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error,
                  "The tag could not be written to this file, which keeps its bytes");
        TagWriter writer(work, ui);
        writer.write(a, read(a), titled(c.title));
        writer.write(b, read(b), titled(c.title));
        InjectedFaults faults({c.fault});
        const TagWriteResult r = writer.run();
        EXPECT_EQ(faults.injected(), 1);
        EXPECT_EQ(r.changed, QStringList{a});
        ASSERT_EQ(r.failed.size(), 1);
        EXPECT_EQ(r.failed[0].path, b);
        EXPECT_TRUE(ui.shown().value(0).contains(b)) << ui.shown().value(0).toStdString();
        EXPECT_EQ(readFile(b), oldB);
        EXPECT_EQ(read(a).longTitle, c.title);
        EXPECT_FALSE(QFile::exists(journalPath()));
    }
}

TEST_F(Journal, AJournalThatCannotBeWrittenStopsTheBatchBeforeAnyFileChanges)
{
    const QString a = song("a.mp3", "A");
    const QByteArray bytes = readFile(a);
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "No tag was written");
    InjectedFaults faults({{FileStep::Sync, "tagundo.zov", "", EIO}});
    EXPECT_FALSE(writeTag(a, titled("Winter"), read(a), work, ui));
    EXPECT_EQ(readFile(a), bytes);
    EXPECT_FALSE(QFile::exists(journalPath()));
}

TEST_F(Journal, AFileWhoseOldTailCannotBePutBackIsLeftToTheNextStart)
{
    const QString a = song("a.mp3", "A");
    const QString b = song("b.mp3", "B");
    const QByteArray bytes = readFile(a);
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "The tag could not be written");
    {
        // The new tail's write fails, and so does putting the old one back.
        InjectedFaults faults({{FileStep::Write, "a.mp3", "", EIO}});
        TagWriter writer(work, ui);
        writer.write(a, read(a), titled("Winter"));
        writer.write(b, read(b), titled("Winter"));
        EXPECT_EQ(writer.run().changed, QStringList{b});
    }
    // Only the file in doubt is left to the next start; the one written stays written.
    QList<JournaledTail> left;
    bool complete = false;
    ASSERT_TRUE(parseTailJournal(readFile(journalPath()), &left, &complete));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].path, a);
    EXPECT_EQ(rollBackTailJournal(work).restored, QStringList{a});
    EXPECT_EQ(readFile(a), bytes);
    EXPECT_EQ(read(b).title, "Winter");
}

TEST_F(Journal, AFileChangedSinceItWasReadIsNotWritten)
{
    const QString a = song("a.mp3", "A");
    const TagInfo info = read(a);
    const QString changed = song("a.mp3", "Changed elsewhere");
    const QByteArray bytes = readFile(changed);
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "This file changed after its tag was read");
    EXPECT_FALSE(writeTag(a, titled("Winter"), info, work, ui));
    EXPECT_EQ(readFile(a), bytes);
}

TEST_F(Journal, AFileTwiceInABatchIsChangedOnceByItsLastChange)
{
    const QString a = song("a.mp3", "A");
    const QByteArray audio = readFile(a).chopped(128);
    ScriptedAnswerer ui;
    TagWriter writer(work, ui);
    writer.write(a, read(a), titled(QString(40, 'x')));
    writer.write(a, read(a), titled("Winter"));
    EXPECT_EQ(writer.run().changed, QStringList{a});
    EXPECT_EQ(read(a).longTitle, "Winter");
    EXPECT_EQ(readFile(a).size(), audio.size() + 128);
    EXPECT_TRUE(readFile(a).startsWith(audio));
}

// The start of either program puts back what a crash left, and says so.
TEST_F(Journal, ABatchStartsByPuttingBackWhatACrashLeft)
{
    const QString a = song("a.mp3", "A");
    const QString b = song("b.mp3", "B");
    const QByteArray oldA = readFile(a);
    ASSERT_TRUE(QDir().mkpath(work));
    writeFile(journalPath(), serializeTailJournal({{a, oldA.size() - 128, oldA.right(128)}}));
    writeFile(a, oldA.left(oldA.size() - 128) + test::rawTag({}));
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Information, "A tag write was interrupted.");
    EXPECT_TRUE(writeTag(b, titled("Winter"), read(b), work, ui));
    EXPECT_EQ(readFile(a), oldA);
    EXPECT_EQ(read(b).title, "Winter");
}

} // namespace
} // namespace zov
