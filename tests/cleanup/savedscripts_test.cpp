#include "cleanup/savedscripts.h"

#include "platform/fileops.h"
#include "support/killrounds.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>

namespace zov {
namespace {

using test::ScriptedAnswerer;

class SavedScriptsTest : public ::testing::Test {
protected:
    QString file() const { return dir.filePath(QStringLiteral("cleanup.zov")); }
    void put(const QByteArray &bytes) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray bytes() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList captions(const SavedScripts &s)
    {
        QStringList c;
        for (const SavedScriptItem &item : s.items()) {
            c << item.caption;
        }
        return c;
    }

    QTemporaryDir dir;
    ScriptedAnswerer ui;
};

TEST(SavedScriptItems, NamedOnTopInReverseOrderThenUnnamedInFileOrder)
{
    const QStringList lines{"First", "a:", "", "b:", "Second", "c:", "", "d:"};
    const QList<SavedScriptItem> items = savedScriptItems(lines);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].caption, "Second");
    EXPECT_EQ(items[0].script, "c:");
    EXPECT_EQ(items[1].caption, "First");
    EXPECT_EQ(items[1].script, "a:");
    EXPECT_EQ(items[2].caption, "b:"); // an unnamed entry shows its script
    EXPECT_EQ(items[3].caption, "d:");
    EXPECT_EQ(items[3].nameLine, 6);
}

TEST(SavedScriptItems, EntryWithoutScriptHasNoItemAndLendsNoName)
{
    const QList<SavedScriptItem> items = savedScriptItems({"Broken", "", "", "x:", "Dangling"});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].caption, "x:");
    EXPECT_EQ(items[0].nameLine, 2);
}

TEST(SavedScriptItems, AtMostTheEntriesSavedLast)
{
    QStringList lines;
    for (int i = 0; i < kMaxSavedScripts + 5; ++i) {
        lines << QString() << QStringLiteral("s%1:").arg(i);
    }
    const QList<SavedScriptItem> items = savedScriptItems(lines);
    ASSERT_EQ(items.size(), kMaxSavedScripts);
    EXPECT_EQ(items.first().caption, "s5:");
    EXPECT_EQ(items.last().caption, QStringLiteral("s%1:").arg(kMaxSavedScripts + 4));
}

TEST(ScriptToSave, CompleteScriptOrLastExpression)
{
    const struct {
        const char *script;
        SaveScope scope;
        const char *saved;
    } cases[] = {
        {"a:b\"c\":", SaveScope::LastExpression, "b\"c\":"},
        {"a:b\"c\"", SaveScope::LastExpression, "b\"c\":"},
        {"a:b\"c\":", SaveScope::CompleteScript, "a:b\"c\":"},
        {"abc", SaveScope::CompleteScript, "abc:"},
        {"abc:", SaveScope::LastExpression, "abc:"},
        {"a::", SaveScope::LastExpression, ":"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(scriptToSave(QString::fromUtf8(c.script), c.scope), QString::fromUtf8(c.saved))
            << c.script;
    }
}

TEST(WithSavedScript, AppendedUnlessPresent)
{
    EXPECT_EQ(withSavedScript("x:", "a:"), "x:a:");
    EXPECT_EQ(withSavedScript("x:a:y:", "a:y:"), "x:a:y:"); // present: nothing changes
    EXPECT_EQ(withSavedScript("", "a:"), "a:");
}

TEST_F(SavedScriptsTest, SaveAppendsTwoLinesAndTheNamedEntryComesOnTop)
{
    SavedScripts s(dir.path(), ui);
    ASSERT_TRUE(s.load()); // missing file: no entries
    EXPECT_TRUE(s.items().isEmpty());
    EXPECT_EQ(s.save(QString(), "a:"), SaveOutcome::Saved);
    EXPECT_EQ(s.save("Remove track", "1-3\"\":"), SaveOutcome::Saved);
    EXPECT_EQ(bytes(), QByteArray("\na:\nRemove track\n1-3\"\":\n"));
    SavedScripts again(dir.path(), ui);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(captions(again), QStringList({"Remove track", "a:"}));
}

TEST_F(SavedScriptsTest, DuplicateCaptionWritesNothing)
{
    put("\na:\nName\nb:\n");
    SavedScripts s(dir.path(), ui);
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.save("Other", "a:"), SaveOutcome::Duplicate);
    EXPECT_EQ(s.save(QString(), "Name"), SaveOutcome::Duplicate);
    EXPECT_EQ(bytes(), QByteArray("\na:\nName\nb:\n"));
    // Compared by caption only: the script of a named entry is saved again.
    EXPECT_EQ(s.save(QString(), "b:"), SaveOutcome::Saved);
}

TEST_F(SavedScriptsTest, SaveAfterANameLineWithoutScriptKeepsTheLinesPaired)
{
    put("\na:\nDangling\n");
    SavedScripts s(dir.path(), ui);
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.save("New", "b:"), SaveOutcome::Saved);
    EXPECT_EQ(bytes(), QByteArray("\na:\nDangling\n\nNew\nb:\n"));
    EXPECT_EQ(captions(s), QStringList({"New", "a:"}));
}

TEST_F(SavedScriptsTest, CrLfFileIsRead)
{
    put("Named\r\nx\"y\":\r\n\r\nz:\r\n");
    SavedScripts s(dir.path(), ui);
    ASSERT_TRUE(s.load());
    EXPECT_EQ(captions(s), QStringList({"Named", "z:"}));
    EXPECT_EQ(s.items()[0].script, "x\"y\":");
}

TEST_F(SavedScriptsTest, DeletesTheChosenEntry)
{
    const struct {
        const char *file;
        int item;
        const char *left;
    } cases[] = {
        // the second of three, the others stay in order
        {"\na:\n\nb:\n\nc:\n", 1, "\na:\n\nc:\n"},
        // a script line equal to the chosen entry's name: the chosen entry goes, not that line
        {"\nKeep:\nKeep:\nk:\n", 0, "\nKeep:\n"},
        // two entries with the same caption: the one chosen by its place goes
        {"\nx:\nA\ny:\nA\nz:\n", 1, "\nx:\nA\nz:\n"},
        // the last entry of a CR LF file; the rest is written with LF
        {"\r\na:\r\nN\r\nb:\r\n", 0, "\na:\n"},
    };
    for (const auto &c : cases) {
        put(c.file);
        SavedScripts s(dir.path(), ui);
        ASSERT_TRUE(s.load());
        EXPECT_TRUE(s.remove(c.item)) << c.file;
        EXPECT_EQ(bytes(), QByteArray(c.left)) << c.file;
    }
}

TEST_F(SavedScriptsTest, DeleteWritesNothingWhenTheFileChangedMeanwhile)
{
    put("\na:\n\nb:\n");
    SavedScripts s(dir.path(), ui);
    ASSERT_TRUE(s.load());
    put("\nb:\n\na:\n");
    ui.expect(BoxKind::Error, "changed meanwhile");
    EXPECT_FALSE(s.remove(1));
    EXPECT_EQ(bytes(), QByteArray("\nb:\n\na:\n"));
}

TEST_F(SavedScriptsTest, FailedWritesLeaveTheOldFileWholeAndAreReported)
{
    const QByteArray old("\na:\n\nb:\n\nc:\n");
    put(old);
    SavedScripts s(dir.path(), ui);
    ASSERT_TRUE(s.load());
    const ScopedFaultInjector full(
        [](const FileCall &call) { return call.step == FileStep::Write ? ENOSPC : 0; });
    ui.expect(BoxKind::Error, "cleanup.zov");
    ui.expect(BoxKind::Error, "cleanup.zov");
    EXPECT_FALSE(s.remove(1));
    EXPECT_EQ(s.save(QString(), "d:"), SaveOutcome::Failed);
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(captions(s), QStringList({"a:", "b:", "c:"}));
}

TEST_F(SavedScriptsTest, UnreadableFileIsReported)
{
    ASSERT_TRUE(QDir().mkpath(file())); // a directory where the file should be
    ui.expect(BoxKind::Error, "cleanup.zov");
    SavedScripts s(dir.path(), ui);
    EXPECT_FALSE(s.load());
    ui.expect(BoxKind::Error, "cleanup.zov");
    EXPECT_EQ(s.save(QString(), "a:"), SaveOutcome::Failed);
}

// A delete killed at any moment leaves the file as it was before or after one deletion.
TEST_F(SavedScriptsTest, KilledDeleteLeavesAWholeFile)
{
    const std::optional<test::KillRounds> plan =
        test::killRoundsFromEnvironment("KilledDeleteLeavesAWholeFile", 6);
    ASSERT_TRUE(plan);
    QRandomGenerator random(plan->seed);
    constexpr int kEntries = 60;
    QStringList scripts;
    for (int i = 0; i < kEntries; ++i) {
        scripts
            << QStringLiteral("rule number %1 with some text to make it long:").arg(i).repeated(40);
    }
    for (int round = 0; round < plan->rounds; ++round) {
        QByteArray all;
        for (const QString &script : scripts) {
            all += "\n" + script.toUtf8() + "\n";
        }
        put(all);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(ZOV_SAVEDSCRIPTS_KILLEE), {dir.path()});
        ASSERT_TRUE(p.waitForReadyRead(30000));
        QThread::usleep(random.bounded(20000));
        test::killNow(p);
        // Whole: the first entry, then the last `rest` entries, for some `rest`.
        const QStringList lines = QString::fromUtf8(bytes()).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.last(), QString()) << "round " << round;
        const int rest = int(lines.size() - 1) / 2 - 1;
        ASSERT_GE(rest, 0) << "round " << round;
        QByteArray expected = "\n" + scripts[0].toUtf8() + "\n";
        for (int i = kEntries - rest; i < kEntries; ++i) {
            expected += "\n" + scripts[i].toUtf8() + "\n";
        }
        EXPECT_EQ(bytes(), expected) << "round " << round << " seed " << plan->seed;
    }
}

} // namespace
} // namespace zov
