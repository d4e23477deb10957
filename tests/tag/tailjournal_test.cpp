// The old-tails journal and the writer's failures: what a crash leaves is put back into the very
// files the batch changed and into no other, a file that cannot be written is named and is
// exactly as it was, and the other files are still written.
#include "platform/filelock.h"
#include "platform/injectedfaults.h"
#include "platform/writablefile.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "tag/tagreader.h"
#include "tag/tagwriter.h"
#include "tag/tailformat.h"
#include "tag/tailjournal.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace zov {
namespace {

using test::FaultRule;
using test::InjectedFaults;
using test::readFile;
using test::ScriptedAnswerer;
using test::writeFile;

FileIdentity identityOf(const QString &path)
{
    FileIdentity id;
    EXPECT_EQ(regularFileIdentity(path, &id), 0) << path.toStdString();
    return id;
}

// The entry a batch writes for the file at `path` as it is now.
JournaledTail entryFor(const QString &path, qint64 cut, const QByteArray &old,
                       const QByteArray &tail)
{
    return {path, identityOf(path), cut, old, tail};
}

QByteArray randomBytes(qsizetype n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (char &c : bytes) {
        c = char(QRandomGenerator::global()->bounded(256));
    }
    return bytes;
}

QByteArray titledTag(const QByteArray &title)
{
    test::RawTag t;
    t.title = title;
    return test::rawTag(t);
}

// The journal of the versions before, as they wrote it: no identity, no new tail.
QByteArray versionOneJournal(const QString &path, qint64 cut, const QByteArray &old)
{
    const QByteArray p = path.toUtf8();
    const QByteArray body = "ZOV tag journal 1\n1\n" + QByteArray::number(cut) + ' ' +
                            QByteArray::number(p.size()) + ' ' + QByteArray::number(old.size()) +
                            '\n' + p + old + '\n';
    return body + "END " + QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() + '\n';
}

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
    void putJournal(const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(work));
        writeFile(journalPath(), bytes);
    }
    QList<JournaledTail> journalLeft() const
    {
        QList<JournaledTail> left;
        bool complete = false;
        EXPECT_TRUE(parseTailJournal(readFile(journalPath()), &left, &complete));
        return left;
    }

    QTemporaryDir dir;
    const QString work = dir.filePath("work");
};

TEST_F(Journal, OnlyAWholeJournalIsTaken)
{
    const QList<JournaledTail> tails = {
        {"/m/a.mp3", {2049, 77}, 1000, QByteArray("TAG\0\n\xff", 6), QByteArray("TAG\n\0", 5)},
        {QString::fromUtf8("/m/ü b.mp3"), {2049, 78}, 0, {}, "LYRICSBEGIN000011LYRICS200"}};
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

// Entries that no batch writes make a whole journal, its checksum right, damaged: the rollback
// touches no file by it and keeps it.
TEST_F(Journal, AJournalWithAnEntryNoBatchWritesIsDamagedAndTouchesNoFile)
{
    const QString a = song("a.mp3", "A");
    const QByteArray bytes = readFile(a);
    const qint64 cut = bytes.size() - 128;
    const QByteArray old = bytes.right(128);
    const JournaledTail real = entryFor(a, cut, old, test::rawTag({}));
    const auto with = [&](const std::function<void(JournaledTail &)> &change) {
        JournaledTail t = real;
        change(t);
        return QList<JournaledTail>{t};
    };
    const QByteArray tooLong(tail::kMaxTailSize + 1, 'x');
    const struct {
        const char *what;
        QList<JournaledTail> tails;
    } cases[] = {
        {"a relative path", with([](JournaledTail &t) { t.path = "a.mp3"; })},
        {"a relative path up", with([&](JournaledTail &t) {
             t.path = "../" + QFileInfo(dir.path()).fileName() + "/a.mp3";
         })},
        {"a line feed in the path", with([](JournaledTail &t) { t.path += "\nb.mp3"; })},
        {"a carriage return in the path", with([](JournaledTail &t) { t.path += '\r'; })},
        {"a NUL in the path", with([](JournaledTail &t) { t.path += QChar(0) + QString("b"); })},
        {"a C1 control in the path", with([](JournaledTail &t) { t.path += QChar(0x85); })},
        {"an old tail longer than any tail", with([&](JournaledTail &t) { t.old = tooLong; })},
        {"an old tail of 20 MB",
         with([&](JournaledTail &t) { t.old = QByteArray(20 << 20, 'x'); })},
        {"a new tail longer than any tail", with([&](JournaledTail &t) { t.tail = tooLong; })},
        {"one file twice", {real, real}},
    };
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path())); // a relative path would name the file
    const auto restoreCurrent = qScopeGuard([&] { QDir::setCurrent(cwd); });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray journal = serializeTailJournal(c.tails);
        QList<JournaledTail> back;
        bool complete = false;
        EXPECT_FALSE(parseTailJournal(journal, &back, &complete));
        EXPECT_TRUE(complete);
        EXPECT_TRUE(back.isEmpty());

        putJournal(journal);
        writeFile(a, bytes.left(cut) + real.tail); // as a write left it
        const TailRollback r = rollBackTailJournal(work);
        EXPECT_EQ(r.status, TailRollback::Status::Failed);
        EXPECT_TRUE(r.restored.isEmpty());
        ASSERT_EQ(r.failed.size(), 1);
        EXPECT_TRUE(r.failed[0].error.contains("The journal is damaged"));
        EXPECT_EQ(readFile(a), bytes.left(cut) + real.tail);
        EXPECT_EQ(readFile(journalPath()), journal);
    }
    // The entry as written is taken.
    QList<JournaledTail> taken;
    bool complete = false;
    EXPECT_TRUE(parseTailJournal(serializeTailJournal({real}), &taken, &complete));
}

// Every state a write or a rollback cut short can leave a file in, each put back to its old
// bytes by the next start; a file already old is left as it is.
TEST_F(Journal, ARollbackPutsBackEveryOldTailOnceAndOnlyOnce)
{
    const QByteArray block = "LYRICSBEGIN000011LYRICS200";
    const QByteArray shortTail = "TAG" + QByteArray(60, 's');
    const struct {
        const char *name;
        std::function<QByteArray(const QByteArray &old, const QByteArray &tail)> left;
        bool grows; // the new tail is longer than the old one
    } states[] = {
        {"grown.mp3", [](const QByteArray &, const QByteArray &n) { return n; }, true},
        {"grownPart.mp3",
         [](const QByteArray &o, const QByteArray &n) { return n.left(100) + o.mid(100); }, true},
        {"grownPastOldEnd.mp3", [](const QByteArray &, const QByteArray &n) { return n.left(140); },
         true},
        // A power loss after the file grew, before its new bytes reached the disk.
        {"grownZeros.mp3",
         [](const QByteArray &o, const QByteArray &n) {
             return n.left(128) + QByteArray(n.size() - o.size(), '\0');
         },
         true},
        // A rollback cut short: the file cut to its old size, part of the old tail back.
        {"rollbackPart.mp3",
         [](const QByteArray &o, const QByteArray &n) { return o.left(50) + n.mid(50, 78); }, true},
        // A shrink killed between its write and its cut: the new tail, then old bytes.
        {"shrunkUncut.mp3",
         [](const QByteArray &o, const QByteArray &n) { return n + o.mid(n.size()); }, false},
        {"shrunk.mp3", [](const QByteArray &, const QByteArray &n) { return n; }, false},
        {"untouched.mp3", [](const QByteArray &o, const QByteArray &) { return o; }, true},
    };
    QList<JournaledTail> tails;
    QMap<QString, QByteArray> before;
    QStringList paths;
    for (const auto &s : states) {
        const QString p = song(s.name, s.name);
        before[p] = readFile(p);
        const QByteArray old = before[p].right(128);
        const QByteArray tail = s.grows ? block + old : shortTail;
        const qint64 cut = before[p].size() - 128;
        tails.append(entryFor(p, cut, old, tail));
        writeFile(p, before[p].left(cut) + s.left(old, tail));
        paths << p;
    }
    const QString gone = song("gone.mp3", "Gone");
    tails.append(entryFor(gone, readFile(gone).size() - 128, readFile(gone).right(128), block));
    ASSERT_TRUE(QFile::remove(gone));
    putJournal(serializeTailJournal(tails));

    const TailRollback r = rollBackTailJournal(work);
    EXPECT_EQ(r.status, TailRollback::Status::RolledBack);
    EXPECT_EQ(r.restored, paths);
    EXPECT_TRUE(r.left.isEmpty());
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(r.failed[0].path, gone);
    for (const QString &p : paths) {
        EXPECT_EQ(readFile(p), before[p]) << p.toStdString();
    }
    EXPECT_FALSE(QFile::exists(journalPath()));
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_EQ(rollBackTailJournal(work).status, TailRollback::Status::NoJournal);

    ScriptedAnswerer ui;
    ui.expect(BoxKind::Information,
              QString("The tags that %1 files had before it were put back.").arg(paths.size()));
    ui.expect(BoxKind::Error, gone);
    reportTailRollback(r, ui);
}

// The rollback puts old bytes only into the very file the batch changed, in a state the batch
// could have left: a file replaced, rewritten, or turned into something else since, and an
// entry naming a file the batch did not change, are left alone and named; the others of the
// journal are put back. Nothing waits on a pipe.
TEST_F(Journal, ARollbackTouchesOnlyTheVeryFilesTheBatchChanged)
{
    const struct {
        const char *what;
        // Changes the file at `path` after the batch left it there with `written`; returns the
        // path whose bytes must stay as they are then.
        std::function<QString(const QString &path, const QByteArray &written)> change;
        // Or, instead, the entry of the file is crafted to name another one.
        std::function<void(JournaledTail &entry, const QString &other)> craft;
    } cases[] = {
        {"replaced by another file under its name",
         [](const QString &path, const QByteArray &written) {
             writeFile(path + ".new", written);
             EXPECT_EQ(::rename(QFile::encodeName(path + ".new").constData(),
                                QFile::encodeName(path).constData()),
                       0);
             return path;
         },
         {}},
        {"overwritten in place with 50,000 other bytes",
         [](const QString &path, const QByteArray &) {
             writeFile(path, randomBytes(50000));
             return path;
         },
         {}},
        {"overwritten in place with other bytes of its new size",
         [](const QString &path, const QByteArray &written) {
             writeFile(path, randomBytes(written.size()));
             return path;
         },
         {}},
        {"given another tag in place since",
         [](const QString &path, const QByteArray &written) {
             writeFile(path, written.chopped(128) + titledTag("Other"));
             return path;
         },
         {}},
        {"cut shorter than where its tag began",
         [](const QString &path, const QByteArray &written) {
             writeFile(path, written.left(100));
             return path;
         },
         {}},
        {"a link to a file that holds what the batch wrote",
         [](const QString &path, const QByteArray &written) {
             const QString outside = path + ".outside";
             writeFile(outside, written);
             EXPECT_TRUE(QFile::remove(path));
             EXPECT_TRUE(QFile::link(outside, path));
             return outside;
         },
         {}},
        {"a pipe",
         [](const QString &path, const QByteArray &) {
             EXPECT_TRUE(QFile::remove(path));
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
             return QString();
         },
         {}},
        {"a directory",
         [](const QString &path, const QByteArray &) {
             EXPECT_TRUE(QFile::remove(path));
             EXPECT_TRUE(QDir().mkdir(path));
             return QString();
         },
         {}},
        {"an entry naming another file with the changed file's identity",
         {},
         [](JournaledTail &entry, const QString &other) { entry.path = other; }},
        {"an entry naming another file with its own identity",
         {},
         [](JournaledTail &entry, const QString &other) {
             entry.path = other;
             entry.identity = identityOf(other);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseDir;
        const QString a = writeFile(caseDir.filePath("a.mp3"), test::taggedSong("A"));
        const QString b = writeFile(caseDir.filePath("b.mp3"), test::taggedSong("B"));
        const QString other = writeFile(caseDir.filePath("other.mp3"), test::taggedSong("Other"));
        const QByteArray oldA = readFile(a);
        const QByteArray oldB = readFile(b);
        const QByteArray tail = "LYRICSBEGIN000011LYRICS200" + titledTag("Winter");
        JournaledTail entryA = entryFor(a, oldA.size() - 128, oldA.right(128), tail);
        const JournaledTail entryB = entryFor(b, oldB.size() - 128, oldB.right(128), tail);
        const QByteArray writtenA = oldA.chopped(128) + tail;
        writeFile(a, writtenA);
        writeFile(b, oldB.chopped(128) + tail);
        QString untouched;
        if (c.change) {
            untouched = c.change(a, writtenA);
        } else {
            c.craft(entryA, other);
            untouched = other;
        }
        const QByteArray kept = untouched.isEmpty() ? QByteArray() : readFile(untouched);
        putJournal(serializeTailJournal({entryA, entryB}));

        const TailRollback r = rollBackTailJournal(work);
        EXPECT_EQ(r.status, TailRollback::Status::RolledBack);
        EXPECT_EQ(r.restored, QStringList{b});
        EXPECT_TRUE(r.failed.isEmpty());
        ASSERT_EQ(r.left.size(), 1);
        EXPECT_EQ(r.left[0].path, entryA.path);
        EXPECT_TRUE(r.left[0].error.contains(entryA.path)) << r.left[0].error.toStdString();
        if (!untouched.isEmpty()) {
            EXPECT_EQ(readFile(untouched), kept);
        }
        EXPECT_EQ(readFile(b), oldB);
        EXPECT_FALSE(QFile::exists(journalPath()));

        ScriptedAnswerer ui;
        ui.expect(BoxKind::Information, "The tags that 1 files had before it were put back.");
        ui.expect(BoxKind::Error, "These files are not as it left them");
        reportTailRollback(r, ui);
        EXPECT_TRUE(ui.shown().value(1).contains(entryA.path));
    }
}

// The journal of a version before this one does not tell which file it changed: it touches no
// file, names its files, and stays.
TEST_F(Journal, AJournalOfAnOlderVersionTouchesNoFileAndNamesItsFiles)
{
    const QString a = song("a.mp3", "A");
    const QByteArray oldA = readFile(a);
    const QByteArray left = oldA.chopped(128) + "LYRICSBEGIN000011LYRICS200" + test::rawTag({});
    writeFile(a, left);
    const QByteArray journal = versionOneJournal(a, oldA.size() - 128, oldA.right(128));
    putJournal(journal);
    const TailRollback r = rollBackTailJournal(work);
    EXPECT_EQ(r.status, TailRollback::Status::Failed);
    EXPECT_TRUE(r.restored.isEmpty());
    ASSERT_EQ(r.failed.size(), 2);
    EXPECT_TRUE(r.failed[0].error.contains("older version")) << r.failed[0].error.toStdString();
    EXPECT_TRUE(r.failed[0].error.contains(journalPath()));
    EXPECT_EQ(r.failed[1].path, a);
    EXPECT_EQ(readFile(a), left);
    EXPECT_EQ(readFile(journalPath()), journal);
    // A tag write refuses to run over it.
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "older version");
    ui.expect(BoxKind::Error, "No tag was written");
    const QString b = song("b.mp3", "B");
    const QByteArray oldB = readFile(b);
    EXPECT_FALSE(writeTag(b, titled("Winter"), read(b), work, ui));
    EXPECT_EQ(readFile(b), oldB);

    // One cut short was written before any file changed: it goes.
    putJournal(journal.chopped(3));
    EXPECT_EQ(rollBackTailJournal(work).status, TailRollback::Status::Incomplete);
    EXPECT_EQ(readFile(a), left);
    EXPECT_FALSE(QFile::exists(journalPath()));
}

TEST_F(Journal, AJournalCutShortByACrashIsRemovedAndTouchesNoFile)
{
    const QString a = song("a.mp3", "A");
    const QByteArray bytes = readFile(a);
    const QByteArray whole = serializeTailJournal({entryFor(a, 10, "not the old tail", "new")});
    putJournal(whole.left(whole.size() - 3));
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
    const QByteArray tail = test::rawTag({});
    putJournal(serializeTailJournal({entryFor(a, oldA.size() - 128, oldA.right(128), tail),
                                     entryFor(b, oldB.size() - 128, oldB.right(128), tail)}));
    writeFile(a, oldA.left(oldA.size() - 128) + tail);
    writeFile(b, oldB.left(oldB.size() - 128) + tail);
    {
        InjectedFaults faults({{FileStep::Open, "b.mp3", "", EACCES}});
        const TailRollback r = rollBackTailJournal(work);
        EXPECT_EQ(r.status, TailRollback::Status::Failed);
        EXPECT_EQ(r.restored, QStringList{a});
    }
    EXPECT_EQ(readFile(a), oldA);
    const QList<JournaledTail> left = journalLeft();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].path, b);
    EXPECT_EQ(rollBackTailJournal(work).restored, QStringList{b});
    EXPECT_EQ(readFile(b), oldB);
}

TEST_F(Journal, AJournalOfARunningBatchIsLeftAlone)
{
    const QString a = song("a.mp3", "A");
    putJournal(serializeTailJournal({entryFor(a, 0, "x", "y")}));
    const QByteArray bytes = readFile(a);
    {
        const FileLock other(work + "/tagundo.lock", FileLock::Wait::No);
        ASSERT_TRUE(other.locked());
        EXPECT_EQ(rollBackTailJournal(work).status, TailRollback::Status::Busy);
        EXPECT_EQ(readFile(a), bytes);
        EXPECT_TRUE(QFile::exists(journalPath()));
    }
}

// The lock of tag writes lives as long as a write and its file with it: no "tagundo.lock" is
// left in WorkDir after a write, nor after the rollback of a write a kill cut short. Its job
// stays: while one write holds it another process's rollback is refused, a second write waits,
// and the waiter, once it holds the lock on the file made anew, keeps everyone else out.
TEST_F(Journal, TheLockFileGoesWithTheLockAndStillKeepsOthersOut)
{
    const QString lock = work + "/tagundo.lock";
    const auto refused = [&] {
        const FileLock other(lock, FileLock::Wait::No, FileLock::Removal::OnUnlock);
        return other.heldElsewhere();
    };
    ScriptedAnswerer answers;
    QString error;
    TailJournal first(work);
    ASSERT_TRUE(first.begin(answers, &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(refused());

    std::atomic<bool> secondHolds = false;
    std::atomic<bool> secondMayEnd = false;
    std::atomic<bool> secondEnded = false;
    std::thread second([&] {
        ScriptedAnswerer quiet;
        QString e;
        TailJournal journal(work);
        if (journal.begin(quiet, &e)) { // waits for the first write
            secondHolds = true;
            while (!secondMayEnd) {
                std::this_thread::yield();
            }
            EXPECT_TRUE(journal.end(&e)) << e.toStdString();
        }
        secondEnded = true;
    });
    const auto waitFor = [](const std::function<bool()> &done) {
        const QDeadlineTimer deadline(20000);
        while (!done() && !deadline.hasExpired()) {
            std::this_thread::yield();
        }
        return done();
    };
    EXPECT_FALSE(secondHolds);
    ASSERT_TRUE(first.end(&error)) << error.toStdString();
    ASSERT_TRUE(waitFor([&] { return secondHolds || secondEnded; }));
    EXPECT_TRUE(secondHolds);
    EXPECT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(refused()) << "the waiter holds the lock on the file that is there";
    secondMayEnd = true;
    second.join();
    EXPECT_FALSE(QFile::exists(lock));

    // The rollback at the next start after a kill.
    const QString a = song("a.mp3", "A");
    const QByteArray bytes = readFile(a);
    putJournal(serializeTailJournal({entryFor(a, 0, "x", "y")}));
    EXPECT_EQ(rollBackTailJournal(work).status, TailRollback::Status::RolledBack);
    EXPECT_FALSE(QFile::exists(journalPath()));
    EXPECT_FALSE(QFile::exists(lock));
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{});
}

// Each failing step of one file's write, also a write that fails after part of it reached the
// file, as on a full disk: named in an error box, the file is exactly as it was (its bytes and
// its size), the other file of the batch is written, and no journal is left.
TEST_F(Journal, AFailingWriteIsReportedAndLeavesTheFileUnchanged)
{
    const QByteArray block =
        test::lyrics3Block({test::lyricsField("ETT", "B" + QByteArray(40, 'b'))});
    const struct {
        const char *what;
        FaultRule fault;
        QString title;  // longer than the old tail, or shorter (a block was there)
        bool withBlock; // b has a Lyrics3 block before its tag
    } cases[] = {
        {"open", {FileStep::Open, "b.mp3", "", EACCES}, "Winter", true},
        {"write", {FileStep::Write, "b.mp3", "", ENOSPC, 0, 1}, QString(40, 'W'), true},
        {"cut", {FileStep::Truncate, "b.mp3", "", EIO, 0, 1}, "Short", true},
        {"a shrinking write that lands part of the new tail",
         {FileStep::Write, "b.mp3", "", ENOSPC, 0, 1, 60},
         "Short",
         true},
        {"a growing write that lands part of the new tail within the old end",
         {FileStep::Write, "b.mp3", "", ENOSPC, 0, 1, 100},
         QString(40, 'W'),
         false},
        {"a growing write that lands past the old end",
         {FileStep::Write, "b.mp3", "", ENOSPC, 0, 1, 150},
         QString(40, 'W'),
         false},
        {"a growing write that lands all but its last byte",
         {FileStep::Write, "b.mp3", "", ENOSPC, 0, 1, 128 + 11 + 8 + 40 + 15 - 1},
         QString(40, 'W'),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = song("a.mp3", "A");
        const QString b = writeFile(dir.filePath("b.mp3"),
                                    test::audioFrames() + (c.withBlock ? block : QByteArray()) +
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
        EXPECT_TRUE(r.inDoubt.isEmpty());
        EXPECT_TRUE(ui.shown().value(0).contains(b)) << ui.shown().value(0).toStdString();
        EXPECT_EQ(readFile(b), oldB);
        EXPECT_EQ(read(a).longTitle, c.title);
        EXPECT_FALSE(QFile::exists(journalPath()));
    }
}

// A write that failed part way, and whose file could not be brought back either: it is named as
// such, never as a file that keeps its bytes, its journal entry stays, and the next start puts
// its old bytes back.
TEST_F(Journal, AFileThatCannotBeBroughtBackKeepsItsEntryAndIsNamed)
{
    // The first write to b lands 150 bytes (past its old end) before the disk is full; then the
    // step named fails too.
    const struct {
        const char *what;
        FileStep failing;
    } cases[] = {
        {"its old tail cannot be written back", FileStep::Write},
        {"it cannot be cut back to its old size", FileStep::Truncate},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = song("a.mp3", "A");
        const QString b = song("b.mp3", "B");
        const QByteArray oldB = readFile(b);
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error, "The tag could not be written to this file, and the file could "
                                  "not be brought back");
        TagWriteResult r;
        {
            std::atomic<int> writes = 0;
            const ScopedFaultInjector faults([&](const FileCall &call) {
                if (!call.path.endsWith("b.mp3")) {
                    return 0;
                }
                if (call.step == FileStep::Write && ++writes == 1) {
                    *call.landed = 150;
                    return ENOSPC;
                }
                if (call.step == c.failing) {
                    if (call.landed) {
                        *call.landed = 20;
                    }
                    return EIO;
                }
                return 0;
            });
            TagWriter writer(work, ui);
            writer.write(a, read(a), titled(QString(40, 'W')));
            writer.write(b, read(b), titled(QString(40, 'W')));
            r = writer.run();
        }
        EXPECT_EQ(r.changed, QStringList{a});
        ASSERT_EQ(r.failed.size(), 1);
        EXPECT_EQ(r.failed[0].path, b);
        EXPECT_EQ(r.inDoubt, QStringList{b});
        EXPECT_FALSE(ui.shown().value(0).contains("keeps its bytes"));
        EXPECT_TRUE(ui.shown().value(0).contains(b));
        EXPECT_NE(readFile(b), oldB);
        const QList<JournaledTail> left = journalLeft();
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left[0].path, b);
        EXPECT_EQ(rollBackTailJournal(work).restored, QStringList{b});
        EXPECT_EQ(readFile(b), oldB);
        EXPECT_FALSE(QFile::exists(journalPath()));
    }
}

TEST_F(Journal, AJournalThatCannotBeWrittenStopsTheBatchBeforeAnyFileChanges)
{
    const QString a = song("a.mp3", "A");
    const QByteArray bytes = readFile(a);
    for (const FaultRule &fault : {FaultRule{FileStep::Sync, "tagundo.zov", "", EIO},
                                   FaultRule{FileStep::Sync, "work/", "", EIO}}) {
        SCOPED_TRACE(fault.pathEnds.toStdString());
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error, "No tag was written");
        InjectedFaults faults({fault});
        EXPECT_FALSE(writeTag(a, titled("Winter"), read(a), work, ui));
        EXPECT_EQ(faults.injected(), 1);
        EXPECT_EQ(readFile(a), bytes);
        EXPECT_FALSE(QFile::exists(journalPath()));
    }
}

TEST_F(Journal, AFileWhoseOldTailCannotBePutBackIsLeftToTheNextStart)
{
    const QString a = song("a.mp3", "A");
    const QString b = song("b.mp3", "B");
    const QByteArray bytes = readFile(a);
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "The tag could not be written");
    {
        // The new tail's write fails after part of it reached the file, and so does putting
        // the old one back.
        InjectedFaults faults({{FileStep::Write, "a.mp3", "", EIO, 0, -1, 10}});
        TagWriter writer(work, ui);
        writer.write(a, read(a), titled("Winter"));
        writer.write(b, read(b), titled("Winter"));
        EXPECT_EQ(writer.run().changed, QStringList{b});
    }
    // Only the file in doubt is left to the next start; the one written stays written.
    const QList<JournaledTail> left = journalLeft();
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

// Two paths of one file (a hard link) are one file: changed once, by the later change, and
// journaled once.
TEST_F(Journal, TwoPathsOfOneFileAreChangedOnceByTheLaterChange)
{
    const QString a = song("a.mp3", "A");
    const QByteArray audio = readFile(a).chopped(128);
    const QString linked = dir.filePath("linked.mp3");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(linked).constData()), 0);
    ScriptedAnswerer ui;
    TagWriter writer(work, ui);
    writer.write(a, read(a), titled(QString(40, 'x')));
    writer.write(linked, read(linked), titled("Herbst"));
    EXPECT_EQ(writer.run().changed, QStringList{linked});
    EXPECT_EQ(read(a).longTitle, "Herbst");
    EXPECT_EQ(readFile(a), audio + readFile(a).right(128));
    EXPECT_EQ(readFile(a).size(), audio.size() + 128);
}

// The start of either program puts back what a crash left, and says so.
TEST_F(Journal, ABatchStartsByPuttingBackWhatACrashLeft)
{
    const QString a = song("a.mp3", "A");
    const QString b = song("b.mp3", "B");
    const QByteArray oldA = readFile(a);
    putJournal(
        serializeTailJournal({entryFor(a, oldA.size() - 128, oldA.right(128), test::rawTag({}))}));
    writeFile(a, oldA.left(oldA.size() - 128) + test::rawTag({}));
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Information, "A tag write was interrupted.");
    EXPECT_TRUE(writeTag(b, titled("Winter"), read(b), work, ui));
    EXPECT_EQ(readFile(a), oldA);
    EXPECT_EQ(read(b).title, "Winter");
}

// The steps of the file operations, in the order they ran, as the fault seam sees them.
class StepLog {
public:
    explicit StepLog(std::function<int(const FileCall &)> fault = {})
        : m_fault(std::move(fault)), m_scope([this](const FileCall &c) {
              const std::lock_guard<std::mutex> lock(m_mutex);
              m_steps.append({c.step, c.path});
              return m_fault ? m_fault(c) : 0;
          })
    {
    }
    // Where the first step `step` on a path ending in `end` stands after `from`; -1 if none.
    qsizetype find(FileStep step, const QString &end, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < m_steps.size(); ++i) {
            if (m_steps[i].first == step && m_steps[i].second.endsWith(end)) {
                return i;
            }
        }
        return -1;
    }
    qsizetype findLast(FileStep step, const QString &end) const
    {
        for (qsizetype i = m_steps.size() - 1; i >= 0; --i) {
            if (m_steps[i].first == step && m_steps[i].second.endsWith(end)) {
                return i;
            }
        }
        return -1;
    }

private:
    std::function<int(const FileCall &)> m_fault;
    std::mutex m_mutex;
    QList<std::pair<FileStep, QString>> m_steps;
    ScopedFaultInjector m_scope;
};

// A change is on the disk in its journal before it happens, and the changed files are on the
// disk before their journal goes: the journal and its directory are synced before the first
// write; each file of a small batch after its own write, the file system of a large batch's
// files once after the last; the directory again after the journal is removed or replaced.
TEST_F(Journal, TheJournalAndTheChangedFilesAreSyncedInTheirOrder)
{
    for (const qsizetype files : {qsizetype(2), TagWriter::kSyncEachFileUpTo + 1}) {
        SCOPED_TRACE(files);
        QStringList paths;
        for (qsizetype i = 0; i < files; ++i) {
            paths << song(QString("f%1.mp3").arg(i), "F");
        }
        ScriptedAnswerer ui;
        const StepLog log;
        TagWriter writer(work, ui);
        for (const QString &p : paths) {
            writer.write(p, read(p), titled(QString(40, 'W')));
        }
        ASSERT_EQ(writer.run().changed, paths);
        const qsizetype journalSynced = log.find(FileStep::Sync, "tagundo.zov");
        const qsizetype created = log.find(FileStep::Sync, "work/", journalSynced);
        const qsizetype firstWrite = log.find(FileStep::Write, ".mp3");
        const qsizetype lastWrite = log.findLast(FileStep::Write, ".mp3");
        const qsizetype lastSync = log.findLast(FileStep::Sync, ".mp3");
        const qsizetype removed = log.find(FileStep::Remove, "tagundo.zov");
        const qsizetype removalSynced = log.find(FileStep::Sync, "work/", removed);
        EXPECT_GE(journalSynced, 0);
        EXPECT_GT(created, journalSynced);
        EXPECT_GT(firstWrite, created);
        EXPECT_GT(lastSync, lastWrite);
        EXPECT_GT(removed, lastSync);
        EXPECT_GT(removalSynced, removed);
        if (files <= TagWriter::kSyncEachFileUpTo) {
            // Each file after its own write.
            for (const QString &p : paths) {
                const qsizetype written = log.findLast(FileStep::Write, p);
                EXPECT_GT(log.find(FileStep::Sync, p, written), written) << p.toStdString();
            }
        } else {
            // One sync for the file system of all of them.
            EXPECT_EQ(log.find(FileStep::Sync, ".mp3"), lastSync);
        }
    }
    // A batch that leaves a file to the next start: the journal replaced, then its directory
    // synced.
    const QString a = song("a.mp3", "A");
    const QString b = song("b.mp3", "B");
    {
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error, "could not be brought back");
        // Every write to a fails after 30 bytes, also the one that would bring it back.
        const StepLog log([](const FileCall &c) {
            if (c.step != FileStep::Write || !c.path.endsWith("a.mp3")) {
                return 0;
            }
            *c.landed = 30;
            return EIO;
        });
        TagWriter writer(work, ui);
        writer.write(a, read(a), titled(QString(40, 'W')));
        writer.write(b, read(b), titled(QString(40, 'W')));
        ASSERT_EQ(writer.run().changed, QStringList{b});
        const qsizetype synced = log.findLast(FileStep::Sync, "b.mp3");
        const qsizetype replaced = log.find(FileStep::Rename, "tagundo.zov.new");
        EXPECT_GE(synced, 0);
        EXPECT_GT(replaced, synced);
        EXPECT_GT(log.find(FileStep::Sync, "work/", replaced), replaced);
    }
    // The rollback: the file put back is synced before the journal goes.
    {
        const QList<JournaledTail> left = journalLeft();
        ASSERT_EQ(left.size(), 1);
        writeFile(a, readFile(a).left(left[0].cut) + left[0].tail); // as if written whole
        const StepLog log;
        EXPECT_EQ(rollBackTailJournal(work).restored, QStringList{a});
        const qsizetype synced = log.find(FileStep::Sync, "a.mp3");
        const qsizetype removed = log.find(FileStep::Remove, "tagundo.zov");
        EXPECT_GE(synced, 0);
        EXPECT_GT(removed, synced);
        EXPECT_GT(log.find(FileStep::Sync, "work/", removed), removed);
    }
}

// A sync that fails leaves the files written in doubt: named, their journal entries kept, and
// put back by the next start. In a large batch the sync of their file system fails for all.
TEST_F(Journal, AFailedSyncLeavesTheFilesWrittenInDoubt)
{
    const struct {
        bool strip;
        qsizetype files;
    } cases[] = {{false, 2}, {true, 2}, {false, TagWriter::kSyncEachFileUpTo + 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.strip ? "strip " : "write ") << c.files);
        QStringList paths;
        QMap<QString, QByteArray> before;
        for (qsizetype i = 0; i < c.files; ++i) {
            const QString p = song(QString("f%1.mp3").arg(i), "F");
            paths << p;
            before[p] = readFile(p);
        }
        const QString message = c.strip ? "The tags could not be removed from this file, and the "
                                          "file could not be brought back"
                                        : "The tag could not be written to this file, and the "
                                          "file could not be brought back";
        ScriptedAnswerer ui;
        for (qsizetype i = 0; i < c.files; ++i) {
            ui.expect(BoxKind::Error, message);
        }
        TagWriteResult r;
        {
            InjectedFaults faults({{FileStep::Sync, ".mp3", "", EIO}});
            TagWriter writer(work, ui);
            for (const QString &p : paths) {
                if (c.strip) {
                    writer.strip(p, read(p));
                } else {
                    writer.write(p, read(p), titled("Winter"));
                }
            }
            r = writer.run();
            EXPECT_EQ(faults.injected(), c.files <= TagWriter::kSyncEachFileUpTo ? c.files : 1);
        }
        EXPECT_TRUE(r.changed.isEmpty());
        EXPECT_EQ(r.inDoubt, paths);
        EXPECT_EQ(journalLeft().size(), c.files);
        EXPECT_EQ(rollBackTailJournal(work).restored, paths);
        for (const QString &p : paths) {
            EXPECT_EQ(readFile(p), before[p]) << p.toStdString();
        }
    }
}

// A name the journal could not hold whole is not written: named, its bytes as they were; the
// other files of the batch are written.
TEST_F(Journal, AFileWhoseNameHoldsAControlCharacterIsNotWritten)
{
    const QString a = song("a.mp3", "A");
    for (const QString &name : {QString("line\nbreak.mp3"), QString("cover\r.mp3"),
                                QString("bell\a.mp3"), QString("c1") + QChar(0x85) + ".mp3"}) {
        SCOPED_TRACE(name.toStdString());
        const QString odd = song(name, "Odd");
        const QByteArray bytes = readFile(odd);
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error, "control character");
        TagWriter writer(work, ui);
        writer.write(odd, read(odd), titled("Winter"));
        writer.write(a, read(a), titled("Winter"));
        const TagWriteResult r = writer.run();
        EXPECT_EQ(r.changed, QStringList{a});
        ASSERT_EQ(r.failed.size(), 1);
        EXPECT_EQ(r.failed[0].path, odd);
        EXPECT_EQ(readFile(odd), bytes);
        EXPECT_FALSE(QFile::exists(journalPath()));
    }
}

// What the writer opens is a regular file at the path itself: a link is not followed, a pipe
// does not hold it up; each is named and left alone.
TEST_F(Journal, OnlyARegularFileIsWrittenAndALinkIsNotFollowed)
{
    const QString outside = writeFile(dir.filePath("outside.mp3"), test::taggedSong("Outside"));
    const QByteArray outsideBytes = readFile(outside);
    const QString link = dir.filePath("link.mp3");
    ASSERT_TRUE(QFile::link(outside, link));
    const QString a = song("a.mp3", "A");
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, "symbolic link");
    TagWriter writer(work, ui);
    writer.write(link, read(link), titled("Winter"));
    writer.write(a, read(a), titled("Winter"));
    const TagWriteResult r = writer.run();
    EXPECT_EQ(r.changed, QStringList{a});
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(r.failed[0].path, link);
    EXPECT_TRUE(ui.shown().value(0).contains(link));
    EXPECT_EQ(readFile(outside), outsideBytes);
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // The file itself, opened for writing.
    const struct {
        const char *what;
        std::function<void(const QString &)> make;
        int error;
    } kinds[] = {
        {"a link", [&](const QString &p) { EXPECT_TRUE(QFile::link(outside, p)); }, ELOOP},
        {"a pipe",
         [](const QString &p) { EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); },
         ENXIO},
        {"a directory", [](const QString &p) { EXPECT_TRUE(QDir().mkdir(p)); }, EISDIR},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.what);
        const QString p = dir.filePath(QString("kind%1.mp3").arg(k.error));
        k.make(p);
        const WritableFile file(p);
        EXPECT_EQ(file.openError(), k.error);
        FileIdentity id;
        EXPECT_EQ(regularFileIdentity(p, &id), k.error);
    }
    EXPECT_EQ(readFile(outside), outsideBytes);
}

} // namespace
} // namespace zov
