#include "platform/player.h"
#include "rename/preview.h"
#include "rename/previewrun.h"
#include "rename/renamerun.h"
#include "rename/undo.h"
#include "rename/workfiles.h"
#include "tag/tagreader.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::audioFrames;
using test::RawTag;
using test::rawTag;
using test::readFile;
using test::ScriptedAnswerer;
using test::writeFile;

QByteArray tagged(const QByteArray &artist, const QByteArray &album, const QByteArray &title,
                  int track = -1)
{
    RawTag t;
    t.artist = artist;
    t.album = album;
    t.title = title;
    t.track = track;
    return audioFrames(1) + rawTag(t);
}

const QByteArray kSommer = tagged("Nordlicht", "Gold", "Sommer");

class RenameRunTest : public ::testing::Test {
protected:
    QString music(const QString &relative = {}) const
    {
        return relative.isEmpty() ? root.filePath(QStringLiteral("music"))
                                  : root.filePath(QStringLiteral("music/") + relative);
    }
    QString workDir() const { return root.filePath(QStringLiteral("work")); }

    QString file(const QString &relative, const QByteArray &bytes)
    {
        const QString path = music(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        return writeFile(path, bytes);
    }

    // Every file below music/, relative, sorted.
    QStringList tree() const
    {
        QStringList out;
        QDirIterator it(music(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            out << QDir(music()).relativeFilePath(it.next());
        }
        out.sort();
        return out;
    }

    RenameInputs inputs() const
    {
        RenameInputs in;
        in.directory = music();
        in.workDir = workDir();
        return in;
    }

    RenameRunResult rename(const RenameInputs &in)
    {
        RenameRun run(in, session, ui, progress, host, player);
        return run.run();
    }

    RenameRunResult preview(const RenameInputs &in)
    {
        return RenamePreviewRun(in, ui, progress, host).run();
    }

    UndoResult undo()
    {
        UndoRun u(workDir(), session, ui, progress, host, player);
        return u.run();
    }

    QTemporaryDir root;
    RenameSession session;
    ScriptedAnswerer ui;
    NoProgress progress;
    NoHost host;
    NoPlayer player;
};

TEST_F(RenameRunTest, NamesFromTagsWithCollisionSuffixes)
{
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"}) {
        file(QString::fromLatin1(name), kSommer);
    }
    file(QStringLiteral("notes.txt"), "not music");
    const RenameRunResult r = rename(inputs());
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.renamed.size(), 3);
    EXPECT_EQ(tree(),
              (QStringList{"Nordlicht - Gold - Sommer (2).mp3", "Nordlicht - Gold - Sommer (3).mp3",
                           "Nordlicht - Gold - Sommer.mp3", "notes.txt"}));
    EXPECT_TRUE(session.undoEnabled);
    EXPECT_TRUE(session.journalFromThisSession);
    EXPECT_EQ(session.undoDirectory, music() + QLatin1Char('/'));
    // The run's work files are gone, the lock file that the run held with them; the journal
    // stays (its paths and the files' identities).
    EXPECT_EQ(QDir(workDir()).entryList(QDir::Files),
              (QStringList{"undo1.zov", "undo2.zov", "undoid.zov"}));
}

TEST_F(RenameRunTest, ASecondRunRenamesNothing)
{
    // Also "(2)", which could be a track number in parentheses, is known as the suffix.
    for (const char *name : {"a.mp3", "b.mp3", "untagged.mp3"}) {
        file(QString::fromLatin1(name),
             QByteArray(name) == "untagged.mp3" ? audioFrames(1) : kSommer);
    }
    ui.expect(BoxKind::Warning, QStringLiteral("1 files are not renamed !"));
    rename(inputs());
    const QStringList after = tree();
    const PreviewTable table(preview(inputs()).rows, 0);
    for (const PreviewRow &row : table.rows()) {
        EXPECT_EQ(row.newName, row.current());
    }
    ui.expect(BoxKind::Warning, QStringLiteral("1 files are not renamed !"));
    const RenameRunResult second = rename(inputs());
    EXPECT_TRUE(second.renamed.isEmpty());
    EXPECT_EQ(tree(), after);
    EXPECT_TRUE(after.contains(QStringLiteral("! untagged.mp3")));
}

TEST_F(RenameRunTest, ANumberInParenthesesIsKeptWhenItIsNoCollisionSuffix)
{
    file(QStringLiteral("Song (5).mp3"), tagged("A", "B", "C"));
    file(QStringLiteral("A - B - D (2).mp3"), tagged("A", "B", "D"));
    rename(inputs());
    EXPECT_EQ(tree(), (QStringList{"05 - A - B - C.mp3", "A - B - D (2).mp3"}));
}

TEST_F(RenameRunTest, SubdirectoriesCoverEveryMp3FileAboveTheMinimumSize)
{
    file(QStringLiteral("top.mp3"), tagged("A", "B", "Top"));
    file(QStringLiteral("x/one.MP3"), tagged("A", "B", "One"));
    file(QStringLiteral("x/y/z/deep.mp3"), tagged("A", "B", "Deep"));
    file(QStringLiteral(".hidden/h.mp3"), tagged("A", "B", "Hidden"));
    file(QStringLiteral("x/tiny.mp3"), QByteArray(144, 'x')); // not above 144 bytes
    RenameInputs in = inputs();
    in.includeSubdirectories = true;
    rename(in);
    EXPECT_EQ(tree(), (QStringList{".hidden/A - B - Hidden.mp3", "A - B - Top.mp3",
                                   "x/A - B - One.mp3", "x/tiny.mp3", "x/y/z/A - B - Deep.mp3"}));

    // Without subdirectories only the directory itself.
    file(QStringLiteral("x/y/other.mp3"), tagged("A", "B", "Other"));
    file(QStringLiteral("second.mp3"), tagged("A", "B", "Second"));
    rename(inputs());
    EXPECT_TRUE(tree().contains(QStringLiteral("x/y/other.mp3")));
    EXPECT_TRUE(tree().contains(QStringLiteral("A - B - Second.mp3")));
}

TEST_F(RenameRunTest, TheSelectionWinsOverTheWalk)
{
    const QString a = file(QStringLiteral("a.mp3"), tagged("A", "B", "One"));
    const QString b = file(QStringLiteral("b.mp3"), tagged("A", "B", "Two"));
    file(QStringLiteral("c.mp3"), tagged("A", "B", "Three"));
    file(QStringLiteral("sub/d.mp3"), tagged("A", "B", "Four"));
    RenameInputs in = inputs();
    in.includeSubdirectories = true;
    in.selection = QStringList{a, b};
    rename(in);
    EXPECT_EQ(tree(), (QStringList{"A - B - One.mp3", "A - B - Two.mp3", "c.mp3", "sub/d.mp3"}));
}

TEST_F(RenameRunTest, UserDefinedNamesCountOnPastNamesInUse)
{
    file(QStringLiteral("a.mp3"), kSommer);
    file(QStringLiteral("b.mp3"), kSommer);
    file(QStringLiteral("02 - Track.mp3"), kSommer);
    RenameInputs in = inputs();
    in.settings.userDefined = true;
    in.settings.userDefinedText = QStringLiteral("Track");
    in.settings.keepNumbers = false;
    const QByteArray before = readFile(music(QStringLiteral("b.mp3")));
    rename(in);
    EXPECT_EQ(tree(), (QStringList{"01 - Track.mp3", "02 - Track.mp3", "03 - Track.mp3"}));

    // In list order: "02 - Track.mp3" sorts first and becomes 01, a.mp3 02, b.mp3 03.
    EXPECT_EQ(readFile(music(QStringLiteral("03 - Track.mp3"))), before);

    // Taken names outside the run are skipped, and later files go on from there.
    file(QStringLiteral("x.mp3"), kSommer);
    const QString x = music(QStringLiteral("x.mp3"));
    in.selection = QStringList{x};
    rename(in);
    EXPECT_TRUE(tree().contains(QStringLiteral("04 - Track.mp3")));
}

TEST_F(RenameRunTest, UserDefinedWithKeptNumbersUsesTheCollisionSuffix)
{
    file(QStringLiteral("a.mp3"), kSommer);
    file(QStringLiteral("b.mp3"), kSommer);
    RenameInputs in = inputs();
    in.settings.userDefined = true;
    in.settings.userDefinedText = QStringLiteral("Live");
    rename(in);
    EXPECT_EQ(tree(), (QStringList{"Live (2).mp3", "Live.mp3"}));
}

TEST_F(RenameRunTest, FilesThatCannotBeNamedFromTheirTagAreMarkedAndCounted)
{
    file(QStringLiteral("untagged.mp3"), audioFrames(1));
    file(QStringLiteral("! notitle.MP3"), tagged("A", "B", ""));
    file(QStringLiteral("ok.mp3"), tagged("A", "B", "C"));
    // Names a tag may spell but that are no plain file name here.
    file(QStringLiteral("dots.mp3"), tagged("..", "", ""));
    file(QStringLiteral("nul.mp3"), tagged(QByteArray("a\0b", 3), "", ""));
    ui.expect(BoxKind::Warning, QStringLiteral("4 files are not renamed !\n\nID3-Tag contents "
                                               "are missing.\nFiles are stored with old name and "
                                               "prefix \" ! \""));
    RenameInputs in = inputs();
    in.settings.secondSelection = Field::None;
    in.settings.autoSelection = Field::Title;
    const RenameRunResult first = [&] {
        // Only the artist for the last two, the artist and the title for the others.
        return rename(in);
    }();
    EXPECT_EQ(first.notRenamedCount, 4);
    EXPECT_EQ(tree(), (QStringList{"! dots.mp3", "! notitle.MP3", "! nul.mp3", "! untagged.mp3",
                                   "A - C.mp3"}));
}

TEST_F(RenameRunTest, ShortSelectedFilesShowTheMessageAndAreMarked)
{
    const QString small = file(QStringLiteral("small.mp3"), "tiny");
    ui.expect(BoxKind::Error, QStringLiteral("Following file is to short."))
        .expect(BoxKind::Warning, QStringLiteral("1 files are not renamed !"));
    RenameInputs in = inputs();
    in.selection = QStringList{small};
    rename(in);
    EXPECT_EQ(tree(), QStringList{"! small.mp3"});
}

TEST_F(RenameRunTest, PreviewComputesRowsAndChangesNothing)
{
    file(QStringLiteral("a.mp3"), kSommer);
    file(QStringLiteral("b.mp3"), kSommer);
    file(QStringLiteral("c.mp3"), kSommer);
    file(QStringLiteral("d.mp3"), audioFrames(1));
    file(QStringLiteral("e.mp3"), tagged("Nordlicht", "", ""));
    // An earlier journal stays untouched by a preview.
    ASSERT_TRUE(WorkFiles(workDir()).write(workfile::kUndoOld, {QStringLiteral("/old")}));
    ASSERT_TRUE(WorkFiles(workDir()).write(workfile::kUndoNew, {QStringLiteral("/new")}));
    const QStringList before = tree();

    const RenameRunResult r = preview(inputs());
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(WorkFiles(workDir()).read(workfile::kUndoNew), QStringList{"/new"});
    EXPECT_EQ(r.notRenamedCount, 2);

    const PreviewTable table(r.rows, r.notRenamedCount);
    const QList<PreviewRow> &rows = table.rows();
    ASSERT_EQ(rows.size(), 5);
    const struct {
        PreviewStatus status;
        const char *info, *current, *newName;
        QStringList missing;
    } expected[] = {
        {PreviewStatus::Renamed, "", "a.mp3", "Nordlicht - Gold - Sommer.mp3", {}},
        {PreviewStatus::Renamed, "", "b.mp3", "Nordlicht - Gold - Sommer (2).mp3", {}},
        {PreviewStatus::Renamed, "", "c.mp3", "Nordlicht - Gold - Sommer (3).mp3", {}},
        {PreviewStatus::Marked, "NoID3Tag", "d.mp3", "! d.mp3", {"tag"}},
        {PreviewStatus::Marked, "2 NoAlbum - NoTitle", "e.mp3", "! e.mp3", {"album", "title"}},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows[i].status, expected[i].status) << i;
        EXPECT_EQ(rows[i].info, QLatin1String(expected[i].info)) << i;
        EXPECT_EQ(rows[i].missing.keys(), expected[i].missing) << i;
        EXPECT_EQ(rows[i].current(), QLatin1String(expected[i].current)) << i;
        EXPECT_EQ(rows[i].newName, QLatin1String(expected[i].newName)) << i;
        EXPECT_EQ(rows[i].path, music(QLatin1String(expected[i].current))) << i;
    }
    EXPECT_EQ(
        table.caption(),
        QStringLiteral("Preview                          <<<   2 files will not be renamed   >>>"));
    EXPECT_EQ(table.rowsWithErrors().size(), 2);
}

// The preview takes the sizes from its reads of the files; it must take the very files the
// run's listing takes, and show the boxes of those reads only.
TEST_F(RenameRunTest, PreviewTakesTheFilesOfTheRunAndShowsOnlyTheirBoxes)
{
    const QString big = file(QStringLiteral("big.mp3"), kSommer);
    const QString edge = file(QStringLiteral("edge.mp3"), QByteArray(145, 'x'));
    file(QStringLiteral("tiny.mp3"), QByteArray(144, 'x'));
    const QString small = file(QStringLiteral("small.mp3"), QByteArray(10, 'x')); // "too short"
    const struct {
        const char *name;
        bool userDefined;
        QStringList selection;
        QStringList taken;
        bool tooShortBox;
    } cases[] = {
        {"walk from the tags", false, {}, {big, edge}, false},
        {"walk, user-defined", true, {}, {big, edge}, false},
        {"selection from the tags", false, {"small.mp3", "big.mp3"}, {small, big}, true},
        {"selection, user-defined", true, {"small.mp3", "big.mp3"}, {small, big}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RenameInputs in = inputs();
        in.selection = c.selection;
        in.settings.userDefined = c.userDefined;
        in.settings.userDefinedText = QStringLiteral("Track");
        in.settings.keepNumbers = false; // the counter counts only the files taken
        EXPECT_EQ(listRenameFiles(music() + QLatin1Char('/'), in.selection, false).files, c.taken);
        if (c.tooShortBox) {
            ui.expect(BoxKind::Error, tooShortMessage(small));
        }
        const RenameRunResult r = preview(in);
        EXPECT_TRUE(r.completed);
        QStringList rowPaths;
        for (const PreviewRow &row : r.rows) {
            rowPaths << row.path;
        }
        EXPECT_EQ(rowPaths, c.taken);
        EXPECT_EQ(WorkFiles(workDir()).read(workfile::kFiles), c.taken);
        if (c.userDefined) {
            ASSERT_EQ(r.rows.size(), 2);
            EXPECT_EQ(r.rows[0].newName, QStringLiteral("01 - Track.mp3"));
            EXPECT_EQ(r.rows[1].newName, QStringLiteral("02 - Track.mp3"));
        }
    }
}

TEST_F(RenameRunTest, ExcludedRowsOfThePreviewStayUntouched)
{
    file(QStringLiteral("a.mp3"), tagged("A", "B", "One"));
    file(QStringLiteral("b.mp3"), tagged("A", "B", "Two"));
    file(QStringLiteral("c.mp3"), audioFrames(1));
    RenameInputs in = inputs();
    const RenameRunResult r = preview(in);
    PreviewTable table(r.rows, r.notRenamedCount);
    table.toggleExcluded(1, 2); // b and the marked c
    EXPECT_EQ(table.rows()[1].status, PreviewStatus::Excluded);
    EXPECT_EQ(table.rows()[2].status, PreviewStatus::MarkedExcluded);
    QString error;
    ASSERT_TRUE(table.writeApprovedList(WorkFiles(workDir()), &error)) << error.toStdString();

    in.fromPreview = true;
    rename(in);
    EXPECT_EQ(tree(), (QStringList{"A - B - One.mp3", "b.mp3", "c.mp3"}));

    // The approved list served that run only.
    ui.expect(BoxKind::Warning, QStringLiteral("1 files are not renamed !"));
    rename(inputs());
    EXPECT_TRUE(tree().contains(QStringLiteral("A - B - Two.mp3")));
}

TEST_F(RenameRunTest, UndoAfterARestartAsksFirstThenRestoresEveryName)
{
    QMap<QString, QByteArray> before;
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("f%1.mp3").arg(i);
        before[name] = tagged("A", "B", QByteArray::number(i));
        file(name, before[name]);
    }
    rename(inputs());
    EXPECT_EQ(tree().first(), QStringLiteral("A - B - 0.mp3"));

    RenameSession restarted; // a new session
    restarted.undoEnabled = true;
    session = restarted;
    ui.expect(BoxKind::Information, UndoRun::lastSessionQuestion(), Button::Cancel);
    EXPECT_FALSE(undo().ran);
    EXPECT_TRUE(QFile::exists(WorkFiles(workDir()).path(workfile::kUndoNew)));

    ui.expect(BoxKind::Information, UndoRun::lastSessionQuestion(), Button::Ok);
    const UndoResult u = undo();
    EXPECT_TRUE(u.ran);
    EXPECT_EQ(u.restored.size(), 5);
    EXPECT_EQ(tree(), QStringList(before.keys()));
    for (auto it = before.begin(); it != before.end(); ++it) {
        EXPECT_EQ(readFile(music(it.key())), it.value());
    }
    EXPECT_FALSE(session.undoEnabled);
    EXPECT_FALSE(WorkFiles(workDir()).exists(workfile::kUndoOld));
    // A second Undo finds the button disabled.
    EXPECT_FALSE(undo().ran);
}

TEST_F(RenameRunTest, UndoInTheSameSessionDoesNotAsk)
{
    file(QStringLiteral("a.mp3"), kSommer);
    rename(inputs());
    undo(); // the answerer fails the test on any question
    EXPECT_EQ(tree(), QStringList{"a.mp3"});
}

TEST_F(RenameRunTest, UndoRecreatesMissingDirectoriesAndRemovesEmptiedOnes)
{
    // A journal as a move into a tree writes it.
    const QString from = music(QStringLiteral("gone/old/x.mp3"));
    const QString to = music(QStringLiteral("Artist/Album/x.mp3"));
    file(QStringLiteral("Artist/Album/x.mp3"), kSommer);
    file(QStringLiteral("keep/y.mp3"), kSommer);
    const WorkFiles wf(workDir());
    ASSERT_TRUE(wf.write(workfile::kUndoOld, {from}));
    ASSERT_TRUE(wf.write(workfile::kUndoNew, {to}));
    session.undoEnabled = true;
    session.journalFromThisSession = true;
    undo();
    EXPECT_EQ(tree(), (QStringList{"gone/old/x.mp3", "keep/y.mp3"}));
    EXPECT_FALSE(QFileInfo::exists(music(QStringLiteral("Artist"))));
    EXPECT_TRUE(QFileInfo::exists(music()));
}

TEST_F(RenameRunTest, UndoLeavesAFileWhoseOldNameIsTakenAndSaysSo)
{
    file(QStringLiteral("a.mp3"), tagged("A", "B", "One"));
    file(QStringLiteral("b.mp3"), tagged("A", "B", "Two"));
    rename(inputs());
    file(QStringLiteral("a.mp3"), "someone else's file");
    ui.expect(BoxKind::Warning, music(QStringLiteral("A - B - One.mp3")));
    const UndoResult u = undo();
    EXPECT_EQ(u.failed, QStringList{music(QStringLiteral("A - B - One.mp3"))});
    EXPECT_EQ(tree(), (QStringList{"A - B - One.mp3", "a.mp3", "b.mp3"}));
    EXPECT_EQ(readFile(music(QStringLiteral("a.mp3"))), QByteArray("someone else's file"));
}

TEST_F(RenameRunTest, UndoReadsAJournalCutShortAndRefusesADamagedOne)
{
    const WorkFiles wf(workDir());
    file(QStringLiteral("new1.mp3"), "1");
    file(QStringLiteral("new2.mp3"), "2");
    // Cut short: the second pair lost its new path, so its move never happened.
    ASSERT_TRUE(wf.write(workfile::kUndoOld,
                         {music(QStringLiteral("old1.mp3")), music(QStringLiteral("old2.mp3"))}));
    ASSERT_TRUE(wf.write(workfile::kUndoNew, {music(QStringLiteral("new1.mp3"))}));
    session.undoEnabled = session.journalFromThisSession = true;
    EXPECT_EQ(undo().restored.size(), 1);
    EXPECT_EQ(tree(), (QStringList{"new2.mp3", "old1.mp3"}));

    // Two lines apart: nothing is moved and the journal is kept.
    ASSERT_TRUE(wf.write(workfile::kUndoOld,
                         {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}));
    ASSERT_TRUE(wf.write(workfile::kUndoNew, {music(QStringLiteral("new2.mp3"))}));
    session.undoEnabled = true;
    ui.expect(BoxKind::Error, UndoRun::damagedMessage());
    EXPECT_TRUE(undo().damaged);
    EXPECT_EQ(tree(), (QStringList{"new2.mp3", "old1.mp3"}));
    EXPECT_TRUE(wf.exists(workfile::kUndoOld));

    // Pairs no run writes, and a file that cannot be read, are damaged too: nothing moves, and
    // the journal stays for a later look.
    const QString kept = music(QStringLiteral("new2.mp3"));
    const QList<QStringList> foreignOld = {{QStringLiteral("old.mp3")}, {QString()}};
    for (const QStringList &old : foreignOld) {
        SCOPED_TRACE(old.join(QString()).toStdString());
        ASSERT_TRUE(wf.write(workfile::kUndoOld, old));
        ASSERT_TRUE(wf.write(workfile::kUndoNew, {kept}));
        session.undoEnabled = true;
        ui.expect(BoxKind::Error, UndoRun::damagedMessage());
        EXPECT_TRUE(undo().damaged);
        EXPECT_EQ(tree(), (QStringList{"new2.mp3", "old1.mp3"}));
    }
    ASSERT_TRUE(wf.remove(workfile::kUndoNew));
    ASSERT_TRUE(QDir().mkpath(wf.path(workfile::kUndoNew))); // there, but no file to read
    session.undoEnabled = true;
    ui.expect(BoxKind::Error, UndoRun::damagedMessage());
    EXPECT_TRUE(undo().damaged);
    EXPECT_TRUE(wf.exists(workfile::kUndoOld));
}

TEST_F(RenameRunTest, UndoMovesBackInTheReverseOrderOfTheMoves)
{
    // b took a's old name after a moved on: undoing a first would find its name taken.
    file(QStringLiteral("x.mp3"), "was a");
    file(QStringLiteral("a.mp3"), "was b");
    const WorkFiles wf(workDir());
    ASSERT_TRUE(wf.write(workfile::kUndoOld,
                         {music(QStringLiteral("a.mp3")), music(QStringLiteral("b.mp3"))}));
    ASSERT_TRUE(wf.write(workfile::kUndoNew,
                         {music(QStringLiteral("x.mp3")), music(QStringLiteral("a.mp3"))}));
    session.undoEnabled = session.journalFromThisSession = true;
    const UndoResult u = undo();
    EXPECT_TRUE(u.failed.isEmpty());
    EXPECT_EQ(readFile(music(QStringLiteral("a.mp3"))), QByteArray("was a"));
    EXPECT_EQ(readFile(music(QStringLiteral("b.mp3"))), QByteArray("was b"));
}

} // namespace
} // namespace zov
