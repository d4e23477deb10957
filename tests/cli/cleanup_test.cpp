// zov-cli cleanup as scripts use it: the preview's rows in the file list's order, --apply with
// its document, usage errors, refusals in the messages, and --undo from a new process.
// Names such as "10c.mp" change with any rules that keep the sample as it is: the sample drops
// four characters, the extension comes from the last ".".
#include "cleanup/cleanupengine.h"
#include "cli/clitest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

class CliCleanup : public test::CliTest {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(music())); }
    QJsonObject json(const QStringList &arguments, int exitCode = 0) const
    {
        return CliTest::json(QStringList{"cleanup"} + arguments, exitCode);
    }
    QString put(const QString &name) const { return CliTest::put(name, name.toUtf8()); }
    static QStringList values(const QJsonArray &a, const char *key)
    {
        QStringList out;
        for (const QJsonValue &v : a) {
            out << v.toObject().value(QLatin1String(key)).toString();
        }
        return out;
    }
};

TEST_F(CliCleanup, APreviewListsTheFilesInNameOrderAndChangesNothing)
{
    for (const char *n : {"20b.mp", "10a.mp", "10b.mp", "song.mp3"}) {
        put(n);
    }
    QDir().mkpath(music() + "/sub");
    const test::Snapshot before = test::snapshot(music());
    const QJsonObject doc = json({"--no-capitalize", "--all-files", music()});
    EXPECT_EQ(doc.value("applied"), QJsonValue(false));
    EXPECT_EQ(doc.value("script"), QJsonValue(QString()));
    const QJsonArray rows = doc.value("rows").toArray();
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(values(rows, "path").mid(0, 3),
              (QStringList{music() + "/10a.mp", music() + "/10b.mp", music() + "/20b.mp"}));
    EXPECT_EQ(values(rows, "sample").mid(0, 3), (QStringList{"10", "10", "20"}));
    EXPECT_EQ(values(rows, "new").mid(0, 3), (QStringList{"10.mp", "10.mp", "20.mp"}));
    EXPECT_TRUE(doc.value("renamed").toArray().isEmpty());
    EXPECT_TRUE(doc.value("failed").toArray().isEmpty());
    EXPECT_TRUE(doc.value("messages").isArray());
    EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
    // Without --all-files the files that are not MP3 files are left out, and nothing asks.
    const QJsonObject mp3Only = json({"--no-capitalize", music()});
    for (const QString &path : values(mp3Only.value("rows").toArray(), "path")) {
        EXPECT_TRUE(path.endsWith(".mp3")) << path.toStdString();
    }
    EXPECT_TRUE(mp3Only.value("messages").toArray().isEmpty());
}

TEST_F(CliCleanup, ApplyRenamesAndUndoInANewProcessRestoresEveryName)
{
    for (const char *n : {"10a.mp", "10b.mp", "30x.mp", "keep.mp3"}) {
        put(n);
    }
    const test::Snapshot before = test::snapshot(music());
    const QJsonObject doc = json({"--apply", "--no-capitalize", "--all-files", music()});
    EXPECT_EQ(doc.value("applied"), QJsonValue(true));
    const QJsonArray renamed = doc.value("renamed").toArray();
    ASSERT_GE(renamed.size(), 3);
    EXPECT_EQ(values(renamed, "from").mid(0, 3),
              (QStringList{music() + "/10a.mp", music() + "/10b.mp", music() + "/30x.mp"}));
    EXPECT_EQ(values(renamed, "to").mid(0, 3),
              (QStringList{music() + "/10.mp", music() + "/10 (1).mp", music() + "/30.mp"}));
    EXPECT_EQ(test::readFile(music() + "/10 (1).mp"), "10b.mp");

    const auto undo = zov({"--json", "cleanup", "--undo"});
    ASSERT_EQ(undo.exitCode, 0) << undo.err.toStdString();
    const QJsonObject u = QJsonDocument::fromJson(undo.out).object();
    EXPECT_EQ(u.value("restored").toArray().size(), renamed.size());
    EXPECT_TRUE(u.value("failed").toArray().isEmpty());
    EXPECT_TRUE(u.value("messages").isArray());
    EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
    // Nothing left to undo: said on standard error, exit 1.
    const auto again = zov({"cleanup", "--undo"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_FALSE(again.err.isEmpty());
}

TEST_F(CliCleanup, UsageErrorsExitWithTwo)
{
    put("10a.mp");
    const QStringList bad[] = {
        {"--from-position", "0", music()},
        {"--from-position", "1000", music()},
        {"--after-words", "100", music()},
        {"--before-words", "x", music()},
        {"--capitalize", "--no-capitalize", music()},
        {},
        {"--undo", "--apply"},
        {"--undo", music()},
        {music(), music() + "/10a.mp"},
    };
    for (const QStringList &args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(zov(QStringList{"cleanup"} + args).exitCode, 2);
    }
    for (const QStringList &args :
         {QStringList{"--from-position", "999", "--after-words", "1", "--before-words", "99"}}) {
        EXPECT_EQ(zov(QStringList{"cleanup"} + args + QStringList{music()}).exitCode, 0);
    }
}

// A file that is not there is named and makes the exit status 1; the others are renamed.
TEST_F(CliCleanup, AMissingFileIsNamedAndTheOthersAreRenamed)
{
    const QString there = put("50a.mp");
    const QJsonObject doc =
        json({"--apply", "--no-capitalize", "--all-files", music() + "/gone.mp3", there}, 1);
    EXPECT_EQ(values(doc.value("failed").toArray(), "path"), QStringList{music() + "/gone.mp3"});
    EXPECT_EQ(values(doc.value("renamed").toArray(), "to"), QStringList{music() + "/50.mp"});
}

// An empty sample leaves nothing with any rules: each rule is refused in turn, the messages
// say so, and the script of the document is the shortened one.
TEST_F(CliCleanup, RefusalsShortenTheScriptAndAreInTheMessages)
{
    put("x.mp");
    put("61a.mp");
    const QJsonObject doc = json({"--apply", "--all-files", "--script", "a:b:", music()});
    EXPECT_EQ(doc.value("script"), QJsonValue(QString()));
    const QJsonArray messages = doc.value("messages").toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject().value("kind"), QJsonValue("error"));
    EXPECT_TRUE(QFile::exists(music() + "/x.mp"));
    const CleanNameResult c = cleanNameRefusing("61", ".mp", QString(), CleanupOptions{});
    EXPECT_TRUE(QFile::exists(music() + "/" + c.name + ".mp"));
}

} // namespace
} // namespace zov
