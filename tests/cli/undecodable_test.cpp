#include "cli/clitest.h"

#include <QFile>
#include <QJsonArray>

#include <fcntl.h>
#include <unistd.h>

namespace zov::test {
namespace {

// A directory holding a name in code page 1252 beside a UTF-8 one: no command passes over the
// file it cannot reach. Each names it with its bytes escaped and exits 1, in a dry run as in a
// run; nothing else about the other file changes.
class UndecodableNames : public CliTest {
protected:
    void SetUp() override
    {
        QDir().mkpath(music());
        put("ok.mp3", taggedSong("Sommer", 1));
        raw = QFile::encodeName(music()) + "/caf\xe9.mp3";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "0123456789", 10), 10);
        ::close(fd);
    }
    // QTemporaryDir cannot remove what no QString names.
    void TearDown() override { ::unlink(raw.constData()); }
    bool stillThere() const { return ::access(raw.constData(), F_OK) == 0; }

    QByteArray raw;
};

TEST_F(UndecodableNames, EveryCommandOnTheDirectoryNamesTheFileAndExits1)
{
    const QByteArray named = QFile::encodeName(music()) + "/caf\\xE9.mp3 is left out";
    const QStringList commands[] = {
        {"tag", "show"},       {"tag", "write", "--artist", "X"},
        {"tag", "strip"},      {"rename"},
        {"rename", "--apply"}, {"structure", "create"},
        {"structure", "create", "--apply"}, {"structure", "reorganize"},
        {"fromname"},          {"cleanup"},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const ToolResult r = zov(command + QStringList{music()});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(named)) << r.err.toStdString();
        EXPECT_TRUE(stillThere());
    }
    // tag show still shows the other file.
    EXPECT_TRUE(zov({"tag", "show", music()}).out.contains("ok.mp3"));
}

TEST_F(UndecodableNames, TheJsonDocumentNamesItInItsMessages)
{
    const QString named = music() + "/caf\\xE9.mp3 is left out";
    for (const QStringList &command : {QStringList{"rename"}, QStringList{"structure", "create"},
                                       QStringList{"cleanup"}, QStringList{"fromname"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const QJsonObject doc = json(command + QStringList{music()}, 1);
        const QJsonArray messages = doc.value("messages").toArray();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].toObject().value("text").toString().startsWith(named))
            << messages[0].toObject().value("text").toString().toStdString();
    }
}

TEST_F(UndecodableNames, AnArgumentThatIsNotUtf8IsNamedAndTheOthersStillShown)
{
    // QProcess would encode the name as UTF-8 text; the shell hands on the bytes.
    const QString line = QStringLiteral("cd \"$1\" && exec \"$0\" --config-dir \"$2\" --work-dir "
                                        "\"$3\" tag show \"$(printf 'caf\\351.mp3')\" ok.mp3");
    const ToolResult r = runTool("sh", {"-c", line, ZOV_CLI_PATH, music(), dir.filePath("config"),
                                        dir.filePath("work")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("caf\\xE9.mp3 is left out: its name is not UTF-8"))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("no such file")) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("ok.mp3"));
}

} // namespace
} // namespace zov::test
