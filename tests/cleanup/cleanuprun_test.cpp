// The cleanup run and its undo on real files: the names the engine gives, " (n)" when a name is
// taken, the question about files that are not MP3 files, failures, and the journal that Undo
// follows. Expected names come from cleanNameRefusing itself, so the cases hold for any rules.
#include "cleanup/cleanupengine.h"
#include "cleanup/cleanuprun.h"
#include "platform/fileops.h"
#include "platform/injectedfaults.h"
#include "platform/workfilenames.h"
#include "rename/journal.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace zov {
namespace {

using test::ScriptedAnswerer;

class CountingHost final : public Host {
public:
    void lockCommands(bool) override { ++locks; }
    void unlockCommands() override { ++unlocks; }
    void setFileListEnabled(bool) override {}
    void showDirectory(const QString &) override {}
    void refreshLists() override { ++refreshes; }
    int locks = 0, unlocks = 0, refreshes = 0;
};

class CountingProgress final : public Progress {
public:
    void setFiles(int maximum, int position) override { last = {maximum, position}; }
    void setDirectories(int, int) override {}
    void setStatus(const QString &) override {}
    void processPendingEvents() override {}
    std::pair<int, int> last{0, 0};
};

// The name `name` gets from the engine, before any " (n)".
QString expectedName(const QString &name, const QString &script, const CleanupOptions &o)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    return cleanNameRefusing(cleanupSample(name), ext, script, o).name + ext;
}

class CleanupRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }

    QString add(const QString &name, const QByteArray &bytes = {})
    {
        QDir().mkpath(music);
        return test::writeFile(music + QLatin1Char('/') + name,
                               bytes.isEmpty() ? name.toUtf8() : bytes);
    }

    CleanupInputs inputs(const QStringList &names, std::optional<bool> allFiles = true)
    {
        CleanupInputs in;
        for (const QString &n : names) {
            in.paths << music + QLatin1Char('/') + n;
        }
        in.script = script;
        in.options = options;
        in.workDir = work;
        in.allFiles = allFiles;
        return in;
    }

    CleanupRunResult go(const CleanupInputs &in, Interaction &ui)
    {
        return CleanupRun(in, ui, progress, host).run();
    }

    CleanupUndoResult undo(Interaction &ui) { return undoCleanup(work, ui, progress, host); }

    QTemporaryDir tmp;
    const QString music = tmp.filePath(QStringLiteral("music"));
    const QString work = tmp.filePath(QStringLiteral("work"));
    QString script;
    CleanupOptions options{.capitalize = false};
    CountingHost host;
    CountingProgress progress;
};

// "abc.mp": the sample drops four characters ("ab"), the extension comes from the last ".",
// so these files change their names with any rules that keep a sample as it is.
TEST_F(CleanupRunTest, ASecondFileOfTheSameNameGetsASuffixAndNothingIsReplaced)
{
    const QStringList names{QStringLiteral("10c.mp"), QStringLiteral("10d.mp"),
                            QStringLiteral("20x.mp")};
    for (const QString &n : names) {
        add(n);
    }
    add(QStringLiteral("20.mp"), "not in the selection");
    ASSERT_EQ(expectedName(names[0], script, options), QStringLiteral("10.mp"));
    ScriptedAnswerer ui;
    const CleanupRunResult r = go(inputs(names), ui);

    EXPECT_EQ(r.rows.size(), 3);
    ASSERT_EQ(r.renamed.size(), 3);
    EXPECT_EQ(fileNameOf(r.renamed[0].to), QStringLiteral("10.mp"));
    EXPECT_EQ(fileNameOf(r.renamed[1].to), QStringLiteral("10 (1).mp"));
    EXPECT_EQ(fileNameOf(r.renamed[2].to), QStringLiteral("20 (1).mp"));
    EXPECT_EQ(test::readFile(music + QStringLiteral("/10 (1).mp")), "10d.mp");
    EXPECT_EQ(test::readFile(music + QStringLiteral("/20.mp")), "not in the selection");
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(host.locks, 1);
    EXPECT_EQ(host.unlocks, 1);
    EXPECT_EQ(host.refreshes, 1);
    EXPECT_EQ(progress.last, std::make_pair(3, 3));
    EXPECT_TRUE(cleanupUndoAvailable(work));
}

// The question about files that are not MP3 files, and what each answer renames.
TEST_F(CleanupRunTest, TheNotMp3QuestionDecidesWhichFilesAreRenamed)
{
    script = QStringLiteral("_\"\" \":");
    const QStringList names{QStringLiteral("a_b.mp3"), QStringLiteral("33x.mp"),
                            QStringLiteral("c_d.MP3")};
    const struct {
        Button answer;
        bool renamesOthers;
        bool cancelled;
    } cases[] = {
        {Button::Yes, false, false}, {Button::Cancel, false, true}, {Button::Ignore, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(buttonName(c.answer).toStdString());
        QDir(music).removeRecursively();
        for (const QString &n : names) {
            add(n);
        }
        const test::Snapshot before = test::snapshot(music);
        const int locksBefore = host.locks;
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Warning, CleanupRun::notMp3Question(1), c.answer);
        const CleanupRunResult r = go(inputs(names, std::nullopt), ui);
        EXPECT_EQ(r.cancelled, c.cancelled);
        QStringList expected;
        for (const QString &n : names) {
            const bool mp3 = n.toUpper().endsWith(QLatin1String(".MP3"));
            const QString to = expectedName(n, script, options);
            if (!c.cancelled && (mp3 || c.renamesOthers) && to != n) {
                expected << to;
            }
        }
        QStringList got;
        for (const RenamedFile &f : r.renamed) {
            got << fileNameOf(f.to);
            EXPECT_TRUE(QFile::exists(f.to));
        }
        EXPECT_EQ(got, expected);
        if (c.cancelled) {
            EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
            EXPECT_EQ(host.locks, locksBefore);
        }
    }
}

// A failing rename is named once at the end; the files after it are renamed all the same.
TEST_F(CleanupRunTest, AFailedRenameIsNamedAndTheOthersGoOn)
{
    const QStringList names{QStringLiteral("11a.mp"), QStringLiteral("12a.mp"),
                            QStringLiteral("13a.mp")};
    for (const QString &n : names) {
        add(n);
    }
    const ScopedFaultInjector fault([](const FileCall &c) {
        return c.step == FileStep::Rename && c.path.endsWith(QLatin1String("/12a.mp")) ? EACCES : 0;
    });
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Warning, QStringLiteral("12a.mp"));
    const CleanupRunResult r = go(inputs(names), ui);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed[0].path.endsWith(QLatin1String("/12a.mp")));
    EXPECT_FALSE(r.failed[0].error.isEmpty());
    EXPECT_EQ(r.renamed.size(), 2);
    EXPECT_TRUE(QFile::exists(music + QStringLiteral("/12a.mp")));
    EXPECT_TRUE(QFile::exists(music + QStringLiteral("/13.mp")));
    // The failed move is not in the journal: Undo moves the two others only.
    ScriptedAnswerer quiet;
    EXPECT_EQ(undo(quiet).restored.size(), 2);
}

// A journal line that cannot be written ends the run before the move it would describe: the
// files renamed so far are in the journal, the others keep their names.
TEST_F(CleanupRunTest, AJournalThatCannotBeWrittenEndsTheRunBeforeTheMove)
{
    const QStringList names{QStringLiteral("71a.mp"), QStringLiteral("72a.mp"),
                            QStringLiteral("73a.mp")};
    for (const QString &n : names) {
        add(n);
    }
    const test::Snapshot before = test::snapshot(music);
    int writes = 0;
    {
        const ScopedFaultInjector fault([&writes](const FileCall &c) {
            return c.step == FileStep::Write && c.path.endsWith(QLatin1String("cleanundo2.zov")) &&
                           ++writes == 2
                       ? ENOSPC
                       : 0;
        });
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error, CleanupRun::journalErrorMessage(QString()));
        const CleanupRunResult r = go(inputs(names), ui);
        // The second pair of the chunk fails: no move comes before its pair is durable, so
        // the run ends before the first.
        EXPECT_TRUE(r.stopped);
        ASSERT_EQ(r.renamed.size(), 0);
        EXPECT_TRUE(QFile::exists(music + QStringLiteral("/71a.mp")));
        EXPECT_TRUE(QFile::exists(music + QStringLiteral("/72a.mp")));
        EXPECT_TRUE(QFile::exists(music + QStringLiteral("/73a.mp")));
    }
    ScriptedAnswerer quiet;
    EXPECT_EQ(undo(quiet).restored.size(), 0);
    EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
}

// A cleanup of more files than a chunk of the journal holds: each move comes after its pair
// is on the disk, the journal is synced once a chunk and not once a file, and the directory of
// the moves is synced after them.
TEST_F(CleanupRunTest, EveryMoveComesAfterItsPairIsDurableAndTheSyncsComeByTheChunk)
{
    // Three chunks.
    const int files = int(journalChunk(0) + journalChunk(1)) + 100;
    constexpr int kChunks = 3;
    QStringList names;
    for (int i = 0; i < files; ++i) {
        names << QStringLiteral("%1a.mp").arg(i + 10);
        add(names.last());
    }
    const test::Snapshot before = test::snapshot(music);
    {
        test::DurabilityOrder order(work);
        ScriptedAnswerer ui;
        const CleanupRunResult r = go(inputs(names), ui);
        EXPECT_FALSE(r.stopped);
        EXPECT_EQ(order.moves(), r.renamed.size());
        EXPECT_GT(order.moves(), files / 2);
        EXPECT_EQ(order.movesBeforeTheirJournal(), 0) << "of " << order.moves() << " moves";
        EXPECT_LE(order.journalSyncs(), 3 * (kChunks + 1));
        EXPECT_GE(order.directorySyncs(), kChunks);
        EXPECT_TRUE(order.directoriesSyncedAfterTheLastMove());
    }
    ScriptedAnswerer quiet;
    EXPECT_TRUE(undo(quiet).failed.isEmpty());
    EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
}

// Undo puts back every name, newest first (the suffixed file before the one it yielded to),
// then the journal is gone.
TEST_F(CleanupRunTest, UndoRestoresEveryNameAndRemovesTheJournal)
{
    const QStringList names{QStringLiteral("10c.mp"), QStringLiteral("10d.mp"),
                            QStringLiteral("x_y.mp3")};
    for (const QString &n : names) {
        add(n);
    }
    const test::Snapshot before = test::snapshot(music);
    ScriptedAnswerer ui;
    ASSERT_EQ(go(inputs(names), ui).renamed.size(), 2);
    const CleanupUndoResult u = undo(ui);
    EXPECT_TRUE(u.ran);
    ASSERT_EQ(u.restored.size(), 2);
    EXPECT_EQ(fileNameOf(u.restored[0].from), QStringLiteral("10 (1).mp"));
    EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
    EXPECT_FALSE(cleanupUndoAvailable(work));
    EXPECT_FALSE(QFile::exists(workFilePath(work, workfile::kCleanupUndoOld)));
    EXPECT_FALSE(undo(ui).ran);
    // The rename run's journal is another one: untouched.
    EXPECT_FALSE(QFile::exists(workFilePath(work, workfile::kUndoOld)));
}

// A move back that fails is named; the others go back, and a second Undo finishes the job.
TEST_F(CleanupRunTest, UndoGoesOnAfterAFailingMoveAndKeepsItForLater)
{
    const QStringList names{QStringLiteral("41a.mp"), QStringLiteral("42a.mp"),
                            QStringLiteral("43a.mp")};
    for (const QString &n : names) {
        add(n);
    }
    const test::Snapshot before = test::snapshot(music);
    ScriptedAnswerer ui;
    ASSERT_EQ(go(inputs(names), ui).renamed.size(), 3);
    {
        const ScopedFaultInjector fault([](const FileCall &c) {
            return c.step == FileStep::Rename && c.path.endsWith(QLatin1String("/42.mp")) ? EIO : 0;
        });
        ScriptedAnswerer failing;
        failing.expect(BoxKind::Warning, QStringLiteral("42.mp"));
        const CleanupUndoResult u = undo(failing);
        EXPECT_EQ(u.restored.size(), 2);
        ASSERT_EQ(u.failed.size(), 1);
        EXPECT_TRUE(u.failed[0].path.endsWith(QLatin1String("/42.mp")));
    }
    EXPECT_TRUE(cleanupUndoAvailable(work));
    ScriptedAnswerer quiet;
    EXPECT_EQ(undo(quiet).restored.size(), 1);
    EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
}

// A crash between a failed attempt at a taken name and its taking back leaves that attempt as
// the journal's last pair; Undo passes over it, as over a pair whose move never began.
TEST_F(CleanupRunTest, UndoPassesOverMovesThatNeverHappened)
{
    const QString first = add(QStringLiteral("moved"));
    const QString second = add(QStringLiteral("tried"));
    const QString third = add(QStringLiteral("not begun"));
    const QString taken = music + QStringLiteral("/taken");
    ASSERT_TRUE(QFile::rename(first, taken));
    ASSERT_TRUE(QDir().mkpath(work));
    test::writeFile(workFilePath(work, workfile::kCleanupUndoOld),
                    (first + '\n' + third + '\n' + second + '\n').toUtf8());
    test::writeFile(workFilePath(work, workfile::kCleanupUndoNew),
                    (taken + '\n' + music + "/never\n" + taken + '\n').toUtf8());
    ScriptedAnswerer quiet;
    const CleanupUndoResult u = undo(quiet);
    ASSERT_EQ(u.restored.size(), 1);
    EXPECT_TRUE(u.failed.isEmpty());
    EXPECT_EQ(test::readFile(first), "moved");
    EXPECT_EQ(test::readFile(second), "tried");
    EXPECT_EQ(test::readFile(third), "not begun");
}

TEST_F(CleanupRunTest, APreviewListsTheRowsAndChangesNothing)
{
    const QStringList names{QStringLiteral("10c.mp"), QStringLiteral("ok.mp3")};
    for (const QString &n : names) {
        add(n);
    }
    const test::Snapshot before = test::snapshot(music);
    CleanupInputs in = inputs(names);
    in.apply = false;
    ScriptedAnswerer ui;
    const CleanupRunResult r = go(in, ui);
    ASSERT_EQ(r.rows.size(), expectedName(names[1], script, options) == names[1] ? 1 : 2);
    EXPECT_EQ(r.rows[0].sample, QStringLiteral("10"));
    EXPECT_EQ(r.rows[0].newName, QStringLiteral("10.mp"));
    EXPECT_TRUE(r.renamed.isEmpty());
    EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
    EXPECT_FALSE(QDir(work).exists());
}

// An empty sample leaves nothing whatever the rules: every rule is refused in turn, one box
// each, and the shortened script goes on to the next file; a refused name is never used.
TEST_F(CleanupRunTest, RefusalsShortenTheScriptForTheFilesAfter)
{
    script = QStringLiteral("a:b:");
    const QStringList names{QStringLiteral("x.mp"), QStringLiteral("y.mp"),
                            QStringLiteral("55z.mp")};
    for (const QString &n : names) {
        add(n);
    }
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, CleanupRun::refusalMessage());
    ui.expect(BoxKind::Error, CleanupRun::refusalMessage());
    const CleanupRunResult r = go(inputs(names), ui);
    EXPECT_EQ(r.script, QString());
    EXPECT_TRUE(QFile::exists(music + QStringLiteral("/x.mp")));
    EXPECT_TRUE(QFile::exists(music + QStringLiteral("/y.mp")));
    ASSERT_EQ(r.renamed.size(), 1);
    EXPECT_EQ(fileNameOf(r.renamed[0].to), expectedName(names[2], QString(), options));
}

} // namespace
} // namespace zov
