// A preview, a plan and a read change nothing on disk, not even a file's attributes: a
// read-only file stays read-only through every command that neither writes nor moves it, and
// the run that moves it still does.
#include "cli/clitest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zov {
namespace {

using test::taggedSong;

unsigned modeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return 0;
    }
    return st.st_mode & 07777;
}

class CliDryRun : public test::CliTest {
protected:
    void SetUp() override
    {
        // A tree that every command has work in: tagged songs in a subdirectory and in the
        // directory itself, names with underscores for the cleanup.
        ASSERT_TRUE(QDir().mkpath(music() + "/Gold"));
        files = {put("Gold/sommer_song.mp3", taggedSong("Sommer")),
                 put("Gold/winter_song.mp3", taggedSong("Winter")),
                 put("herbst_song.mp3", taggedSong("Herbst", 3, "Nordlicht", "Silber"))};
        makeReadOnly();
    }
    void makeReadOnly() const
    {
        for (const QString &f : std::as_const(files)) {
            ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0444), 0);
        }
    }
    void TearDown() override
    {
        for (const QString &f : std::as_const(files)) {
            ::chmod(QFile::encodeName(f).constData(), 0644);
        }
    }

    QStringList files;
};

TEST_F(CliDryRun, ReadOnlyFilesStayReadOnlyThroughPreviewsPlansAndReads)
{
    const test::Snapshot before = test::snapshot(music());
    const QString sub = music() + "/Gold";
    const struct {
        const char *what;
        QStringList arguments;
    } cases[] = {
        {"tag show of a directory", {"tag", "show", sub}},
        {"tag show of files", {"tag", "show", files[0], files[2]}},
        {"tag show as JSON", {"--json", "tag", "show", music()}},
        {"rename preview of a directory", {"rename", sub}},
        {"rename preview of a tree", {"rename", "--recursive", music()}},
        {"rename preview of files", {"rename", files[0], files[1]}},
        {"rename preview with the build", {"--json", "rename", "--create", music()}},
        {"structure create plan", {"structure", "create", music()}},
        {"structure break plan", {"structure", "break", "--all", music()}},
        {"structure reorganize plan", {"structure", "reorganize", music()}},
        {"cleanup preview", {"cleanup", "--script", "_\" \":", sub}},
        {"fromname preview", {"fromname", sub}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        makeReadOnly(); // each case on its own
        const test::ToolResult r = zov(c.arguments);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        for (const QString &f : std::as_const(files)) {
            EXPECT_EQ(modeOf(f), 0444u) << f.toStdString();
        }
        EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
    }

    // The runs that move the files move read-only files as before.
    const test::ToolResult renamed = zov({"rename", "--apply", sub});
    EXPECT_EQ(renamed.exitCode, 0) << renamed.err.toStdString();
    EXPECT_EQ(QDir(sub).entryList(QDir::Files),
              (QStringList{"Nordlicht - Gold - Sommer.mp3", "Nordlicht - Gold - Winter.mp3"}));
    const test::ToolResult cleaned = zov({"cleanup", "--script", "_\" \":", "--apply", files[2]});
    EXPECT_EQ(cleaned.exitCode, 0) << cleaned.err.toStdString();
    EXPECT_TRUE(QFile::exists(music() + "/Herbst song.mp3"));
}

} // namespace
} // namespace zov
