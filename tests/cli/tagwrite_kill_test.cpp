// zov-cli tag write killed at any moment loses no byte: after the next start of zov-cli every
// file holds its complete old tail or its complete new one, and its audio bytes as before.
//
// ZOV_KILL_ROUNDS sets the number of kills (6 by default, at least 2), and ZOV_KILL_SEED the
// seed of the kill moments (a new one each time by default). The seed is printed and named in
// every failure, so that a failing run can be replayed with the same kill moments.
#include "support/fixtures.h"
#include "support/killrounds.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace zov {
namespace {

constexpr quint32 kDefaultRounds = 6;
constexpr int kFiles = 1000;
constexpr int kCliTimeoutMs = 120000;

using Contents = QMap<QString, QByteArray>; // path -> bytes

// 1000 files in four directories: tags without a block (a long title makes them grow), blocks
// with a long title and kept fields (a short title makes them shrink), and files without a tag.
void makeCollection(const QString &root)
{
    for (int i = 0; i < kFiles; ++i) {
        const QString dir = root + QStringLiteral("/cd%1").arg(i % 4);
        QDir().mkpath(dir);
        QByteArray bytes = test::audioFrames(1) + QByteArray::number(i); // every file differs
        test::RawTag t;
        t.artist = "Artist " + QByteArray::number(i % 7);
        t.album = "Album";
        t.title = "Title " + QByteArray::number(i);
        t.track = i % 20;
        if (i % 3 == 1) {
            bytes += test::lyrics3Block(
                {test::lyricsField("IND", "110"),
                 test::lyricsField("ETT", "A long title of file number " + QByteArray::number(i))});
        }
        if (i % 11 != 5) {
            bytes += test::rawTag(t);
        }
        test::writeFile(dir + QStringLiteral("/%1.mp3").arg(i, 4, 10, QLatin1Char('0')), bytes);
    }
}

Contents contentsOf(const QString &root)
{
    Contents out;
    for (int d = 0; d < 4; ++d) {
        const QDir dir(root + QStringLiteral("/cd%1").arg(d));
        for (const QString &name : dir.entryList({QStringLiteral("*.mp3")}, QDir::Files)) {
            out.insert(dir.filePath(name), test::readFile(dir.filePath(name)));
        }
    }
    return out;
}

test::ProgramResult runCli(const QStringList &arguments)
{
    return test::runProgram(QStringLiteral(ZOV_CLI_PATH), arguments, kCliTimeoutMs);
}

// Where a kill landed, told by the files after the next start.
enum class Landed { BeforeAnyChange, RolledBack, AfterTheLastChange };

class TagWriteKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        common = {QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                  dir.filePath(QStringLiteral("config"))};
        for (int d = 0; d < 4; ++d) {
            dirs << music + QStringLiteral("/cd%1").arg(d);
        }
        makeCollection(music);
        before = contentsOf(music);
        ASSERT_EQ(before.size(), kFiles);
    }

    QStringList writeArgs(bool grow) const
    {
        return common +
               QStringList{QStringLiteral("tag"), QStringLiteral("write"),
                           QStringLiteral("--title"),
                           grow ? QStringLiteral("A title longer than thirty characters")
                                : QStringLiteral("Short")} +
               dirs;
    }

    // A whole run of each command: what every file holds afterwards, and how long it takes.
    void learnWholeRuns()
    {
        for (const bool grow : {true, false}) {
            QElapsedTimer timer;
            timer.start();
            ASSERT_EQ(runCli(writeArgs(grow)), 0);
            runMs[grow] = std::max<qint64>(timer.elapsed(), 5);
            after[grow] = contentsOf(music);
            restore();
        }
        qsizetype grown = 0;
        qsizetype shrunk = 0;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            grown += after[true][it.key()].size() > it.value().size() ? 1 : 0;
            shrunk += after[false][it.key()].size() < it.value().size() ? 1 : 0;
        }
        ASSERT_GT(grown, 300);
        ASSERT_GT(shrunk, 300);
    }

    void restore()
    {
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            test::writeFile(it.key(), it.value());
        }
    }

    // Every file holds its old bytes or its new ones, all files alike; which of the two.
    std::optional<Landed> landed(bool grow, std::string *why) const
    {
        const Contents now = contentsOf(music);
        qsizetype old = 0;
        qsizetype fresh = 0;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QByteArray bytes = now.value(it.key());
            if (bytes == it.value()) {
                ++old;
            } else if (bytes == after[grow].value(it.key())) {
                ++fresh;
            } else {
                *why += "neither its old nor its new bytes: " + it.key().toStdString() + "\n";
            }
        }
        if (!why->empty()) {
            return std::nullopt;
        }
        if (old > 0 && fresh > 0) {
            *why = std::to_string(old) + " files old, " + std::to_string(fresh) + " new";
            return std::nullopt;
        }
        return fresh > 0 ? Landed::AfterTheLastChange : Landed::BeforeAnyChange;
    }

    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("music"));
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString journal = work + QStringLiteral("/tagundo.zov");
    QStringList common, dirs;
    Contents before;
    Contents after[2];
    qint64 runMs[2] = {0, 0};
};

// Every other kill comes at a random moment of a whole run's time; the others a random few
// hundred microseconds after the journal appeared, amid the writes.
TEST_F(TagWriteKillTest, EveryFileEndsInItsWholeOldOrWholeNewTail)
{
    learnWholeRuns();
    if (HasFatalFailure()) {
        return;
    }
    const std::optional<test::KillRounds> plan =
        test::killRoundsFromEnvironment("tag write kill test", kDefaultRounds);
    ASSERT_TRUE(plan) << "ZOV_KILL_SEED and ZOV_KILL_ROUNDS take numbers";
    const quint32 seed = plan->seed;
    const int rounds = plan->rounds;
    QRandomGenerator random(seed);
    QMap<Landed, int> landings;
    for (int round = 0; round < rounds; ++round) {
        const bool grow = round % 4 < 2;
        const bool byTime = round % 2 == 0;
        const int at = byTime ? random.bounded(int(runMs[grow])) : random.bounded(1000);
        SCOPED_TRACE(testing::Message()
                     << "ZOV_KILL_SEED=" << seed << ", round " << round << ", "
                     << (grow ? "growing" : "shrinking") << ", killed " << at
                     << (byTime ? " ms into the run" : " us after the journal appeared"));
        QProcess p;
        test::startToKill(p, QStringLiteral(ZOV_CLI_PATH), writeArgs(grow));
        ASSERT_TRUE(p.waitForStarted());
        if (byTime) {
            QThread::msleep(static_cast<unsigned long>(at));
        } else {
            const QDeadlineTimer deadline(kCliTimeoutMs);
            while (!QFileInfo::exists(journal) && !deadline.hasExpired() && !p.waitForFinished(0)) {
            }
            QThread::usleep(static_cast<unsigned long>(at));
        }
        const bool journalLeft = QFileInfo::exists(journal);
        test::killNow(p);
        // The next start of any command puts back what the kill left.
        ASSERT_EQ(runCli(common + QStringList{QStringLiteral("genres")}), 0);
        EXPECT_FALSE(QFileInfo::exists(journal));
        std::string why;
        const std::optional<Landed> where = landed(grow, &why);
        ASSERT_TRUE(where) << why;
        ++landings[*where == Landed::BeforeAnyChange && journalLeft ? Landed::RolledBack : *where];
        restore();
    }
    std::cout << "tag write kill test: " << landings[Landed::BeforeAnyChange]
              << " kills before any change, " << landings[Landed::RolledBack]
              << " with the journal written (rolled back), " << landings[Landed::AfterTheLastChange]
              << " after the last change" << std::endl;
    EXPECT_GT(landings[Landed::RolledBack], 0) << "ZOV_KILL_SEED=" << seed;
}

} // namespace
} // namespace zov
