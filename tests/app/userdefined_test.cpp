#include "app/userdefined.h"
#include "app/zovini.h"
#include "platform/fileops.h"
#include "support/fixtures.h"
#include "support/recordingprogram.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

// Texts in the failures as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zov {
namespace {

using test::RecordingProgram;
using test::ScriptedAnswerer;

QStringList defaults()
{
    return ZovIni::defaultLines(Language::English, kNominalScreen);
}

// Lines 1 to 30 of the default file: the positional lines, the empty line, the header.
QStringList head()
{
    return defaults().mid(0, 30);
}

// From "[directory structure]" to "[END]".
QStringList tail()
{
    return defaults().mid(33);
}

UserDefinedSlots chosen()
{
    UserDefinedSlots s;
    s.directories = {"/m/a", "", "/m/c", "", "", ""};
    s.programs = {"Ed=/bin/ed", "", "Sh=/bin/sh --login", "", "", ""};
    return s;
}

// What the two lists of chosen() are written as.
QStringList chosenDirectoryLines()
{
    return {"F1=/m/a", "F3=/m/c"};
}
QStringList chosenProgramLines()
{
    return {"", "[external programs]", "Ed=/bin/ed", "Sh=/bin/sh --login", ""};
}

class UserDefinedTest : public ::testing::Test {
protected:
    void write(const QStringList &lines) { ASSERT_TRUE(ini.writeLines(lines)); }

    QTemporaryDir dir;
    ZovIni ini{dir.path()};
};

// "&OK" replaces the two lists and keeps every other line of the file, whatever shape the file
// has; the next opening and the loader read the slots back in order.
TEST_F(UserDefinedTest, TheWriteKeepsEveryOtherLineAndReadsBack)
{
    const QStringList sections = chosenDirectoryLines() + chosenProgramLines();
    struct Case {
        const char *name;
        QStringList old;
        QStringList expected;
        // A line beyond the sixth moves up into a slot that was emptied.
        QString thirdDirectory = {};
        QString thirdProgram = {};
    };
    const Case cases[] = {
        {"the default file", defaults(), head() + sections + tail()},
        {"old entries and blank lines in the lists replaced",
         head() + QStringList{"F1=/old1", "", "F5=/old5", "", "[external programs]", "Old=/x", ""} +
             tail(),
         head() + sections + tail()},
        {"a seventh directory and a seventh program stay in their lists",
         head() +
             QStringList{"F1=/d1", "F2=/d2", "F3=/d3", "F4=/d4", "F5=/d5", "F6=/d6", "F7=/d7", "",
                         "[external programs]", "P1=/p1", "P2=/p2", "P3=/p3", "P4=/p4", "P5=/p5",
                         "P6=/p6", "P7=/p7", ""} +
             tail(),
         head() + chosenDirectoryLines() + QStringList{"F7=/d7"} + chosenProgramLines().mid(0, 4) +
             QStringList{"P7=/p7", ""} + tail(),
         "/d7", "P7=/p7"},
        {"a file cut short at line 20 gets the default lines it misses", defaults().mid(0, 20),
         defaults().mid(0, 28) + QStringList{"", "[userdefined directories]"} + sections},
        {"without a structure section the exclusions and [END] stay",
         head() + QStringList{"", "[external programs]", "", "[exclude album-names]", "Best Of",
                              "[END]"},
         head() + sections + QStringList{"[exclude album-names]", "Best Of", "[END]"}},
        {"a line before the header, where line 30 would be, stays",
         defaults().mid(0, 29) + QStringList{"stray"} + defaults().mid(29),
         defaults().mid(0, 29) + QStringList{"stray", "[userdefined directories]"} + sections +
             tail()},
        {"lines after [END] stay", defaults() + QStringList{"after the end"},
         head() + sections + tail() + QStringList{"after the end"}},
        {"a file without the programs header gets it", head() + QStringList{"F1=/x", ""} + tail(),
         head() + sections + tail()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write(c.old);
        QString error;
        ASSERT_TRUE(writeUserDefined(ini, chosen(), &error)) << error.toStdString();
        EXPECT_EQ(ini.readLines(), c.expected);

        UserDefinedSlots read;
        ASSERT_TRUE(readUserDefined(ini, &read));
        const std::array<QString, 6> directories = {"/m/a", "/m/c", c.thirdDirectory, "", "", ""};
        const std::array<QString, 6> programs = {
            "Ed=/bin/ed", "Sh=/bin/sh --login", c.thirdProgram, "", "", ""};
        EXPECT_EQ(read.directories, directories);
        EXPECT_EQ(read.programs, programs);
        // The loader reads the same slots, and the structure settings as they were.
        const IniValues loaded = ZovIni::fromLines(ini.readLines(), Language::English, {});
        EXPECT_EQ(loaded.userDirectories, directories);
        EXPECT_EQ(loaded.programCaptions[1], "Sh");
        EXPECT_EQ(loaded.programPaths[1], "/bin/sh --login");
        EXPECT_EQ(loaded.structure[1], "Various");
    }
}

TEST_F(UserDefinedTest, NoFileReadsAsEmptySlotsAndIsWrittenWhole)
{
    UserDefinedSlots read = chosen();
    ASSERT_TRUE(readUserDefined(ini, &read));
    EXPECT_EQ(read.directories, (std::array<QString, 6>{}));
    ASSERT_TRUE(writeUserDefined(ini, chosen()));
    EXPECT_EQ(ini.readLines(),
              (defaults().mid(0, 28) + QStringList{"", "[userdefined directories]"} +
               chosenDirectoryLines() + chosenProgramLines()));
}

TEST_F(UserDefinedTest, TheExistenceTestDropsAVanishedEntryFromBothListsOnly)
{
    const QString here = dir.path();
    const QString gone = dir.filePath("gone");
    const QStringList before =
        head() + QStringList{"F1=" + here,   "F2=" + gone,   "", "[external programs]",
                             "Gone=" + gone, "Here=" + here, ""} +
        tail().mid(0, 17) + QStringList{gone, "[END]"}; // an excluded album reading the same
    write(before);
    ScriptedAnswerer quiet;
    EXPECT_TRUE(test_userdefined(ini, here, quiet));
    EXPECT_EQ(ini.readLines(), before) << "an existing entry changes nothing";

    EXPECT_FALSE(test_userdefined(ini, gone, quiet));
    QStringList after = before;
    after.removeAll("F2=" + gone);
    after.removeAll("Gone=" + gone);
    EXPECT_EQ(ini.readLines(), after);
    const IniValues loaded = ZovIni::fromLines(ini.readLines(), Language::English, {});
    EXPECT_EQ(loaded.userDirectories[0], here);
    EXPECT_EQ(loaded.userDirectories[1], "");
    EXPECT_EQ(loaded.programCaptions[0], "Here");
    EXPECT_EQ(loaded.excludedAlbums, QStringList{gone});

    // A program stored with its arguments is dropped by its stored text.
    write(head() +
          QStringList{"", "[external programs]", "Gone=" + gone, "Tool=" + gone + " --fast", ""} +
          tail());
    EXPECT_FALSE(test_userdefined(ini, gone, quiet, gone + " --fast"));
    EXPECT_FALSE(ini.readLines().contains("Tool=" + gone + " --fast"));
    EXPECT_TRUE(ini.readLines().contains("Gone=" + gone)) << "only the stored text is matched";
}

TEST_F(UserDefinedTest, AFailedRewriteOfTheExistenceTestIsTold)
{
    const QStringList before =
        head() + QStringList{"F1=/gone/dir", ""} + chosenProgramLines() + tail();
    write(before);
    ScriptedAnswerer answers;
    answers.expect(BoxKind::Error, "could not be saved in ZOV.INI");
    {
        const ScopedFaultInjector full(
            [](const FileCall &call) { return call.step == FileStep::Write ? ENOSPC : 0; });
        EXPECT_FALSE(test_userdefined(ini, "/gone/dir", answers));
    }
    EXPECT_EQ(ini.readLines(), before);
}

TEST_F(UserDefinedTest, AProgramSlotIsAPathOrACommandLineNeverAShellLine)
{
    const QString spaced = dir.filePath("my tools");
    ASSERT_TRUE(QDir().mkpath(spaced));
    const RecordingProgram withSpace = RecordingProgram::make(spaced, "rec.sh");
    const QString sh = QStandardPaths::findExecutable("sh");
    ASSERT_FALSE(sh.isEmpty());
    struct Case {
        QString stored;
        QString program;
        QStringList arguments;
    };
    const Case cases[] = {
        {withSpace.path, withSpace.path, {}}, // a path with a space is one program
        {"\"" + withSpace.path + "\" \"a b\" c", withSpace.path, {"a b", "c"}},
        {"sh -c \"echo hi\" 'x y'", sh, {"-c", "echo hi", "'x", "y'"}}, // no single quotes
        {"/gone/tool --x; rm -rf ~", "/gone/tool", {"--x;", "rm", "-rf", "~"}},
        {"", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const ProgramCommand command = programCommand(c.stored);
        EXPECT_EQ(command.program, c.program);
        EXPECT_EQ(command.arguments, c.arguments);
    }
    EXPECT_EQ(programCommand(withSpace.path).directory(), spaced);
}

TEST_F(UserDefinedTest, AProgramStartsInItsDirectoryAndThisProcessStaysWhereItWas)
{
    const QString tools = dir.filePath("tools");
    ASSERT_TRUE(QDir().mkpath(tools));
    const RecordingProgram program = RecordingProgram::make(tools, "rec.sh");
    const QString before = QDir::currentPath();
    QString error;
    ASSERT_TRUE(startUserProgram(programCommand(program.path), &error)) << error.toStdString();
    EXPECT_EQ(QDir::currentPath(), before);
    const std::optional<QStringList> record = program.waitForRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, QStringList{QFileInfo(tools).canonicalFilePath()});
}

TEST_F(UserDefinedTest, ArgumentsAreSplitWithoutAShell)
{
    const QString tools = dir.filePath("tools");
    ASSERT_TRUE(QDir().mkpath(tools));
    const RecordingProgram program = RecordingProgram::make(tools, "rec.sh");
    const QString pwned = dir.filePath("pwned");
    const QString stored = program.path + " \"a;b\" $(touch " + pwned + ") ; touch " + pwned +
                           "2 `touch " + pwned + "3`";
    QString error;
    ASSERT_TRUE(startUserProgram(programCommand(stored), &error)) << error.toStdString();
    const std::optional<QStringList> record = program.waitForRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record,
              (QStringList{QFileInfo(tools).canonicalFilePath(), "a;b", "$(touch", pwned + ")", ";",
                           "touch", pwned + "2", "`touch", pwned + "3`"}));
    for (const QString &made : {pwned, pwned + "2", pwned + "3"}) {
        EXPECT_FALSE(QFileInfo::exists(made)) << made.toStdString();
    }
}

} // namespace
} // namespace zov
