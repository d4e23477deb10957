// A structure reorganization killed at any moment loses no file: Undo puts every file back at
// its old path with its old bytes (an attachment's tail cut off again), and leaves no
// directory that the run made.
//
// ZOV_KILL_ROUNDS sets the number of kills (6 by default, at least 2; raise it for a long run),
// and ZOV_KILL_SEED the seed of the kill moments (a new one each time by default). The seed is
// printed and named in every failure, so that a failing run can be replayed with the same kill
// moments.
#include "support/fixtures.h"
#include "support/killrounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

namespace zov {
namespace {

constexpr quint32 kDefaultRounds = 6;
constexpr int kFiles = 1000;
constexpr int kLooseAtLeast = 20;
constexpr int kCliTimeoutMs = 120000;
constexpr int kShortestKillMs = 3;

const char kHeldBackMessage[] = "able to move all MP3-files";

QByteArray number(int n)
{
    return QByteArray::number(n);
}

QString name(const QByteArray &latin1)
{
    return QString::fromLatin1(latin1);
}

test::RawTag tagOf(const QByteArray &artist, const QByteArray &album, const QByteArray &title,
                   const QByteArray &comment, int track)
{
    test::RawTag t;
    t.artist = artist;
    t.album = album;
    t.title = title;
    t.comment = comment;
    t.track = track;
    return t;
}

// Writes the files of the tree and counts them; every song's bytes differ (its number before
// the tag).
class TreeWriter {
public:
    explicit TreeWriter(QString root) : m_root(std::move(root)) {}

    void put(const QString &relative, const QByteArray &bytes)
    {
        const QString path = m_root + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
        test::writeFile(path, bytes);
        ++m_files;
    }
    void putSong(const QString &relative, const test::RawTag &tag)
    {
        put(relative, test::audioFrames(1) + "file " + number(m_files) + test::rawTag(tag));
    }
    int files() const { return m_files; }

private:
    QString m_root;
    int m_files = 0;
};

// Album k: its songs and other files.
struct AlbumShape {
    int songs = 0;
    int others = 0;
};

AlbumShape albumShape(int k)
{
    return {8 + (k * 5) % 13, k % 4 == 1 ? 2 : k % 4 == 3 ? 0 : 1};
}

// Album k under "Artist a/Album k" (every artist has up to three), every seventh a sampler
// under "Compilations/", every sixth in two halves whose comments end in CD1 and CD2. Their
// other files: folder.jpg, a text file with a name too long for a tag's title (its tail gets a
// Lyrics3 block), or "info.txt".
void writeAlbum(TreeWriter &tree, int k)
{
    const bool sampler = k % 7 == 3;
    const bool split = k % 6 == 1;
    const QByteArray artist = "Artist " + number(k / 3);
    const QByteArray album = sampler ? "Hits " + number(k) : "Album " + number(k);
    const QString dir = (sampler ? QStringLiteral("Compilations") : name(artist)) +
                        QLatin1Char('/') + name(album) + QLatin1Char('/');
    const AlbumShape shape = albumShape(k);
    for (int i = 0; i < shape.songs; ++i) {
        const QByteArray comment = !split                ? QByteArray("ripped")
                                   : i < shape.songs / 2 ? QByteArray("Live CD1")
                                                         : QByteArray("Live CD2");
        const QByteArray by = sampler ? "Guest " + number(k) + "-" + number(i) : artist;
        tree.putSong(dir + QStringLiteral("%1 Song.mp3").arg(i + 1, 2, 10, QLatin1Char('0')),
                     tagOf(by, album, "Song " + number(i), comment, i + 1));
    }
    if (shape.others > 0) {
        tree.put(dir + (k % 4 == 2 ? QStringLiteral("info.txt") : QStringLiteral("folder.jpg")),
                 "\xFF\xD8\xFF\xE0 picture of album " + number(k));
    }
    if (shape.others > 1) {
        tree.put(dir + QStringLiteral("Liner notes of the whole recording session.txt"),
                 "notes of album " + number(k));
    }
}

// The tree: album directories, a directory that the break holds back (an untagged MP3 file), a
// hidden directory, two directories that each hold song.mp3, a text file and loose songs at
// the top (some by the albums' artists, some strays). Exactly kFiles files.
void makeTree(const QString &root)
{
    constexpr int kOthers = 7;
    TreeWriter tree(root);
    int k = 0;
    for (; tree.files() + albumShape(k).songs + albumShape(k).others <=
           kFiles - kOthers - kLooseAtLeast;
         ++k) {
        writeAlbum(tree, k);
    }
    tree.put(QStringLiteral("Unsorted/untagged.mp3"), test::audioFrames(1) + "untagged");
    tree.putSong(QStringLiteral("Unsorted/tagged.mp3"),
                 tagOf("Artist 1", "Album 3", "Kept", {}, 1));
    tree.putSong(QStringLiteral(".hidden/secret.mp3"),
                 tagOf("Artist 2", "Album 6", "Secret", {}, 1));
    tree.put(QStringLiteral(".hidden/notes.txt"), "hidden notes");
    tree.putSong(QStringLiteral("Mix A/song.mp3"), tagOf("DJ A", "Mixes", "Song", {}, 1));
    tree.putSong(QStringLiteral("Mix B/song.mp3"), tagOf("DJ B", "Mixes", "Song", {}, 2));
    tree.put(QStringLiteral("readme.txt"), "stays at the top");
    for (int i = 0; tree.files() < kFiles; ++i) {
        const QByteArray artist = i % 3 == 0 ? "Artist " + number(i % k / 3) : "Stray " + number(i);
        tree.putSong(QStringLiteral("loose %1.mp3").arg(i, 3, 10, QLatin1Char('0')),
                     tagOf(artist, "Single " + number(i), "Loose", {}, 1));
    }
}

// The run to kill: what it says (the held-back message each time) goes nowhere.
void startCli(const QStringList &arguments, QProcess &p)
{
    test::startToKill(p, QStringLiteral(ZOV_CLI_PATH), arguments, false);
}

test::ProgramResult runCli(const QStringList &arguments)
{
    return test::runProgram(QStringLiteral(ZOV_CLI_PATH), arguments, kCliTimeoutMs);
}

// Where a kill landed, told by the journal it left.
enum class Landed { BeforeAnyMove, AmidTheMoves, AfterTheLastMove };

const char *describe(Landed l)
{
    switch (l) {
    case Landed::BeforeAnyMove:
        return "before the first move";
    case Landed::AmidTheMoves:
        return "amid the moves";
    case Landed::AfterTheLastMove:
        return "after the last move";
    }
    return "";
}

class StructureKillTest : public ::testing::Test {
protected:
    // Two configurations, written once: zov-cli's default, and the default with the CD-R
    // packing on ("useful4", the ninth line after the section header).
    void SetUp() override
    {
        ASSERT_TRUE(configs.isValid());
        for (const bool packing : {false, true}) {
            const QString dir = configDir(packing);
            ASSERT_EQ(runCli({QStringLiteral("--config-dir"), dir, QStringLiteral("genres")}), 0);
            if (packing) {
                const QString ini = dir + QStringLiteral("/ZOV.INI");
                QList<QByteArray> lines = test::readFile(ini).split('\n');
                const qsizetype header = lines.indexOf("[directory structure]");
                ASSERT_TRUE(header > 0 && header + 9 < lines.size());
                ASSERT_EQ(lines[header + 9], "useful4=false");
                lines[header + 9] = "useful4=true";
                test::writeFile(ini, lines.join('\n'));
            }
        }
    }

    QString configDir(bool packing) const
    {
        return configs.filePath(packing ? QStringLiteral("packing") : QStringLiteral("plain"));
    }

    // A fresh tree and a work directory of its own for each round.
    void freshTree(bool packing)
    {
        round = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(round->isValid());
        music = round->filePath(QStringLiteral("music"));
        work = round->filePath(QStringLiteral("work"));
        const QStringList common{QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                                 configDir(packing), QStringLiteral("--yes")};
        reorganizeArgs =
            common + QStringList{QStringLiteral("structure"), QStringLiteral("reorganize"),
                                 QStringLiteral("--apply"), music};
        undoArgs = common + QStringList{QStringLiteral("undo")};
        makeTree(music);
        ASSERT_FALSE(HasFatalFailure());
        before = test::snapshot(music);
        dirsBefore = test::directoriesBelow(music);
        ASSERT_EQ(before.size(), kFiles);
    }

    QString journalFile(const char *file) const
    {
        return work + QLatin1Char('/') + QLatin1String(file);
    }
    QString journalNew() const { return journalFile("undo2.zov"); }

    // The journal's files all missing or empty: the run moved nothing yet.
    bool journalEmpty() const
    {
        return std::all_of(std::begin(kJournalFiles), std::end(kJournalFiles),
                           [&](const char *f) { return test::fileSizeOf(journalFile(f)) <= 0; });
    }
    bool journalThere() const
    {
        return std::any_of(std::begin(kJournalFiles), std::end(kJournalFiles),
                           [&](const char *f) { return test::fileSizeOf(journalFile(f)) >= 0; });
    }

    // How long a whole run takes and how long its journal grows.
    struct WholeRun {
        qint64 ms = 0;
        qint64 journalBytes = 0;
    };
    void learnAWholeRun(bool packing, WholeRun &w)
    {
        freshTree(packing);
        ASSERT_FALSE(HasFatalFailure());
        QElapsedTimer timer;
        timer.start();
        ASSERT_LE(runCli(reorganizeArgs).exitCode, 1);
        w.ms = std::max<qint64>(timer.elapsed(), kShortestKillMs + 2);
        w.journalBytes = test::fileSizeOf(journalNew());
        ASSERT_GT(w.journalBytes, 0);
    }

    // Starts the reorganization, kills it `at` ms into the run or when its journal has grown
    // to `at` bytes, and runs Undo when the kill left a journal.
    Landed killAndUndo(bool byTime, qint64 at, const WholeRun &w)
    {
        QProcess p;
        startCli(reorganizeArgs, p);
        EXPECT_TRUE(p.waitForStarted());
        test::killWhen(p, byTime, at, journalNew());
        const qint64 journal = test::fileSizeOf(journalNew());
        // A journal that holds nothing yet leaves nothing to undo, and Undo may say so.
        if (journalThere()) {
            const bool empty = journalEmpty();
            const test::ProgramResult undo = runCli(undoArgs);
            if (empty) {
                EXPECT_TRUE(undo.exitCode == 0 || undo.exitCode == 1)
                    << testing::PrintToString(undo);
            } else {
                EXPECT_EQ(undo, 0);
            }
        }
        return journal <= 0               ? Landed::BeforeAnyMove
               : journal < w.journalBytes ? Landed::AmidTheMoves
                                          : Landed::AfterTheLastMove;
    }

    // Each other file of an album directory ends under its own name with its own bytes in a
    // directory of the new tree. Returns how many there are.
    int expectAttachmentsFiled(const test::Snapshot &after) const
    {
        QMultiMap<QByteArray, QString> byHash;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            byHash.insert(it.value(), it.key());
        }
        int attachments = 0;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key().endsWith(QStringLiteral(".mp3")) ||
                it.key().startsWith(QLatin1Char('.')) || !it.key().contains(QLatin1Char('/'))) {
                continue;
            }
            ++attachments;
            const QString fileName = QLatin1Char('/') + QFileInfo(it.key()).fileName();
            const QStringList now = byHash.values(it.value());
            EXPECT_TRUE(std::any_of(
                now.begin(), now.end(),
                [&](const QString &p) { return p != it.key() && p.endsWith(fileName); }))
                << it.key().toStdString() << " is now at "
                << now.join(QStringLiteral(", ")).toStdString();
        }
        return attachments;
    }

    // Every file at its old path with its old bytes, every directory as before.
    void expectTreeAsBefore()
    {
        EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
        EXPECT_EQ(test::differences(dirsBefore, test::directoriesBelow(music)), "");
    }

    static constexpr const char *kJournalFiles[] = {"undo1.zov", "undo2.zov", "tails.zov"};
    QTemporaryDir configs;
    std::unique_ptr<QTemporaryDir> round;
    QString music, work;
    QStringList reorganizeArgs, undoArgs;
    test::Snapshot before;
    QSet<QString> dirsBefore;
};

// A whole run, with each configuration: it builds the new tree (the untagged file's directory
// held back, the attachments filed with their albums under their own names and bytes); Undo
// then restores the tree exactly.
TEST_F(StructureKillTest, AWholeReorganizationAndItsUndoRestoreTheTree)
{
    for (const bool packing : {false, true}) {
        SCOPED_TRACE(packing ? "CD-R packing on" : "CD-R packing off");
        freshTree(packing);
        ASSERT_FALSE(HasFatalFailure());
        const test::ProgramResult run = runCli(reorganizeArgs);
        ASSERT_TRUE(run.exitCode == 0 ||
                    (run.exitCode == 1 && run.output.contains(kHeldBackMessage)))
            << run.output.right(3000).toStdString();
        const test::Snapshot after = test::snapshot(music);
        ASSERT_EQ(after.size(), kFiles) << test::differences(before, after);
        EXPECT_TRUE(after.contains(QStringLiteral("Unsorted/untagged.mp3")));
        EXPECT_TRUE(after.contains(QStringLiteral(".hidden/secret.mp3")));
        EXPECT_GT(expectAttachmentsFiled(after), 50);
        // The attachments with long names got tails with a Lyrics3 block on the way (the
        // journal holds the tails in hexadecimal).
        EXPECT_TRUE(
            test::readFile(journalFile("tails.zov")).contains(QByteArray("LYRICSBEGIN").toHex()));
        EXPECT_EQ(runCli(undoArgs), 0);
        expectTreeAsBefore();
    }
}

// Every other kill comes at a random moment of a whole run's time (the walk, the tag reads,
// the break's tails and moves, the build's directories, cuts and moves); the others when the
// journal has grown to a random length, amid the moves. Every other pair of rounds packs on
// CD-Rs.
TEST_F(StructureKillTest, UndoAfterAReorganizationKilledAtAnyMomentRestoresTheTree)
{
    WholeRun whole[2];
    for (const bool packing : {false, true}) {
        learnAWholeRun(packing, whole[packing]);
        ASSERT_FALSE(HasFatalFailure());
    }
    const std::optional<test::KillRounds> plan =
        test::killRoundsFromEnvironment("structure kill test", kDefaultRounds);
    ASSERT_TRUE(plan) << "ZOV_KILL_SEED and ZOV_KILL_ROUNDS take numbers";
    QRandomGenerator random(plan->seed);
    QMap<Landed, int> landings;
    for (int r = 0; r < plan->rounds; ++r) {
        const bool byTime = r % 2 == 0;
        const bool packing = r % 4 >= 2;
        const WholeRun &w = whole[packing];
        const qint64 at = byTime ? kShortestKillMs + random.bounded(int(w.ms) - kShortestKillMs)
                                 : 1 + random.bounded(int(w.journalBytes * 19 / 20));
        SCOPED_TRACE(testing::Message()
                     << "ZOV_KILL_SEED=" << plan->seed << ", round " << r << ", packing "
                     << (packing ? "on" : "off") << ", killed "
                     << (byTime ? "after " : "at a journal of ") << at
                     << (byTime ? " ms of " : " bytes of ") << (byTime ? w.ms : w.journalBytes));
        freshTree(packing);
        ASSERT_FALSE(HasFatalFailure());
        const Landed where = killAndUndo(byTime, at, w);
        ++landings[where];
        SCOPED_TRACE(describe(where));
        expectTreeAsBefore();
    }
    std::cout << "structure kill test: " << landings[Landed::BeforeAnyMove]
              << " kills before the first move, " << landings[Landed::AmidTheMoves]
              << " amid the moves, " << landings[Landed::AfterTheLastMove] << " after the last"
              << std::endl;
    EXPECT_GT(landings[Landed::AmidTheMoves], 0) << "ZOV_KILL_SEED=" << plan->seed;
}

// An Undo of a whole reorganization killed at a random moment of its run, and run again: the
// second one restores the tree, exits 0 and names no file as not moved back (the first one
// put back tails and moved files on already, which is no failure). Every other round packs on
// CD-Rs.
TEST_F(StructureKillTest, AnUndoKilledAtAnyMomentAndRunAgainRestoresTheTreeWithoutAFalseAlarm)
{
    qint64 undoMs[2] = {0, 0};
    for (const bool packing : {false, true}) {
        freshTree(packing);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_LE(runCli(reorganizeArgs).exitCode, 1);
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(runCli(undoArgs), 0);
        undoMs[packing] = std::max<qint64>(timer.elapsed(), kShortestKillMs + 2);
    }
    const std::optional<test::KillRounds> plan =
        test::killRoundsFromEnvironment("undo kill test", kDefaultRounds);
    ASSERT_TRUE(plan) << "ZOV_KILL_SEED and ZOV_KILL_ROUNDS take numbers";
    QRandomGenerator random(plan->seed);
    int amid = 0;
    for (int r = 0; r < plan->rounds; ++r) {
        const bool packing = r % 2 == 1;
        const qint64 at = kShortestKillMs + random.bounded(int(undoMs[packing]) - kShortestKillMs);
        SCOPED_TRACE(testing::Message()
                     << "ZOV_KILL_SEED=" << plan->seed << ", round " << r << ", packing "
                     << (packing ? "on" : "off") << ", Undo killed after " << at << " ms of "
                     << undoMs[packing]);
        freshTree(packing);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_LE(runCli(reorganizeArgs).exitCode, 1);
        QProcess p;
        startCli(undoArgs, p);
        ASSERT_TRUE(p.waitForStarted());
        test::killWhen(p, true, at, journalNew());
        if (test::fileSizeOf(journalNew()) > 0) {
            ++amid;
            const test::ProgramResult again = runCli(undoArgs);
            EXPECT_EQ(again, 0);
            EXPECT_FALSE(again.output.contains("could not be moved back"))
                << again.output.left(3000).toStdString();
        }
        expectTreeAsBefore();
    }
    std::cout << "undo kill test: " << amid << " of " << plan->rounds
              << " kills left a journal to undo again" << std::endl;
    EXPECT_GT(amid, 0) << "ZOV_KILL_SEED=" << plan->seed;
}

} // namespace
} // namespace zov
