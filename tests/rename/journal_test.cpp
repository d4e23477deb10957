// The undo journal as Undo reads it: lines it can give back as they were written, and pairs it
// moves back only when the file at the new path is the one the batch moved there.
#include "cleanup/cleanuprun.h"
#include "platform/injectedfaults.h"
#include "platform/language.h"
#include "platform/player.h"
#include "rename/journal.h"
#include "rename/renamerun.h"
#include "rename/undo.h"
#include "rename/workfiles.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace zov {
namespace {

using test::readFile;
using test::writeFile;

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(music()) && QDir().mkpath(work())); }
    QString music(const QString &relative = {}) const
    {
        return root.filePath(QStringLiteral("music/") + relative);
    }
    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString song(const QString &name, const QByteArray &title)
    {
        return writeFile(music(name), test::taggedSong(title, 1, "A", "B"));
    }
    // The bytes of every work file of the journal, to see that nothing touched them.
    QByteArray journalBytes() const
    {
        QByteArray out;
        for (const char *name : {workfile::kUndoOld, workfile::kUndoNew, workfile::kUndoIdentities,
                                 workfile::kTailChanges}) {
            const QString path = WorkFiles(work()).path(name);
            out += QByteArray(name) + ':' + (QFile::exists(path) ? readFile(path) : "-") + '\n';
        }
        return out;
    }
    RenameRunResult rename()
    {
        RenameInputs in;
        in.directory = music();
        in.workDir = work();
        RenameRun run(in, session, ui, progress, host, player);
        return run.run();
    }
    UndoResult undo()
    {
        session.undoEnabled = session.journalFromThisSession = true;
        UndoRun run(work(), session, ui, progress, host, player);
        return run.run();
    }
    // Puts another file in the place of `path`: made beside it first, so that it cannot get
    // the inode the file there had.
    void replace(const QString &path, const QByteArray &bytes) const
    {
        const QString fresh = writeFile(path + ".new", bytes);
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(fresh, path));
    }
    void appendLine(const char *name, const QByteArray &line) const
    {
        QFile f(WorkFiles(work()).path(name));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(line + '\n');
    }

    QTemporaryDir root;
    RenameSession session;
    test::ScriptedAnswerer ui;
    NoProgress progress;
    NoHost host;
    NoPlayer player;
};

// The writer's last guard: a path the reader would not give back as it was (a line break cuts
// it in two, a carriage return at its end is taken for a CR LF, a NUL cuts it short) is never
// written, and the journal stays as it was.
TEST_F(JournalTest, TheWriterRefusesAPathALineCannotHold)
{
    const QString from = song("a.mp3", "One");
    const WorkFiles files(work());
    JournalWriter journal(files);
    QString error;
    ASSERT_TRUE(journal.create(&error)) << error.toStdString();
    ASSERT_TRUE(journal.append(from, music("b.mp3"), &error));
    const QByteArray before = journalBytes();
    for (const QString &bad : {QStringLiteral("a\nb.mp3"), QStringLiteral("cover\r"),
                               QStringLiteral("a") + QChar(0) + QStringLiteral("b.mp3"),
                               QStringLiteral("tab\t.mp3"), QStringLiteral("del\x7f.mp3")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(fitsJournalLine(bad));
        error.clear();
        EXPECT_FALSE(journal.append(from, music(bad), &error));
        EXPECT_TRUE(error.startsWith(unjournaledNameMessage())) << error.toStdString();
        EXPECT_FALSE(journal.append(music(bad), music("c.mp3"), &error));
        EXPECT_FALSE(journal.appendTailChange(TailChange::Kind::Cut, music(bad), 0, "x", &error));
        EXPECT_EQ(journalBytes(), before);
    }
    ASSERT_TRUE(journal.finish(&error));
    const Journal read = readJournal(files);
    EXPECT_EQ(read.state, Journal::State::Complete);
    ASSERT_EQ(read.pairs.size(), 1);
    EXPECT_EQ(read.pairs[0].identity, fileIdentity(from));
    EXPECT_TRUE(fitsJournalLine(QString::fromUtf8("Caf\xc3\xa9 \xe2\x80\x93 ok.mp3")));
}

// A line with a NUL or another control character is no line a run wrote: the journal is
// damaged, refused whole (as one with a relative path), nothing moves and it stays.
TEST_F(JournalTest, AControlCharacterInALineDamagesTheJournal)
{
    const QString moved = song("moved.mp3", "One");
    const QString other = song("a.mp3", "Two");
    const struct {
        const char *what;
        QByteArray oldLine, newLine, tails;
    } cases[] = {
        {"NUL in the new path", music("x.mp3").toUtf8(), music("a").toUtf8() + '\0' + "b.mp3", {}},
        {"NUL in the old path", music("a").toUtf8() + '\0' + "x.mp3", moved.toUtf8(), {}},
        {"tab", music("x\t.mp3").toUtf8(), moved.toUtf8(), {}},
        {"carriage return inside", music("x\r.mp3").toUtf8(), moved.toUtf8(), {}},
        {"escape", music("x\x1b[2J.mp3").toUtf8(), moved.toUtf8(), {}},
        {"delete", music("x\x7f.mp3").toUtf8(), moved.toUtf8(), {}},
        // Not as the last line, which a crash may have cut short and which is left out.
        {"tail path", music("x.mp3").toUtf8(), moved.toUtf8(),
         "0\tA\t10\t00\t" + music("a").toUtf8() + '\0' + "b.mp3\n0\tA\t10\t00\t" + moved.toUtf8() +
             '\n'},
    };
    const test::Snapshot before = test::snapshot(music());
    const WorkFiles files(work());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(files.path(workfile::kUndoOld),
                  music("y.mp3").toUtf8() + '\n' + c.oldLine + '\n');
        writeFile(files.path(workfile::kUndoNew), other.toUtf8() + '\n' + c.newLine + '\n');
        if (!c.tails.isEmpty()) {
            writeFile(files.path(workfile::kTailChanges), c.tails);
        }
        EXPECT_EQ(readJournal(files).state, Journal::State::Damaged);
        const QByteArray journal = journalBytes();
        ui.expect(BoxKind::Error, UndoRun::damagedMessage());
        EXPECT_TRUE(undo().damaged);
        EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
        EXPECT_EQ(journalBytes(), journal);
        QFile::remove(files.path(workfile::kTailChanges));
    }
    // The cleanup's journal reads by the same rules.
    writeFile(files.path(workfile::kCleanupUndoOld), music("x\x01.mp3").toUtf8() + '\n');
    writeFile(files.path(workfile::kCleanupUndoNew), moved.toUtf8() + '\n');
    ui.expect(BoxKind::Error, CleanupRun::undoDamagedMessage(work()));
    EXPECT_FALSE(undoCleanup(work(), ui, progress, host).ran);
    EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
}

// A pair that no batch wrote, added to a journal of a real run: Undo moves back the run's
// files, leaves the file the pair names where it is, makes no directory for it and names it.
// So does a file that took the place of one the run moved.
TEST_F(JournalTest, UndoMovesBackOnlyTheFilesTheBatchMoved)
{
    song("one.mp3", "One");
    song("two.mp3", "Two");
    const QString untouched = writeFile(root.filePath("elsewhere.mp3"), "never in a batch");
    ASSERT_EQ(rename().renamed.size(), 2);
    const QString two = music("A - B - Two.mp3");
    replace(two, "a new file"); // the user puts another file in the place of a renamed one
    const QString target = music("made/for/it/elsewhere.mp3");
    appendLine(workfile::kUndoOld, target.toUtf8());
    appendLine(workfile::kUndoNew, untouched.toUtf8());

    ui.expect(BoxKind::Warning,
              UndoRun::leftMessage({{untouched, target}, {two, music("two.mp3")}}));
    const UndoResult u = undo();
    EXPECT_TRUE(u.failed.isEmpty());
    EXPECT_EQ(u.restored.size(), 1);
    EXPECT_EQ(u.left, (QList<RenamedFile>{{untouched, target}, {two, music("two.mp3")}}));
    EXPECT_EQ(readFile(untouched), "never in a batch");
    EXPECT_FALSE(QFileInfo::exists(music("made"))) << "no directory made for a pair left alone";
    EXPECT_EQ(readFile(two), "a new file");
    EXPECT_FALSE(QFileInfo::exists(music("two.mp3")));
    EXPECT_TRUE(QFileInfo::exists(music("one.mp3")));
    EXPECT_FALSE(WorkFiles(work()).exists(workfile::kUndoIdentities));
}

// A move to another file system copies the file, which gets a new identity there: the journal
// records it after the move, so Undo moves the copy back; the same for the cleanup's journal.
TEST_F(JournalTest, AFileCopiedToAnotherFileSystemIsStillTheBatchs)
{
    const QString one = song("one.mp3", "One");
    const QByteArray bytes = readFile(one);
    {
        test::InjectedFaults faults({{FileStep::Rename, "one.mp3", "A - B - One.mp3", EXDEV}});
        ASSERT_EQ(rename().renamed.size(), 1);
    }
    const UndoResult u = undo();
    EXPECT_TRUE(u.left.isEmpty());
    EXPECT_EQ(u.restored.size(), 1);
    EXPECT_EQ(readFile(one), bytes);

    const QString named = writeFile(music("xc.txt"), "cleaned");
    CleanupInputs in;
    in.paths = {named};
    in.script = QStringLiteral("x:");
    in.workDir = work();
    in.allFiles = true;
    in.options.capitalize = false;
    {
        test::InjectedFaults faults({{FileStep::Rename, "xc.txt", "c.txt", EXDEV}});
        ASSERT_EQ(CleanupRun(in, ui, progress, host).run().renamed.size(), 1);
    }
    ASSERT_FALSE(QFileInfo::exists(named));
    const CleanupUndoResult c = undoCleanup(work(), ui, progress, host);
    EXPECT_TRUE(c.left.isEmpty());
    EXPECT_EQ(c.restored.size(), 1);
    EXPECT_EQ(readFile(named), "cleaned");
}

// A journal of an older program has no identities: a pair goes back as before when its new
// path is a regular file or a directory itself, not when it is a link or anything else.
TEST_F(JournalTest, AJournalWithoutIdentitiesMovesBackOnlyFilesAndDirectories)
{
    const QString file = writeFile(music("file.mp3"), "a file");
    ASSERT_TRUE(QDir().mkpath(music("dir/inner")));
    const QString link = music("link.mp3");
    ASSERT_TRUE(QFile::link(root.filePath("outside.mp3"), link));
    writeFile(root.filePath("outside.mp3"), "outside");
    const QString fifo = music("fifo.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const WorkFiles files(work());
    ASSERT_TRUE(files.write(workfile::kUndoOld, {music("old/file.mp3"), music("old dir"),
                                                 music("old link.mp3"), music("old fifo.mp3")}));
    ASSERT_TRUE(files.write(workfile::kUndoNew, {file, music("dir"), link, fifo}));
    ui.expect(BoxKind::Warning,
              UndoRun::leftMessage({{fifo, music("old fifo.mp3")}, {link, music("old link.mp3")}}));
    const UndoResult u = undo();
    EXPECT_EQ(u.restored, (QList<RenamedFile>{{music("dir"), music("old dir")},
                                              {file, music("old/file.mp3")}}));
    EXPECT_EQ(readFile(music("old/file.mp3")), "a file");
    EXPECT_TRUE(QFileInfo(music("old dir/inner")).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(music("old link.mp3")));
    EXPECT_TRUE(QFileInfo::exists(fifo));
}

// The cleanup's Undo leaves a file the cleanup did not rename, names it, and keeps no pair for
// it; a pair whose move fails stays in the list with its identity, for a later Undo.
TEST_F(JournalTest, TheCleanupUndoLeavesWhatTheCleanupDidNotRename)
{
    const QString a = writeFile(music("xa.txt"), "a");
    const QString b = writeFile(music("xb.txt"), "b");
    CleanupInputs in;
    in.paths = {a, b};
    in.script = QStringLiteral("x:");
    in.workDir = work();
    in.allFiles = true;
    in.options.capitalize = false;
    ASSERT_EQ(CleanupRun(in, ui, progress, host).run().renamed.size(), 2);
    replace(music("a.txt"), "someone else's");
    ui.expect(BoxKind::Warning, CleanupRun::undoFailedMessage())
        .expect(BoxKind::Warning, CleanupRun::undoLeftMessage() + music("a.txt"));
    CleanupUndoResult r;
    {
        test::InjectedFaults faults({{FileStep::Rename, "b.txt", "", EACCES}});
        r = undoCleanup(work(), ui, progress, host);
    }
    EXPECT_EQ(r.left, (QList<RenamedFile>{{music("a.txt"), a}}));
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(readFile(music("a.txt")), "someone else's");
    // Only the failed pair is kept, and it still moves back by its identity.
    const Journal kept =
        readJournal(WorkFiles(work()), {workfile::kCleanupUndoOld, workfile::kCleanupUndoNew,
                                        nullptr, workfile::kCleanupUndoIdentities});
    ASSERT_EQ(kept.pairs.size(), 1);
    EXPECT_EQ(kept.pairs[0].identity, fileIdentity(music("b.txt")));
    r = undoCleanup(work(), ui, progress, host);
    EXPECT_EQ(r.restored, (QList<RenamedFile>{{music("b.txt"), b}}));
    EXPECT_EQ(readFile(b), "b");
}

TEST(JournalMessages, SpeakGerman)
{
    setLanguage(Language::German);
    const struct {
        QString text, german;
    } cases[] = {
        {unjournaledNameMessage(), "Der Name enthält einen Zeilenumbruch oder ein anderes"},
        {UndoRun::leftMessage({{"/a", "/b"}}), "Diese Dateien wurden nicht zurückverschoben"},
        {CleanupRun::undoLeftMessage(), "Diese Dateien behalten ihre Namen"},
        {CleanupRun::lineBreakError(), "Der Name enthält einen Zeilenumbruch oder ein anderes"},
    };
    setLanguage(Language::English);
    for (const auto &c : cases) {
        EXPECT_TRUE(c.text.startsWith(c.german)) << c.text.toStdString();
    }
}

} // namespace
} // namespace zov
