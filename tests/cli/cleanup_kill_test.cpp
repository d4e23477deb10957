// A cleanup killed at any moment loses no file: "cleanup --undo" puts every file back under its
// former name with its bytes.
//
// ZOV_KILL_ROUNDS sets the number of kills (6 by default, at least 2), ZOV_KILL_SEED the seed
// of the kill moments (a new one each time by default); the seed is named in every failure.
// The names "0001a.mp" and "0001b.mp" both become "0001.mp" with rules that keep the sample:
// the second gets " (1)".
#include "cleanup/cleanupengine.h"
#include "support/fixtures.h"
#include "support/killrounds.h"
#include "support/oracles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace zov {
namespace {

constexpr int kDefaultRounds = 6;
constexpr int kFiles = 2000;
constexpr int kCliTimeoutMs = 120000;

using test::differences;
using test::snapshot;
using test::Snapshot;

class CleanupKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(music));
        for (int i = 0; i < kFiles; ++i) {
            const QString name = QStringLiteral("%1%2.mp")
                                     .arg(i / 2, 4, 10, QLatin1Char('0'))
                                     .arg(i % 2 ? 'b' : 'a');
            test::writeFile(music + QLatin1Char('/') + name, "song " + QByteArray::number(i));
        }
        before = snapshot(music);
        ASSERT_EQ(before.size(), kFiles);
    }

    QStringList args(const QStringList &command) const
    {
        return QStringList{QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                           dir.filePath(QStringLiteral("config"))} +
               command;
    }
    QStringList cleanupArgs() const
    {
        return args({QStringLiteral("cleanup"), QStringLiteral("--apply"),
                     QStringLiteral("--no-capitalize"), QStringLiteral("--all-files"), music});
    }
    test::ProgramResult undo() const
    {
        return test::runProgram(QStringLiteral(ZOV_CLI_PATH),
                                args({QStringLiteral("cleanup"), QStringLiteral("--undo")}),
                                kCliTimeoutMs);
    }
    QString journalNew() const { return work + QStringLiteral("/cleanundo2.zov"); }

    // A whole run: every file under the name the engine gives its sample (" (1)" for the
    // second of a pair), then Undo.
    void learnAWholeRun()
    {
        QElapsedTimer timer;
        timer.start();
        const test::ToolResult r = test::runTool(
            QStringLiteral(ZOV_CLI_PATH), QStringList{QStringLiteral("--json")} + cleanupArgs());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        fullRunMs = std::max<qint64>(timer.elapsed(), 5);
        const QJsonArray renamed =
            QJsonDocument::fromJson(r.out).object().value(QStringLiteral("renamed")).toArray();
        qsizetype expected = 0;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString &name = it.key();
            const CleanNameResult c =
                cleanNameRefusing(cleanupSample(name), QStringLiteral(".mp"), QString(),
                                  CleanupOptions{.capitalize = false});
            expected += c.name + QStringLiteral(".mp") == name ? 0 : 1;
        }
        EXPECT_EQ(renamed.size(), expected);
        journalBytes = test::fileSizeOf(journalNew());
        ASSERT_EQ(undo(), 0);
        ASSERT_EQ(differences(before, snapshot(music)), "");
    }

    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("music"));
    const QString work = dir.filePath(QStringLiteral("work"));
    Snapshot before;
    qint64 fullRunMs = 0;
    qint64 journalBytes = 0;
};

// Every other kill comes at a random moment of a whole run's time, the others when the
// journal has grown to a random length, amid the renames.
TEST_F(CleanupKillTest, UndoAfterACleanupKilledAtAnyMomentRestoresEveryFile)
{
    learnAWholeRun();
    if (HasFatalFailure()) {
        return;
    }
    const std::optional<test::KillRounds> plan =
        test::killRoundsFromEnvironment("cleanup kill test", kDefaultRounds);
    ASSERT_TRUE(plan) << "ZOV_KILL_SEED and ZOV_KILL_ROUNDS take numbers";
    QRandomGenerator random(plan->seed);
    int amid = 0;
    for (int round = 0; round < plan->rounds; ++round) {
        const auto [byTime, at] = test::killMomentOf(round, random, fullRunMs, journalBytes);
        SCOPED_TRACE(testing::Message() << "ZOV_KILL_SEED=" << plan->seed << ", round " << round
                                        << (byTime ? ", after ms " : ", at journal bytes ") << at);
        QProcess p;
        test::startToKill(p, QStringLiteral(ZOV_CLI_PATH), cleanupArgs());
        ASSERT_TRUE(p.waitForStarted());
        test::killWhen(p, byTime, at, journalNew());
        const Snapshot killed = snapshot(music);
        ASSERT_EQ(killed.size(), kFiles) << "a file was lost or overwritten";
        amid += killed != before ? 1 : 0;
        const test::ProgramResult u = undo();
        // A run killed before its first pair leaves nothing to undo, and Undo says so.
        EXPECT_TRUE(u == 0 || (u == 1 && killed == before)) << u.output.toStdString();
        ASSERT_EQ(differences(before, snapshot(music)), "");
    }
    std::cout << "cleanup kill test: " << amid << " of " << plan->rounds
              << " kills left files renamed" << std::endl;
}

} // namespace
} // namespace zov
