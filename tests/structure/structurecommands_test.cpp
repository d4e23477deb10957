// The structure commands on real trees: what the build, the break and the reorganization move
// where, what they leave alone, and that Undo gives every file its old path and bytes.
#include "platform/fileops.h"
#include "platform/injectedfaults.h"
#include "rename/journal.h"
#include "rename/undo.h"
#include "rename/workfiles.h"
#include "structure/attachment.h"
#include "structure/builder.h"
#include "structure/structurecommands.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "tag/tagreader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace zov {
namespace {

using test::ScriptedAnswerer;

constexpr qint64 kMb = 1048576;

using test::snapshot;

// The directories below `root`, sorted.
QStringList directories(const QString &root)
{
    const QSet<QString> found = test::directoriesBelow(root);
    QStringList out(found.begin(), found.end());
    out.sort();
    return out;
}

// The files below `root`, without reading them.
QStringList filesBelow(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        out << QDir(root).relativeFilePath(it.next());
    }
    out.sort();
    return out;
}

QByteArray song(const QByteArray &title, const QByteArray &artist, const QByteArray &album,
                const QByteArray &comment = {})
{
    test::RawTag t;
    t.title = title;
    t.artist = artist;
    t.album = album;
    t.comment = comment;
    return test::audioFrames(2) + test::rawTag(t);
}

// A song of `size` bytes that takes no room on the disk: a hole, then the tag.
void bigSong(const QString &path, qint64 size, const QByteArray &artist, const QByteArray &album)
{
    test::RawTag t;
    t.title = "Big";
    t.artist = artist;
    t.album = album;
    const QByteArray tag = test::rawTag(t);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size - tag.size()));
    ASSERT_TRUE(f.seek(size - tag.size()));
    ASSERT_EQ(f.write(tag), tag.size());
}

class StructureCommandsTest : public ::testing::Test {
protected:
    QString dir() const { return m_root.path() + QStringLiteral("/music/"); }
    QString work() const { return m_root.path() + QStringLiteral("/work"); }
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir()));
        ASSERT_TRUE(QDir().mkpath(work()));
    }
    void put(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(dir() + relative).absolutePath());
        test::writeFile(dir() + relative, bytes);
    }
    enum class Command { Create, Break, Reorganize };
    StructureReport run(Command c, Interaction &ui, bool apply = true,
                        std::optional<BreakMode> mode = BreakMode::Safe)
    {
        StructureCommandInputs in;
        in.directory = dir();
        in.settings = settings;
        in.replacements = QStringLiteral("___   --_");
        in.workDir = work();
        in.apply = apply;
        in.breakMode = mode;
        StructureCommands commands(in, m_session, ui, m_progress, m_host, m_player);
        return c == Command::Create  ? commands.create()
               : c == Command::Break ? commands.breakStructure()
                                     : commands.reorganize();
    }
    UndoResult undo(Interaction &ui)
    {
        m_session.undoEnabled = true;
        m_session.journalFromThisSession = true;
        return UndoRun(work(), m_session, ui, m_progress, m_host, m_player).run();
    }
    QStringList targets(const StructureReport &r) const
    {
        QStringList out;
        for (const StructureReport::Move &m : r.moves) {
            out << QDir(dir()).relativeFilePath(m.to);
        }
        out.sort();
        return out;
    }

    StructureSettings settings;
    QTemporaryDir m_root;
    RenameSession m_session;
    NoProgress m_progress;
    NoHost m_host;
    NoPlayer m_player;
};

// The collection of the documentation's example, with the settings of a new ZOV.INI.
TEST_F(StructureCommandsTest, TheExampleCollectionGoesWhereItsTagsSay)
{
    for (int i = 0; i < 12; ++i) {
        put(QStringLiteral("a%1.mp3").arg(i, 2, 10, QLatin1Char('0')),
            song("T", "Artist A", "First Album", i < 2 ? "Greatest cd2" : ""));
    }
    for (int i = 0; i < 9; ++i) {
        put(QStringLiteral("s%1.mp3").arg(i), song("S", "Art " + QByteArray::number(i), "Hits 5"));
    }
    for (int i = 0; i < 5; ++i) {
        put(QStringLiteral("v%1.mp3").arg(i),
            song("V", "Artist A", "Alb " + QByteArray::number(i)));
    }
    put(QStringLiteral("single.mp3"), song("X", "Other", "One"));
    put(QStringLiteral("untagged.mp3"), test::audioFrames(2));
    put(QStringLiteral("blank.mp3"), song("Only a title", "", ""));
    const test::Snapshot before = snapshot(dir());

    ScriptedAnswerer planUi;
    const StructureReport plan = run(Command::Create, planUi, false);
    EXPECT_FALSE(plan.applied);
    EXPECT_EQ(snapshot(dir()), before) << "a plan moves nothing";
    EXPECT_FALSE(QFile::exists(work() + QStringLiteral("/undo1.zov")));

    ScriptedAnswerer ui;
    const StructureReport r = run(Command::Create, ui);
    EXPECT_TRUE(r.applied);
    EXPECT_EQ(targets(r), targets(plan)) << "the plan is what the run does";
    const QStringList expected = {"Album/Artist A/First Album/CD 2/a00.mp3",
                                  "Album/Artist A/First Album/CD 2/a01.mp3"};
    for (const QString &path : expected) {
        EXPECT_TRUE(QFile::exists(dir() + path)) << path.toStdString();
    }
    const test::Snapshot after = snapshot(dir());
    const auto count = [&](const QString &prefix) {
        return std::count_if(after.keyBegin(), after.keyEnd(),
                             [&](const QString &k) { return k.startsWith(prefix); });
    };
    EXPECT_EQ(count(QStringLiteral("Album/Artist A/First Album/a")), 10);
    EXPECT_EQ(count(QStringLiteral("Sampler/Hits 5/s")), 9);
    EXPECT_EQ(count(QStringLiteral("Album/Artist A/Various/v")), 5);
    EXPECT_TRUE(after.contains(QStringLiteral("Various/single.mp3")));
    EXPECT_TRUE(after.contains(QStringLiteral("untagged.mp3"))) << "no tag: not moved";
    EXPECT_TRUE(after.contains(QStringLiteral("blank.mp3"))) << "no artist, no album: not moved";
    EXPECT_EQ(r.skipped.size(), 2);
    EXPECT_EQ(readJournal(WorkFiles(work())).pairs.size(), 27) << "one pair for every move";

    ScriptedAnswerer undoUi;
    undo(undoUi);
    EXPECT_EQ(snapshot(dir()), before);
    EXPECT_EQ(directories(dir()), QStringList()) << "Undo removes the directories it emptied";
}

struct NameCase {
    const char *tag;
    const char *directory;
};

TEST(DirectoryNameFromTag, NeverLeavesTheDirectoryNorHides)
{
    // The trailing spaces and dots go, which FAT, Joliet and Samba would drop or refuse; a name
    // left empty by that is "_".
    const NameCase cases[] = {
        {"AC/DC", "AC_DC"},
        {"..", "_"},
        {".", "_"},
        {"...", "_"},
        {".hidden", "_hidden"},
        {"a:b?c", "a-b c"},
        {"line\nbreak", "line_break"},
        {"", ""},
        {"Back: In *Black*?", "Back- In  Black"},
        {"Live.", "Live"},
        {"Live . . ", "Live"},
        {"Vol. 2", "Vol. 2"},
        {" .x", " .x"},
        {"?", "_"},
        {"? . ?", "_"},
        {"a?", "a"},
        {"Mr. ", "Mr"},
    };
    for (const NameCase &c : cases) {
        EXPECT_EQ(directoryNameFromTag(QString::fromUtf8(c.tag), QStringLiteral("_/-   --_")),
                  QString::fromUtf8(c.directory))
            << c.tag;
    }
    const QString longName = directoryNameFromTag(QString(300, QChar(0x00e9)), {});
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_EQ(longName, QString(127, QChar(0x00e9))) << "cut at a character boundary";
    // A cut that ends in a space or a dot loses it too.
    EXPECT_EQ(directoryNameFromTag(QString(254, QLatin1Char('a')) + QStringLiteral(" .b"), {}),
              QString(254, QLatin1Char('a')));
}

// Every directory the build makes from a tag, or from the Various name, in every state and
// under a CD-R directory: none ends in a space or a dot, and tags that differ only there share
// a directory, counted as one group.
TEST(StructureBuilderNames, NoDirectoryEndsInASpaceOrADot)
{
    const struct {
        const char *artist, *album;
        const char *target; // below the CD-R directory when packing is on
    } cases[] = {
        {"AC/DC", "Back: In *Black*?", "Album/AC_DC/Back_ In  Black/"},
        {"AC/DC", "Back: In *Black*", "Album/AC_DC/Back_ In  Black/"},
        {"X1", "Hits..", "Sampler/Hits/"},
        {"X2", "Hits", "Sampler/Hits/"},
        {"Solo.", "One", "Album/Solo/Various/"},
        {"Solo", "Two ", "Album/Solo/Various/"},
        {"Lone .", "Only", "Various/"},
        {"..", "Mixed", "Various/"},
    };
    const QString dir = QStringLiteral("/music/");
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed on CD-Rs" : "not packed");
        StructureSettings settings;
        settings.artistRepeatings = 2;
        settings.variousRepeatings = 2;
        settings.variousDir = QStringLiteral("Various. .");
        settings.packOnCdr = packed;
        QList<BuildItem> items;
        for (const auto &c : cases) {
            BuildItem item;
            item.path = item.origin = dir + QStringLiteral("f%1.mp3").arg(items.size());
            item.usable = true;
            item.artist = QString::fromUtf8(c.artist);
            item.album = QString::fromUtf8(c.album);
            item.size = 1000;
            items.append(item);
        }
        // Saved by an older ZOV or by hand: the Various name loses its ending too.
        const StructureBuilder builder(dir, settings, QStringLiteral("___   --_"));
        const StructureBuilder::Plan plan = builder.plan(items);
        ASSERT_EQ(plan.targets.size(), std::size(cases));
        const QString cdr = packed ? QStringLiteral("CD1_1min (1MB)/") : QString();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].album);
            EXPECT_EQ(plan.targets[i].path.toStdString(),
                      (dir + cdr + QString::fromUtf8(cases[i].target) + fileNameOf(items[i].path))
                          .toStdString());
            const QStringList parts =
                plan.targets[i].path.mid(dir.size()).split(QLatin1Char('/'));
            for (const QString &part : parts) {
                EXPECT_FALSE(part.isEmpty() || part.endsWith(QLatin1Char(' ')) ||
                             part.endsWith(QLatin1Char('.')) || part.startsWith(QLatin1Char('.')))
                    << part.toStdString();
            }
        }
        EXPECT_EQ(plan.cdr.size(), packed ? 1 : 0);
    }
}

TEST_F(StructureCommandsTest, AFileWhoseTargetIsTakenStaysAndIsNamed)
{
    for (int i = 0; i < 8; ++i) {
        put(QStringLiteral("a%1.mp3").arg(i), song("T", "A", "B"));
    }
    put(QStringLiteral("Album/A/B/a3.mp3"), QByteArray("someone else's file"));
    const QByteArray mine = test::readFile(dir() + QStringLiteral("a3.mp3"));
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Warning, QStringLiteral("a3.mp3"));
    const StructureReport r = run(Command::Create, ui);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(r.failed.first().path, dir() + QStringLiteral("a3.mp3"));
    EXPECT_EQ(test::readFile(dir() + QStringLiteral("a3.mp3")), mine);
    EXPECT_EQ(test::readFile(dir() + QStringLiteral("Album/A/B/a3.mp3")),
              QByteArray("someone else's file"));
    EXPECT_EQ(readJournal(WorkFiles(work())).pairs.size(), 7) << "no pair for the failed move";
}

// A build, a break and a reorganization of more files than a chunk of the journal holds, an
// attachment among them: each move comes after its pair (and each tail after its record) is on
// the disk, the journal is synced once a chunk and not once a file, and the directories of the
// moves are synced after them. Undo restores the tree.
TEST_F(StructureCommandsTest, EveryMoveComesAfterItsPairIsDurableAndTheSyncsComeByTheChunk)
{
    // Three chunks.
    constexpr int kSongs = int(journalChunk(0) + journalChunk(1)) + 100;
    constexpr int kChunks = 3;
    for (const Command c : {Command::Create, Command::Break, Command::Reorganize}) {
        SCOPED_TRACE(c == Command::Create  ? "create"
                     : c == Command::Break ? "break"
                                           : "reorganize");
        QDir(dir()).removeRecursively();
        for (int i = 0; i < kSongs; ++i) {
            const QByteArray album = "Album " + QByteArray::number(i / 12);
            put((c == Command::Create
                     ? QString()
                     : QStringLiteral("Old/") + QString::number(i / 12) + QLatin1Char('/')) +
                    QStringLiteral("s%1.mp3").arg(i),
                song("Song " + QByteArray::number(i), "Artist", album));
        }
        if (c != Command::Create) {
            put(QStringLiteral("Old/0/folder.jpg"), "a picture");
        }
        const test::Snapshot before = snapshot(dir());
        ScriptedAnswerer ui;
        {
            test::DurabilityOrder order(work());
            const StructureReport r = run(c, ui, true, BreakMode::All);
            EXPECT_FALSE(r.ended);
            EXPECT_GE(order.moves(), kSongs);
            EXPECT_EQ(order.movesBeforeTheirJournal(), 0) << "of " << order.moves() << " moves";
            // At most four files (undo1, undo2, undoid, tails) a chunk of each step, and twice
            // more at the ends.
            EXPECT_LE(order.journalSyncs(), 4 * (2 * kChunks + 2));
            EXPECT_GE(order.directorySyncs(), kChunks);
            EXPECT_TRUE(order.directoriesSyncedAfterTheLastMove());
        }
        EXPECT_TRUE(undo(ui).failed.isEmpty());
        EXPECT_EQ(test::differences(before, snapshot(dir())), "");
    }
}

TEST_F(StructureCommandsTest, AMoveThatFailsLeavesNoDirectoryBehind)
{
    for (int i = 0; i < 8; ++i) {
        put(QStringLiteral("a%1.mp3").arg(i), song("T", "A", "B"));
    }
    const ScopedFaultInjector busy(
        [](const FileCall &call) { return call.step == FileStep::Rename ? EACCES : 0; });
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Warning, QStringLiteral("could not be moved"));
    const StructureReport r = run(Command::Create, ui);
    EXPECT_EQ(r.failed.size(), 8);
    EXPECT_EQ(directories(dir()), QStringList());
    EXPECT_TRUE(readJournal(WorkFiles(work())).pairs.isEmpty());
}

TEST_F(StructureCommandsTest, TheOverflowQuestionDecides)
{
    settings.packOnCdr = true;
    settings.artistRepeatings = 2;
    bigSong(dir() + QStringLiteral("x1.mp3"), 350 * kMb, "A", "Big");
    bigSong(dir() + QStringLiteral("x2.mp3"), 350 * kMb, "A", "Big");
    bigSong(dir() + QStringLiteral("y1.mp3"), 300 * kMb, "B", "Fits");
    bigSong(dir() + QStringLiteral("y2.mp3"), 300 * kMb, "B", "Fits");
    // The songs are large: their paths stand for them.
    const QStringList before = filesBelow(dir());
    {
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Error, QStringLiteral("to small"), Button::Cancel);
        const StructureReport r = run(Command::Create, ui);
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(filesBelow(dir()), before) << "Cancel moves nothing";
    }
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, QStringLiteral("to small"), Button::Yes);
    const StructureReport r = run(Command::Create, ui);
    EXPECT_TRUE(r.overflow);
    // 600,000,000 bytes would be "CD1_66min (573MB)"; these two songs are 600 MB.
    const QString cdr = cdrDirectoryName(1, 600 * kMb);
    EXPECT_EQ(cdr, QStringLiteral("CD1_69min (601MB)"));
    EXPECT_TRUE(QFile::exists(dir() + cdr + QStringLiteral("/Album/B/Fits/y1.mp3")));
    EXPECT_TRUE(QFile::exists(dir() + QStringLiteral("Album/A/Big/x1.mp3")))
        << "the album too large for a CD-R goes to its directory without one";
    ASSERT_EQ(r.cdr.size(), 1);
    EXPECT_EQ(r.cdr.first().total, 600 * kMb);
}

struct BreakCase {
    const char *name;
    BreakMode mode;
    QStringList kept; // files left in their subdirectories
};

TEST_F(StructureCommandsTest, TheSafeBreakLeavesWhatTheAllBreakEmpties)
{
    const BreakCase cases[] = {
        {"safe", BreakMode::Safe, {"text/notes.txt", "text/t.mp3", "untagged/u.mp3"}},
        {"all", BreakMode::All, {}},
    };
    for (const BreakCase &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir()).removeRecursively();
        QDir().mkpath(dir());
        put(QStringLiteral("one/song.mp3"), song("1", "A", "B"));
        put(QStringLiteral("two/song.mp3"), song("2", "A", "B"));
        put(QStringLiteral("deep/er/est/d.mp3"), song("d", "A", "B"));
        put(QStringLiteral("text/t.mp3"), song("t", "A", "B"));
        put(QStringLiteral("text/notes.txt"), "notes");
        put(QStringLiteral("untagged/u.mp3"), test::audioFrames(2));
        put(QStringLiteral(".hidden/h.mp3"), song("h", "A", "B"));
        put(QStringLiteral("top.mp3"), song("top", "A", "B"));
        const test::Snapshot before = snapshot(dir());

        ScriptedAnswerer ui;
        if (!c.kept.isEmpty()) {
            ui.expect(BoxKind::Error, QStringLiteral("wasn´t able to move all"));
        }
        const StructureReport r = run(Command::Break, ui, true, c.mode);
        const test::Snapshot after = snapshot(dir());
        EXPECT_EQ(after.value(QStringLiteral("song.mp3")),
                  before.value(QStringLiteral("one/song.mp3")));
        EXPECT_EQ(after.value(QStringLiteral("song (2).mp3")),
                  before.value(QStringLiteral("two/song.mp3")));
        EXPECT_TRUE(after.contains(QStringLiteral("d.mp3")));
        EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("deep"))) << "removed deepest first";
        EXPECT_TRUE(after.contains(QStringLiteral(".hidden/h.mp3"))) << "hidden: not searched";
        for (const char *kept : {"text/notes.txt", "text/t.mp3", "untagged/u.mp3"}) {
            EXPECT_EQ(after.contains(QLatin1String(kept)), c.kept.contains(QLatin1String(kept)))
                << kept;
        }
        EXPECT_TRUE(after.contains(QStringLiteral("top.mp3")));
        EXPECT_EQ(r.directoriesKept, !c.kept.isEmpty());

        ScriptedAnswerer undoUi;
        undo(undoUi);
        EXPECT_EQ(snapshot(dir()), before);
    }
}

TEST_F(StructureCommandsTest, TheBreakQuestionsChooseTheMode)
{
    put(QStringLiteral("sub/a.mp3"), song("1", "A", "B"));
    put(QStringLiteral("sub/cover.jpg"), "jpg");
    const test::Snapshot before = snapshot(dir());
    {
        ScriptedAnswerer ui;
        ui.expect(BoxKind::Warning, QStringLiteral("security-option"), Button::Ignore);
        ui.expect(BoxKind::Warning, QStringLiteral("Really proceed"), Button::No);
        EXPECT_TRUE(run(Command::Break, ui, true, std::nullopt).cancelled);
        EXPECT_EQ(snapshot(dir()), before);
    }
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Warning, QStringLiteral("security-option"), Button::Ignore);
    ui.expect(BoxKind::Warning, QStringLiteral("Really proceed"), Button::Yes);
    run(Command::Break, ui, true, std::nullopt);
    EXPECT_TRUE(QFile::exists(dir() + QStringLiteral("cover.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("sub")));
}

// A reorganization carries an album's cover along: broken up it is an MP3 file with a tail,
// built again it is itself beside its songs, byte for byte.
TEST_F(StructureCommandsTest, AttachmentsTravelWithTheirAlbumAndKeepTheirBytes)
{
    const QString longName = QStringLiteral("a cover picture with a long name of its own.jpg");
    for (int i = 0; i < 8; ++i) {
        put(QStringLiteral("old/place/%1.mp3").arg(i), song("T", "Artist", "Album", "Box CD2"));
    }
    put(QStringLiteral("old/place/folder.jpg"), QByteArray("\xff\xd8 picture", 10));
    put(QStringLiteral("old/place/") + longName, "long");
    put(QStringLiteral("held/x.mp3"), test::audioFrames(2));
    put(QStringLiteral("held/readme.txt"), "stays as it is");
    const test::Snapshot before = snapshot(dir());

    // The break alone, as a reorganization that stopped before its build leaves it.
    {
        const WorkFiles files(work());
        JournalWriter journal(files);
        QString error;
        ASSERT_TRUE(journal.create(&error));
        ScriptedAnswerer ui;
        StructureBreaker breaker(dir(), BreakMode::Reorganize);
        StructureBreaker::Plan plan = breaker.plan(ui, m_progress);
        StructureReport report;
        ASSERT_TRUE(breaker.apply(plan, journal, ui, m_progress, report));
        ASSERT_TRUE(journal.finish(&error));
        const QString disguised = dir() + QStringLiteral("folder.MP3");
        ASSERT_TRUE(QFile::exists(disguised));
        EXPECT_EQ(fileSize(disguised), 10 + 16 + 128) << "no Lyrics3 block for short fields";
        ScriptedAnswerer readUi;
        const TagInfo tag = get_id3tag(disguised, readUi);
        EXPECT_EQ(tag.longTitle, QStringLiteral("folder.jpg"));
        EXPECT_EQ(tag.comment, QStringLiteral("~!MP3-PICTURE!~Box CD 2"));
        const QString longDisguised =
            dir() + QStringLiteral("a cover picture with a long name of its own.MP3");
        EXPECT_EQ(get_id3tag(longDisguised, readUi).longTitle, longName) << "in the Lyrics3 block";
        EXPECT_EQ(test::readFile(dir() + QStringLiteral("held/readme.txt")), "stays as it is");
        ScriptedAnswerer undoUi;
        undo(undoUi);
        EXPECT_EQ(snapshot(dir()), before) << "Undo cuts the tails and gives back the names";
    }

    ScriptedAnswerer ui;
    ui.expect(BoxKind::Error, QStringLiteral("wasn´t able to move all"));
    const StructureReport r = run(Command::Reorganize, ui);
    const QString album = dir() + QStringLiteral("Album/Artist/Album/CD 2/");
    EXPECT_EQ(test::readFile(album + QStringLiteral("folder.jpg")),
              QByteArray("\xff\xd8 picture", 10));
    EXPECT_EQ(test::readFile(album + longName), "long");
    EXPECT_TRUE(QFile::exists(album + QStringLiteral("7.mp3")));
    EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("old")));
    EXPECT_EQ(test::readFile(dir() + QStringLiteral("held/readme.txt")), "stays as it is");
    EXPECT_EQ(std::count_if(r.moves.begin(), r.moves.end(),
                            [](const StructureReport::Move &m) { return m.attachment; }),
              2);
    ScriptedAnswerer undoUi;
    undo(undoUi);
    EXPECT_EQ(snapshot(dir()), before);
}

// A full disk while an attachment gets its tail: the attachment stays where it was with its
// bytes, the report names it with the system's reason and lists no move of it, and the MP3
// files that were moved are not said to have stayed.
TEST_F(StructureCommandsTest, AnAttachmentWhoseTailCannotBeAppendedStaysAndIsReportedAsItIs)
{
    put(QStringLiteral("old/place/a.mp3"), song("A", "Artist", "Album"));
    put(QStringLiteral("old/place/b.mp3"), song("B", "Artist", "Album"));
    const QByteArray picture("\xff\xd8 picture", 10);
    put(QStringLiteral("old/place/folder.jpg"), picture);
    const QString cover = dir() + QStringLiteral("old/place/folder.jpg");
    // Half of the tail reaches the file, then the disk is full.
    const ScopedFaultInjector full([&](const FileCall &call) {
        if (call.step != FileStep::Write || call.path != cover) {
            return 0;
        }
        QFile f(cover);
        EXPECT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(70, 'x'));
        return ENOSPC;
    });
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Warning, QStringLiteral("could not be moved and stay where they are"));
    const StructureReport r = run(Command::Reorganize, ui);
    EXPECT_EQ(test::readFile(cover), picture);
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_EQ(r.failed[0].path, cover);
    EXPECT_TRUE(r.failed[0].error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << r.failed[0].error.toStdString();
    EXPECT_EQ(targets(r), (QStringList{"Various/a.mp3", "Various/b.mp3"}));
    for (const QString &path : r.skipped + r.stays) {
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_FALSE(r.directoriesKept) << "the MP3 files were moved";
    ScriptedAnswerer undoUi;
    undo(undoUi);
    EXPECT_EQ(test::readFile(cover), picture);
    EXPECT_TRUE(QFile::exists(dir() + QStringLiteral("old/place/a.mp3")));
}

// A link named like an attachment is moved as a link: no tail is appended to the file it
// points to, outside the directory.
TEST_F(StructureCommandsTest, AnAttachmentThatIsALinkNeverChangesTheFileItPointsTo)
{
    put(QStringLiteral("old/place/a.mp3"), song("A", "Artist", "Album"));
    const QString outside = m_root.path() + QStringLiteral("/outside.jpg");
    test::writeFile(outside, "picture outside");
    ASSERT_TRUE(QFile::link(outside, dir() + QStringLiteral("old/place/folder.jpg")));
    ScriptedAnswerer ui;
    ui.expect(BoxKind::Warning, QStringLiteral("folder.jpg"));
    const StructureReport r = run(Command::Reorganize, ui);
    EXPECT_EQ(test::readFile(outside), "picture outside");
    EXPECT_TRUE(QFileInfo(dir() + QStringLiteral("old/place/folder.jpg")).isSymLink());
    EXPECT_EQ(r.failed.size(), 1);
}

TEST_F(StructureCommandsTest, AnMp3WhoseCommentMerelyStartsWithTheMarkerIsNoAttachment)
{
    for (int i = 0; i < 8; ++i) {
        put(QStringLiteral("%1.mp3").arg(i), song("cover.jpg", "A", "B", kAttachmentMarker));
    }
    const test::Snapshot before = snapshot(dir());
    ScriptedAnswerer ui;
    run(Command::Create, ui);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(snapshot(dir()).value(QStringLiteral("Album/A/B/%1.mp3").arg(i)),
                  before.value(QStringLiteral("%1.mp3").arg(i)));
    }
}

TEST_F(StructureCommandsTest, APlanChangesNothingOnDisk)
{
    put(QStringLiteral("sub/a.mp3"), song("1", "A", "B"));
    put(QStringLiteral("sub/cover.jpg"), "jpg");
    put(QStringLiteral("b.mp3"), song("2", "A", "B"));
    ASSERT_TRUE(QFile::setPermissions(dir() + QStringLiteral("b.mp3"), QFile::ReadOwner));
    const test::Snapshot before = snapshot(dir());
    ScriptedAnswerer ui;
    const StructureReport r = run(Command::Reorganize, ui, false);
    EXPECT_FALSE(r.applied);
    EXPECT_EQ(snapshot(dir()), before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir() + QStringLiteral("b.mp3")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0400u) << "attributes left as they are";
    EXPECT_TRUE(QDir(work()).entryList(QDir::Files).isEmpty());
    const auto cover = std::find_if(r.moves.begin(), r.moves.end(),
                                    [](const StructureReport::Move &m) { return m.attachment; });
    ASSERT_NE(cover, r.moves.end());
    EXPECT_EQ(cover->from, dir() + QStringLiteral("sub/cover.jpg"));
    EXPECT_EQ(cover->to, dir() + QStringLiteral("Various/cover.jpg"));
    ASSERT_TRUE(QFile::setPermissions(dir() + QStringLiteral("b.mp3"),
                                      QFile::ReadOwner | QFile::WriteOwner));
}

} // namespace
} // namespace zov
