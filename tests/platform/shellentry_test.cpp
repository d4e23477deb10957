#include "platform/shellentry.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::readFile;
using test::writeFile;

QStringList lines(const QString &path)
{
    return QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString keyLine(const QString &path, const QString &key)
{
    const QStringList found = lines(path).filter(QRegularExpression(QLatin1Char('^') + key + '='));
    return found.size() == 1 ? found.first() : QString();
}

// The program path as a launcher reads it back from an Exec value: first the string escapes
// of the value, then the double quotes of the first argument.
QString programOf(const QString &execValue)
{
    QString unescaped;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        if (execValue[i] == '\\' && i + 1 < execValue.size()) {
            ++i;
        }
        unescaped += execValue[i];
    }
    if (!unescaped.startsWith('"')) {
        return {};
    }
    QString program;
    for (qsizetype i = 1; i < unescaped.size(); ++i) {
        if (unescaped[i] == '"') {
            return program.replace("%%", "%");
        }
        if (unescaped[i] == '\\' && i + 1 < unescaped.size()) {
            ++i;
        }
        program += unescaped[i];
    }
    return {}; // no closing quote
}

class ShellEntryFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString applications = dir.filePath("share/applications");
    ShellEntry entry{applications};
};

TEST_F(ShellEntryFiles, TheLastLanguageWrittenIsTheOnlyEntry)
{
    EXPECT_FALSE(entry.enabled());
    const QString english = applications + "/zov-open-directory-en.desktop";
    const QString german = applications + "/zov-open-directory-de.desktop";

    ASSERT_TRUE(entry.write(Language::English, "/opt/zov/zov"));
    EXPECT_TRUE(entry.enabled());
    EXPECT_EQ(entry.path(Language::English), english);
    EXPECT_EQ(keyLine(english, "Name"), "Name=Rename contents of directory with ZOV");
    EXPECT_FALSE(QFile::exists(german));

    ASSERT_TRUE(entry.write(Language::German, "/opt/zov/zov"));
    EXPECT_TRUE(entry.enabled());
    EXPECT_FALSE(QFile::exists(english));
    EXPECT_EQ(keyLine(german, "Name"), "Name=Verzeichnisinhalt mit ZOV bearbeiten");
    EXPECT_EQ(QDir(applications).entryList(QDir::Files),
              QStringList{"zov-open-directory-de.desktop"});

    // Written again, the file is replaced, not appended to.
    ASSERT_TRUE(entry.write(Language::German, "/usr/bin/zov"));
    EXPECT_EQ(lines(german).filter(QRegularExpression("^Exec=")),
              QStringList{R"(Exec="/usr/bin/zov" -open %f)"});
}

TEST_F(ShellEntryFiles, RemoveAllRemovesEitherLanguage)
{
    EXPECT_TRUE(entry.removeAll()); // nothing there: nothing to do
    for (const Language language : {Language::English, Language::German}) {
        ASSERT_TRUE(entry.write(language, "/opt/zov/zov"));
        EXPECT_TRUE(entry.removeAll());
        EXPECT_FALSE(entry.enabled());
        EXPECT_TRUE(QDir(applications).entryList(QDir::Files).isEmpty());
    }
    // A file of another program in the same directory stays.
    writeFile(applications + "/other.desktop", "[Desktop Entry]\n");
    ASSERT_TRUE(entry.write(Language::English, "/opt/zov/zov"));
    EXPECT_TRUE(entry.removeAll());
    EXPECT_TRUE(QFile::exists(applications + "/other.desktop"));
}

TEST_F(ShellEntryFiles, ReadsAsADesktopEntry)
{
    ASSERT_TRUE(entry.write(Language::English, "/opt/zov/zov"));
    const QString file = entry.path(Language::English);
    EXPECT_EQ(lines(file).first(), "[Desktop Entry]");

    QSettings settings(file, QSettings::IniFormat);
    ASSERT_EQ(settings.status(), QSettings::NoError);
    settings.beginGroup("Desktop Entry");
    EXPECT_EQ(settings.value("Type").toString(), "Application");
    EXPECT_EQ(settings.value("Name").toString(), "Rename contents of directory with ZOV");
    EXPECT_EQ(settings.value("NoDisplay").toString(), "true");
    EXPECT_EQ(settings.value("Terminal").toString(), "false");
    // QSettings reads its own quoting and separators into these two: checked as lines.
    EXPECT_EQ(keyLine(file, "MimeType"), "MimeType=inode/directory;");
    EXPECT_EQ(keyLine(file, "Exec"), R"(Exec="/opt/zov/zov" -open %f)");
}

TEST_F(ShellEntryFiles, WritingFailsWhereNoDirectoryCanBeMade)
{
    writeFile(dir.filePath("plain"), "a file, not a directory");
    ShellEntry blocked(dir.filePath("plain/applications"));
    EXPECT_FALSE(blocked.write(Language::English, "/opt/zov/zov"));
    EXPECT_FALSE(blocked.enabled());
}

TEST(ShellEntryExec, QuotesTheProgramPath)
{
    const struct {
        const char *program;
        const char *exec;
    } cases[] = {
        {"/opt/zov/zov", R"("/opt/zov/zov" -open %f)"},
        {R"(/opt/My "best" $apps/zov)", R"("/opt/My \\"best\\" \\$apps/zov" -open %f)"},
        {R"(/opt/a`b\c/zov)", R"("/opt/a\\`b\\\\c/zov" -open %f)"},
        {"/opt/100%/zov", R"("/opt/100%%/zov" -open %f)"},
    };
    for (const auto &c : cases) {
        const QString exec = ShellEntry::execValue(c.program);
        EXPECT_EQ(exec, c.exec) << c.program;
        EXPECT_EQ(programOf(exec), c.program) << c.program;
    }
    // A relative path becomes absolute: the entry is started from anywhere.
    EXPECT_EQ(programOf(ShellEntry::execValue("zov")), QDir::current().absoluteFilePath("zov"));
}

TEST_F(ShellEntryFiles, TheFileHoldsTheQuotedPath)
{
    const QString program = dir.filePath(R"(My "best" $apps/zov)");
    ASSERT_TRUE(entry.write(Language::English, program));
    const QString exec = keyLine(entry.path(Language::English), "Exec");
    EXPECT_EQ(exec, "Exec=" + ShellEntry::execValue(program));
    EXPECT_EQ(programOf(exec.mid(5)), program);
}

TEST(ShellEntryDirectory, FollowsXdgDataHome)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QString fallback = QDir::homePath() + "/.local/share/applications";
    const struct {
        const char *value; // nullptr: unset
        QString expected;
    } cases[] = {
        {"/data/home", "/data/home/applications"},
        {"/data/home/", "/data/home/applications"},
        {"relative/home", fallback}, // only an absolute path counts
        {"", fallback},
        {nullptr, fallback},
    };
    for (const auto &c : cases) {
        if (c.value) {
            qputenv("XDG_DATA_HOME", c.value);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(ShellEntry::defaultDirectory(), c.expected) << (c.value ? c.value : "(unset)");
    }
    if (wasSet) {
        qputenv("XDG_DATA_HOME", saved);
    } else {
        qunsetenv("XDG_DATA_HOME");
    }
}

} // namespace
} // namespace zov
