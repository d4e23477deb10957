// The rename run and Undo when a file operation fails: the errors that a test running as root
// cannot provoke are injected. Every case ends with nothing lost, a journal that Undo can
// follow back to the names of the start, and the user told.
#include "platform/injectedfaults.h"
#include "platform/language.h"
#include "platform/player.h"
#include "platform/playerplaylist.h"
#include "rename/journal.h"
#include "rename/renamerun.h"
#include "rename/undo.h"
#include "rename/workfiles.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace zov {
namespace {

using test::FaultRule;
using test::InjectedFaults;

QByteArray tagged(const QByteArray &title, int frames = 1)
{
    return test::taggedSong(title, frames, "A", "B");
}

// A structure step that has moved nothing.
class NoMoves final : public StructureStep {
public:
    bool run(bool) override { return true; }
};

class RenameFaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(music());
        for (const char *title : {"One", "Two", "Three"}) {
            add(QStringLiteral("%1.mp3").arg(QString::fromLatin1(title).toLower()), tagged(title));
        }
    }
    QString music(const QString &relative = {}) const
    {
        return root.filePath(QStringLiteral("music/") + relative);
    }
    QString work() const { return root.filePath(QStringLiteral("work")); }
    void add(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(music(relative)).absolutePath());
        test::writeFile(music(relative), bytes);
        start[relative] = bytes;
    }

    // Every file below music/ with its contents.
    QMap<QString, QByteArray> tree() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(music(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out[QDir(music()).relativeFilePath(path)] = test::readFile(path);
        }
        return out;
    }
    QStringList names() const { return tree().keys(); }

    RenameInputs inputs() const
    {
        RenameInputs in;
        in.directory = music();
        in.workDir = work();
        return in;
    }
    RenameInputs userDefined() const
    {
        RenameInputs in = inputs();
        in.settings.userDefined = true;
        in.settings.userDefinedText = QStringLiteral("Track");
        in.settings.keepNumbers = false;
        return in;
    }
    RenameRunResult rename(const RenameInputs &in, StructureStep *structure = nullptr)
    {
        RenameRun run(in, session, ui, progress, host, player, nullptr, structure);
        return run.run();
    }

    // Nothing lost, and the journal leads back: no file is gone or doubled, and Undo (without
    // faults) gives every file its name of the start.
    void expectUndoRestoresTheStart()
    {
        QByteArrayList before = start.values();
        QByteArrayList now = tree().values();
        std::sort(before.begin(), before.end());
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, before) << "a file was lost or doubled";
        session.undoEnabled = session.journalFromThisSession = true;
        UndoRun undo(work(), session, ui, progress, host, player);
        const UndoResult u = undo.run();
        EXPECT_TRUE(u.failed.isEmpty());
        EXPECT_EQ(tree(), start);
    }

    QTemporaryDir root;
    QMap<QString, QByteArray> start; // the files as the test made them
    RenameSession session;
    test::ScriptedAnswerer ui;
    NoProgress progress;
    NoHost host;
    NoPlayer player;
};

TEST_F(RenameFaultsTest, AJournalThatCannotBeWrittenEndsTheRunBeforeTheMove)
{
    // The second pair of the chunk fails in either file: the run ends before any move, since
    // no move comes before its pair is durable. The first pair stays written, and Undo passes
    // over it.
    for (const char *file : {"undo1.zov", "undo2.zov"}) {
        SCOPED_TRACE(file);
        ui.expect(BoxKind::Error,
                  RenameRun::workFileErrorMessage(QStringLiteral("No space left on device: ") +
                                                  WorkFiles(work()).path(file)));
        RenameRunResult r;
        {
            InjectedFaults faults({{FileStep::Write, file, "", ENOSPC, 1}});
            r = rename(inputs());
        }
        EXPECT_FALSE(r.completed);
        EXPECT_EQ(r.renamed.size(), 0);
        EXPECT_EQ(names(), (QStringList{"one.mp3", "three.mp3", "two.mp3"}));
        const Journal journal = readJournal(WorkFiles(work()));
        EXPECT_EQ(journal.state, Journal::State::Complete);
        EXPECT_EQ(journal.pairs.size(), 1);
        expectUndoRestoresTheStart();
    }
}

// A run over more files than a chunk of the journal holds, with names from the tags and with
// user-defined counted names (each file moves twice then, through a temporary name): each move
// comes after its pair is on the disk, the journal is synced once a chunk and not once a file,
// and the directories of the moves are synced after them.
TEST_F(RenameFaultsTest, EveryMoveComesAfterItsPairIsDurableAndTheSyncsComeByTheChunk)
{
    // Three chunks.
    constexpr int kFiles = int(journalChunk(0) + journalChunk(1)) + 100;
    constexpr int kChunks = 3;
    for (int i = 0; i < kFiles; ++i) {
        add(QStringLiteral("sub/f%1.mp3").arg(i),
            tagged(QByteArray("Song ") + QByteArray::number(i)));
    }
    for (const bool counted : {false, true}) {
        SCOPED_TRACE(counted ? "counted names" : "names from the tags");
        const int passes = counted ? 2 : 1;
        RenameInputs in = counted ? userDefined() : inputs();
        in.includeSubdirectories = true;
        RenameRunResult r;
        int moves = 0;
        {
            test::DurabilityOrder order(work());
            r = rename(in);
            EXPECT_EQ(order.movesBeforeTheirJournal(), 0) << "of " << order.moves() << " moves";
            moves = order.moves();
            // Three files (undo1, undo2, undoid) a chunk of each pass, and once more at the end.
            EXPECT_LE(order.journalSyncs(), 3 * passes * (kChunks + 1) + 4);
            EXPECT_GE(order.directorySyncs(), passes * kChunks);
            EXPECT_TRUE(order.directoriesSyncedAfterTheLastMove());
        }
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(r.renamed.size(), kFiles + 3);
        EXPECT_EQ(moves, passes * (kFiles + 3));
        expectUndoRestoresTheStart();
    }
}

TEST_F(RenameFaultsTest, WorkFilesThatCannotBeWrittenEndTheRunBeforeAnyMove)
{
    const struct {
        const char *what;
        FaultRule fault;
        bool afterStructureStep; // the journal goes on from the structure step's
    } cases[] = {
        {"directory list", {FileStep::Write, "dl.zov", "", EACCES}, false},
        {"file list", {FileStep::Write, "fl.zov", "", ENOSPC}, false},
        {"end of the journal", {FileStep::Seek, "undo2.zov", "", EIO}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.expect(BoxKind::Error, RenameRun::workFileErrorMessage(QString()));
        NoMoves structure;
        RenameInputs in = inputs();
        in.create = c.afterStructureStep;
        InjectedFaults faults({c.fault});
        EXPECT_FALSE(rename(in, &structure).completed);
        EXPECT_EQ(faults.injected(), 1);
        EXPECT_EQ(tree(), start);
    }
}

TEST_F(RenameFaultsTest, AJournalThatIsNotSyncedAndAWorkFileThatStaysAreReported)
{
    ui.expect(BoxKind::Error, RenameRun::workFileErrorMessage(QString()) +
                                  QStringLiteral("Input/output error: ") +
                                  WorkFiles(work()).path(workfile::kUndoNew))
        .expect(BoxKind::Error, RenameRun::notRemovedMessage(QString()) +
                                    QStringLiteral("Permission denied: ") +
                                    WorkFiles(work()).path(workfile::kDirectories));
    RenameRunResult r;
    {
        InjectedFaults faults(
            {{FileStep::Sync, "undo2.zov", "", EIO}, {FileStep::Remove, "dl.zov", "", EACCES}});
        r = rename(inputs());
    }
    EXPECT_FALSE(r.completed) << "the journal may not be on the disk";
    EXPECT_EQ(r.renamed.size(), 0) << "no move before its pair is on the disk";
    expectUndoRestoresTheStart();
}

TEST_F(RenameFaultsTest, FilesLeftUnderATemporaryNameAreReportedUnderIt)
{
    const QString temporary2 = music(QStringLiteral("3~_$$_~.mp3")); // two.mp3, third in order
    const struct {
        const char *what;
        FaultRule fault;
        QStringList names;
        QString kept, left; // the failure message's two lists
    } cases[] = {
        // The final name fails; the way back to the old name works.
        {"rolled back",
         {FileStep::Rename, "3~_$$_~.mp3", "Track.mp3", EACCES},
         {"01 - Track.mp3", "02 - Track.mp3", "two.mp3"},
         music(QStringLiteral("two.mp3")),
         {}},
        // Both fail: the file keeps its temporary name, and the message says so.
        {"stuck",
         {FileStep::Rename, "3~_$$_~.mp3", "", EACCES},
         {"01 - Track.mp3", "02 - Track.mp3", "3~_$$_~.mp3"},
         {},
         temporary2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList kept = c.kept.isEmpty() ? QStringList() : QStringList{c.kept};
        const QStringList left = c.left.isEmpty() ? QStringList() : QStringList{c.left};
        ui.expect(BoxKind::Warning, RenameRun::failedMessage(kept, left));
        RenameRunResult r;
        {
            InjectedFaults faults({c.fault});
            r = rename(userDefined());
        }
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(r.failed, QStringList{c.kept.isEmpty() ? c.left : c.kept});
        EXPECT_EQ(names(), c.names);
        expectUndoRestoresTheStart();
    }
}

TEST_F(RenameFaultsTest, ARunEndedAfterTheTemporaryNamesReportsThemAndUndoTakesThemBack)
{
    const QStringList left = {music(QStringLiteral("1~_$$_~.mp3")),
                              music(QStringLiteral("2~_$$_~.mp3")),
                              music(QStringLiteral("3~_$$_~.mp3"))};
    ui.expect(BoxKind::Error, RenameRun::workFileErrorMessage(QString()))
        .expect(BoxKind::Warning, RenameRun::failedMessage({}, left));
    RenameRunResult r;
    {
        InjectedFaults faults({{FileStep::Write, "fl_.zov", "", ENOSPC}});
        r = rename(userDefined());
    }
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.failed, left);
    EXPECT_EQ(names(), (QStringList{"1~_$$_~.mp3", "2~_$$_~.mp3", "3~_$$_~.mp3"}));
    expectUndoRestoresTheStart();
}

TEST_F(RenameFaultsTest, AMoveAcrossFileSystemsThatBreaksOffKeepsTheFile)
{
    // Large enough for a copy of several chunks; the disk fills after the first.
    add(QStringLiteral("big.mp3"), tagged("Big", 400));
    ui.expect(BoxKind::Warning, RenameRun::failedMessage({music(QStringLiteral("big.mp3"))}, {}));
    RenameRunResult r;
    {
        InjectedFaults faults({{FileStep::Rename, "big.mp3", "", EXDEV},
                               {FileStep::Write, "A - B - Big.mp3", "", ENOSPC, 1}});
        r = rename(inputs());
        EXPECT_EQ(faults.injected(), 2);
    }
    EXPECT_EQ(r.renamed.size(), 3);
    EXPECT_EQ(names(),
              (QStringList{"A - B - One.mp3", "A - B - Three.mp3", "A - B - Two.mp3", "big.mp3"}));
    EXPECT_EQ(readJournal(WorkFiles(work())).pairs.size(), 3) << "the failed move is taken back";
    expectUndoRestoresTheStart();
}

// A subdirectory that cannot be opened, and one whose listing an error cuts short (at its
// first entry or later), are both unreadable: named, and none of their files taken.
TEST_F(RenameFaultsTest, AnUnreadableSubdirectoryIsReportedAndTheWalkGoesOn)
{
    add(QStringLiteral("sub/four.mp3"), tagged("Four"));
    add(QStringLiteral("sub/locked/five.mp3"), tagged("Five"));
    add(QStringLiteral("other/six.mp3"), tagged("Six"));
    const QMap<QString, QByteArray> before = tree();
    const struct {
        const char *what;
        FaultRule fault;
    } cases[] = {
        {"not opened", {FileStep::ReadDirectory, "music/sub/", "", EACCES}},
        {"first entry", {FileStep::ReadEntry, "music/sub/", "", EIO}},
        {"third entry", {FileStep::ReadEntry, "music/sub/", "", EIO, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui.expect(BoxKind::Warning, RenameRun::unreadableMessage({music(QStringLiteral("sub/"))}));
        RenameInputs in = inputs();
        in.includeSubdirectories = true;
        {
            InjectedFaults faults({c.fault});
            EXPECT_TRUE(rename(in).completed);
        }
        EXPECT_EQ(names(),
                  (QStringList{"A - B - One.mp3", "A - B - Three.mp3", "A - B - Two.mp3",
                               "other/A - B - Six.mp3", "sub/four.mp3", "sub/locked/five.mp3"}));
        session.undoEnabled = session.journalFromThisSession = true;
        UndoRun undo(work(), session, ui, progress, host, player);
        EXPECT_TRUE(undo.run().failed.isEmpty());
        EXPECT_EQ(tree(), before);
    }
}

TEST_F(RenameFaultsTest, UndoReportsAFileItCannotMoveAndAJournalItCannotRemove)
{
    rename(inputs());
    ui.expect(BoxKind::Error, RenameRun::notRemovedMessage(QString()))
        .expect(BoxKind::Warning, UndoRun::notMovedBackMessage({music("A - B - Two.mp3")}));
    {
        InjectedFaults faults({{FileStep::Rename, "A - B - Two.mp3", "", EACCES},
                               {FileStep::Remove, "undo1.zov", "", EIO, 0, 1}});
        UndoRun undo(work(), session, ui, progress, host, player);
        const UndoResult u = undo.run();
        EXPECT_EQ(u.restored.size(), 2);
    }
    EXPECT_EQ(names(), (QStringList{"A - B - Two.mp3", "one.mp3", "three.mp3"}));
    EXPECT_EQ(tree()["A - B - Two.mp3"], start["two.mp3"]);
}

TEST(RenameFaultMessages, SpeakGerman)
{
    setLanguage(Language::German);
    const struct {
        QString text, german;
    } cases[] = {
        {RenameRun::workFileErrorMessage("x"), "Die Umbenennung endet hier"},
        {RenameRun::unreadableMessage({"/x"}), "Diese Verzeichnisse konnten nicht gelesen"},
        {RenameRun::failedMessage({"/x"}, {}), "Diese Dateien konnten nicht umbenannt"},
        {RenameRun::failedMessage({}, {"/x"}), "Diese Dateien bleiben unter einem vorläufigen"},
        {RenameRun::notRemovedMessage("x"), "Eine Arbeitsdatei konnte nicht gelöscht"},
        {PlayerRelease::playlistNotUpdatedMessage("x"), "Die Kopie der Wiedergabeliste"},
    };
    setLanguage(Language::English);
    for (const auto &c : cases) {
        EXPECT_TRUE(c.text.startsWith(c.german)) << c.text.toStdString();
    }
}

} // namespace
} // namespace zov
