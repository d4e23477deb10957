// One journaled batch at a time holds a work directory: a second zov-cli batch on the same
// WorkDir stops with a message and changes nothing, or with --wait waits for the first.
#include "cli/clitest.h"
#include "platform/filelock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::taggedSong;

class CliBatchLock : public test::CliTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(music() + "/sub"));
        put("sub/one_x.mp3", taggedSong("One"));
        put("two_x.mp3", taggedSong("Two"));
        put("notes_x.txt", "notes");
    }
    QString work() const { return dir.filePath("work"); }
    QString lockFile() const { return work() + "/batch.lock"; }
    // The journals of the earlier batches, byte for byte (a preview keeps a list of its own).
    test::Snapshot journals() const
    {
        test::Snapshot journal = test::snapshot(work());
        journal.removeIf([](const auto &file) { return !file.key().contains("undo"); });
        return journal;
    }
};

// While another process holds the work directory, every journaled batch says so, exits 1 and
// changes neither a file nor a journal; previews and plans go on.
TEST_F(CliBatchLock, ASecondBatchStopsAndChangesNothing)
{
    // Journals of earlier batches, both of the rename journal and of the cleanup's.
    ASSERT_EQ(
        zov({"cleanup", "--all-files", "--script", "_x:", "--apply", music() + "/notes_x.txt"})
            .exitCode,
        0);
    ASSERT_EQ(zov({"rename", "--apply", music()}).exitCode, 0);
    const test::Snapshot before = test::snapshot(music());
    const QSet<QString> directories = test::directoriesBelow(music());
    const test::Snapshot journal = journals();
    ASSERT_EQ(journal.size(), 6) << "both journals of three files each";

    const FileLock other(lockFile(), FileLock::Wait::No);
    ASSERT_TRUE(other.locked());
    const QList<QStringList> batches = {
        {"rename", "--apply", "--recursive", music()},
        {"rename", "--create", "--apply", music()},
        {"structure", "create", "--apply", music()},
        {"structure", "break", "--all", "--apply", music()},
        {"--yes", "structure", "reorganize", "--apply", music()},
        {"cleanup", "--all-files", "--script", "Nordlicht:", "--apply", music()},
        {"--yes", "undo"},
        {"cleanup", "--undo"},
    };
    for (const QStringList &batch : batches) {
        for (const bool json : {false, true}) {
            SCOPED_TRACE((batch.join(' ') + (json ? " (JSON)" : "")).toStdString());
            const test::ToolResult r = zov(json ? QStringList{"--json"} + batch : batch);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE((json ? r.out : r.err).contains("Another batch"))
                << r.err.toStdString() << r.out.toStdString();
            if (json) {
                EXPECT_FALSE(QJsonDocument::fromJson(r.out).isNull()) << "still a document";
            }
            EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
            EXPECT_EQ(test::differences(directories, test::directoriesBelow(music())), "");
            EXPECT_EQ(test::differences(journal, journals()), "");
        }
    }
    const QList<QStringList> looks = {
        {"rename", "--recursive", music()},
        {"structure", "reorganize", music()},
        {"cleanup", "--script", "Nordlicht:", music()},
        {"tag", "show", music()},
    };
    for (const QStringList &look : looks) {
        SCOPED_TRACE(look.join(' ').toStdString());
        const test::ToolResult r = zov(look);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("Another batch"));
    }
    EXPECT_EQ(test::differences(journal, journals()), "");
}

// Whether the process `pid` waits for a lock, as the kernel lists its locks.
bool waitsForALock(qint64 pid)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() > 5 && words[1] == "->" && words[5] == QByteArray::number(pid)) {
            return true;
        }
    }
    return false;
}

// With --wait the second batch waits, changing nothing, until the first lets WorkDir go.
TEST_F(CliBatchLock, WithWaitASecondBatchWaitsForTheFirst)
{
    if (!QFile::exists(QStringLiteral("/proc/locks"))) {
        GTEST_SKIP() << "no /proc/locks to see the wait";
    }
    const test::Snapshot before = test::snapshot(music());
    ASSERT_TRUE(QDir().mkpath(work()));
    auto other = std::make_unique<FileLock>(lockFile(), FileLock::Wait::No);
    ASSERT_TRUE(other->locked());
    QProcess p;
    p.start(QStringLiteral(ZOV_CLI_PATH),
            common() + QStringList{"--wait", "rename", "--apply", "--recursive", music()});
    ASSERT_TRUE(p.waitForStarted());
    const QDeadlineTimer deadline(30000);
    // Until the kernel lists it as waiting for a lock, or it ends.
    while (!waitsForALock(p.processId()) && !p.waitForFinished(5) && !deadline.hasExpired()) {
    }
    ASSERT_TRUE(waitsForALock(p.processId())) << p.readAllStandardError().toStdString();
    EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
    other.reset(); // the first batch ends
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(music() + "/Nordlicht - Gold - Two.mp3"));
    EXPECT_TRUE(QFile::exists(music() + "/sub/Nordlicht - Gold - One.mp3"));
}

} // namespace
} // namespace zov
