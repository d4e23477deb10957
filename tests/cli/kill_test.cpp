// A rename run killed at any moment loses no file: Undo puts every file back under its old name.
//
// ZOV_KILL_ROUNDS sets the number of kills (6 by default, at least 2; raise it for a long run),
// and ZOV_KILL_SEED the seed of the kill moments (a new one each time by default). The seed is
// printed and named in every failure, so that a failing run can be replayed with the same kill
// moments.
#include "support/fixtures.h"
#include "support/killrounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace zov {
namespace {

constexpr quint32 kDefaultRounds = 6;
constexpr int kCliTimeoutMs = 120000;

using test::differences;
using test::snapshot;
using test::Snapshot;

void makeCollection(const QString &root)
{
    for (int i = 0; i < 1000; ++i) {
        const QString dir = root + QStringLiteral("/cd%1").arg(i / 250);
        QDir().mkpath(dir);
        QByteArray bytes = test::audioFrames(1) + QByteArray::number(i); // every file differs
        if (i % 17 != 0) {
            test::RawTag t;
            t.artist = "Artist " + QByteArray::number(i % 7);
            t.album = "Album";
            t.title = "Title " + QByteArray::number(i % 300); // collisions within a directory
            bytes += test::rawTag(t);
        }
        test::writeFile(dir + QStringLiteral("/%1 track.mp3").arg(i, 4, 10, QLatin1Char('0')),
                        bytes);
    }
}

test::ProgramResult runCli(const QStringList &arguments)
{
    return test::runProgram(QStringLiteral(ZOV_CLI_PATH), arguments, kCliTimeoutMs);
}

// Where a kill landed, told by the files that the whole run moves.
enum class Landed { BeforeTheRenames, AmidTheRenames, AfterTheRenames };

const char *describe(Landed l)
{
    switch (l) {
    case Landed::BeforeTheRenames:
        return "before the first rename";
    case Landed::AmidTheRenames:
        return "amid the renames";
    case Landed::AfterTheRenames:
        return "after the last rename";
    }
    return "";
}

class KillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QStringList common{QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                                 dir.filePath(QStringLiteral("config"))};
        renameArgs = common + QStringList{QStringLiteral("rename"), QStringLiteral("--apply"),
                                          QStringLiteral("--recursive"), music};
        undoArgs = common + QStringList{QStringLiteral("--yes"), QStringLiteral("undo")};
        makeCollection(music);
        before = snapshot(music);
        ASSERT_EQ(before.size(), 1000);
    }

    // A whole run and its Undo: how long a run takes, which files it moves, how long its
    // journal grows.
    void learnAWholeRun()
    {
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(runCli(renameArgs), 0);
        fullRunMs = std::max<qint64>(timer.elapsed(), 5);
        const Snapshot after = snapshot(music);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (!after.contains(it.key())) {
                moved << it.key();
            }
        }
        ASSERT_GT(moved.size(), 100);
        journalBytes = test::fileSizeOf(QFile::decodeName(journalNew()));
        ASSERT_GT(journalBytes, 0);
        ASSERT_EQ(runCli(undoArgs), 0);
        ASSERT_EQ(differences(before, snapshot(music)), "");
    }

    Landed landed() const
    {
        qsizetype gone = 0;
        for (const QString &f : moved) {
            gone += QFile::exists(music + QLatin1Char('/') + f) ? 0 : 1;
        }
        return gone == 0              ? Landed::BeforeTheRenames
               : gone == moved.size() ? Landed::AfterTheRenames
                                      : Landed::AmidTheRenames;
    }

    QByteArray journalNew() const { return QFile::encodeName(work + QStringLiteral("/undo2.zov")); }

    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("music"));
    const QString work = dir.filePath(QStringLiteral("work"));
    QStringList renameArgs, undoArgs;
    Snapshot before;
    QSet<QString> moved;
    qint64 fullRunMs = 0;
    qint64 journalBytes = 0;
};

// Every other kill comes at a random moment of a whole run's time (the listing, the tag
// reading, the journal's creation, the renames, the clean-up); the others come when the
// journal has grown to a random length, in the middle of the renames.
TEST_F(KillTest, UndoAfterARunKilledAtAnyMomentRestoresEveryFile)
{
    learnAWholeRun();
    if (HasFatalFailure()) {
        return;
    }
    const std::optional<test::KillRounds> plan =
        test::killRoundsFromEnvironment("kill test", kDefaultRounds);
    ASSERT_TRUE(plan) << "ZOV_KILL_SEED and ZOV_KILL_ROUNDS take numbers";
    const quint32 seed = plan->seed;
    const int rounds = plan->rounds;
    QRandomGenerator random(seed);
    QMap<Landed, int> landings;
    for (int round = 0; round < rounds; ++round) {
        const bool byTime = round % 2 == 0;
        const qint64 at =
            byTime ? random.bounded(int(fullRunMs)) : 1 + random.bounded(int(journalBytes * 3 / 4));
        SCOPED_TRACE(testing::Message()
                     << "ZOV_KILL_SEED=" << seed << ", round " << round << ", killed "
                     << (byTime ? "after " : "at a journal of ") << at
                     << (byTime ? " ms of " : " bytes of ") << (byTime ? fullRunMs : journalBytes));
        QProcess p;
        test::startToKill(p, QStringLiteral(ZOV_CLI_PATH), renameArgs);
        ASSERT_TRUE(p.waitForStarted());
        test::killWhen(p, byTime, at, QFile::decodeName(journalNew()));
        const Landed where = landed();
        ++landings[where];
        SCOPED_TRACE(describe(where));
        // A journal that holds no pair yet leaves nothing to undo, and Undo says so.
        const QFileInfo journal(QFile::decodeName(journalNew()));
        if (journal.exists()) {
            const int expected = journal.size() > 0 ? 0 : 1; // before Undo removes it
            EXPECT_EQ(runCli(undoArgs), expected);
        }
        ASSERT_EQ(differences(before, snapshot(music)), "");
    }
    std::cout << "kill test: " << landings[Landed::BeforeTheRenames] << " kills before the "
              << "first rename, " << landings[Landed::AmidTheRenames] << " amid the renames, "
              << landings[Landed::AfterTheRenames] << " after the last" << std::endl;
    // The kills that matter most: some files renamed, others not yet.
    EXPECT_GT(landings[Landed::AmidTheRenames], 0) << "ZOV_KILL_SEED=" << seed;
}

// A run killed while it tries a name that another file holds leaves that attempt's pair as the
// journal's last one (the failed move is taken back only after it failed). Undo passes over it:
// the file it names never left its old name.
TEST(KilledRunTest, UndoPassesOverAnAttemptNotYetTakenBack)
{
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("music"));
    const QString work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(music) && QDir().mkpath(work));
    const QString first = music + QStringLiteral("/0001 track.mp3");
    const QString second = music + QStringLiteral("/0002 track.mp3");
    const QString named = music + QStringLiteral("/Artist - Album - Title.mp3");
    test::writeFile(named, test::audioFrames(1) + "first");   // moved from `first`
    test::writeFile(second, test::audioFrames(1) + "second"); // its move to `named` was tried
    test::writeFile(work + QStringLiteral("/undo1.zov"), (first + '\n' + second + '\n').toUtf8());
    test::writeFile(work + QStringLiteral("/undo2.zov"), (named + '\n' + named + '\n').toUtf8());

    EXPECT_EQ(runCli({QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                      dir.filePath(QStringLiteral("config")), QStringLiteral("--yes"),
                      QStringLiteral("undo")}),
              0);
    EXPECT_EQ(test::readFile(first), test::audioFrames(1) + "first");
    EXPECT_EQ(test::readFile(second), test::audioFrames(1) + "second");
    EXPECT_FALSE(QFile::exists(named));
}

} // namespace
} // namespace zov
