// The manual page and the bash completion of zov-cli against its --help: each is read the way
// its own reader reads it (the page's requests, bash running the completion), and every
// command and option that --help names must be there, and nothing else.
#include "support/oracles.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace zov::test {
namespace {

using Options = std::set<std::string>;       // "--name VALUE" or "--name", readable in a failure
using Commands = std::map<QString, Options>; // "" for the global options

QString cli(const QStringList &arguments)
{
    const ToolResult r = runTool(ZOV_CLI_PATH, arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out);
}

// The command's name of a help row "tag show PATH...": its lower-case words.
QString commandName(const QString &row)
{
    QStringList name;
    for (const QString &word : row.split(QLatin1Char(' '))) {
        if (!QRegularExpression(QStringLiteral("^[a-z][a-z0-9]*$")).match(word).hasMatch()) {
            break;
        }
        name << word;
    }
    return name.join(QLatin1Char(' '));
}

// The tables of --help: two spaces before an option of "Global options:" or a command of
// "Commands:", four before a command's option; the left column ends at two spaces.
Commands fromHelp(const QString &help)
{
    Commands result;
    QString section;
    QString command;
    static const QRegularExpression row(QStringLiteral("^( {2}| {4})(\\S.*?)(  |$)"));
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char(':')) && !line.startsWith(QLatin1Char(' '))) {
            section = line;
            continue;
        }
        const QRegularExpressionMatch m = row.match(line);
        if (!m.hasMatch() || section.isEmpty()) {
            continue;
        }
        const QString left = m.captured(2);
        if (section == QLatin1String("Global options:")) {
            result[QString()].insert(left.toStdString());
        } else if (section == QLatin1String("Commands:") && m.captured(1).size() == 2) {
            command = commandName(left);
            result[command];
        } else if (section == QLatin1String("Commands:")) {
            result[command].insert(left.toStdString());
        }
    }
    return result;
}

QString unroff(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
    text.remove(QStringLiteral("\\&"));
    return text.remove(QLatin1Char('"')).trimmed();
}

// The page's sections: ".SH GLOBAL OPTIONS" and the ".SS" of each command under
// ".SH COMMANDS", each with the tags of its ".TP" paragraphs.
Commands fromManPage(const QString &page)
{
    Commands result;
    QString section;
    QString command;
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QLatin1String(".SH "))) {
            section = unroff(line.mid(4));
            command.clear();
            if (section == QLatin1String("GLOBAL OPTIONS")) {
                result[QString()];
            }
        } else if (line.startsWith(QLatin1String(".SS ")) && section == QLatin1String("COMMANDS")) {
            command = commandName(unroff(line.mid(4)));
            result[command];
        } else if (line == QLatin1String(".TP") && i + 1 < lines.size() &&
                   (section == QLatin1String("GLOBAL OPTIONS") || !command.isEmpty())) {
            result[command].insert(unroff(lines[i + 1]).toStdString());
        }
    }
    return result;
}

// The words bash's completion offers for the command line `words`, the last being the word
// being completed.
Options completions(const QString &script, const QStringList &words)
{
    const QString run =
        QStringLiteral("source \"$0\"; COMP_WORDS=(zov-cli \"$@\"); COMP_CWORD=$#; _zov_cli; "
                       "printf '%s\\n' \"${COMPREPLY[@]}\"");
    const ToolResult r = runTool(QStringLiteral("bash"), QStringList{"-c", run, script} + words);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    Options offered;
    for (const QString &w : QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        offered.insert(w.toStdString());
    }
    return offered;
}

// The long options' names, and with `also` the names of another set.
Options names(const Options &options, const Options &also = {})
{
    Options result = also;
    for (const std::string &o : options) {
        const std::string name = o.substr(0, o.find(' '));
        if (name.rfind("--", 0) == 0) {
            result.insert(name);
        }
    }
    return result;
}

class CliDocsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        help = fromHelp(cli({"--help"}));
        ASSERT_GT(help.size(), 5U) << "the help's tables were not found";
        ASSERT_TRUE(help.count(QString()) == 1 &&
                    help.at(QString()).count("--config-dir DIR") == 1);
    }
    Commands help;
};

TEST_F(CliDocsTest, ManPageNamesEveryCommandAndOptionOfTheHelp)
{
    const Commands page = fromManPage(cli({"--help-man"}));
    for (const auto &[command, options] : help) {
        ASSERT_EQ(page.count(command), 1U) << "not in the page: " << command.toStdString();
        EXPECT_EQ(page.at(command), options) << "options of '" << command.toStdString() << "'";
    }
    for (const auto &[command, options] : page) {
        EXPECT_EQ(help.count(command), 1U) << "only in the page: " << command.toStdString();
    }
}

TEST_F(CliDocsTest, ManPageIsFormattedWithoutWarnings)
{
    ZOV_REQUIRE_TOOL("groff");
    const ToolResult r =
        runTool("groff", {"-man", "-Tutf8", "-ww", "-z"}, cli({"--help-man"}).toUtf8());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err.toStdString(), "");
}

TEST_F(CliDocsTest, CompletionOffersTheCommandsAndOptionsOfTheHelp)
{
    ZOV_REQUIRE_TOOL("bash");
    QTemporaryDir dir;
    const QString script = dir.filePath("zov-cli.bash");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cli({"--help-completion"}).toUtf8());
    file.close();

    const Options globals = names(help.at(QString()));
    Options firstWords;
    for (const auto &[command, options] : help) {
        if (command.isEmpty()) {
            continue;
        }
        firstWords.insert(command.section(QLatin1Char(' '), 0, 0).toStdString());
        QStringList words = command.split(QLatin1Char(' '));
        // The word after the first, from the first: "tag" offers "show", "write", "strip".
        if (words.size() > 1) {
            EXPECT_EQ(completions(script, {words[0], ""}).count(words[1].toStdString()), 1U)
                << command.toStdString();
        }
        // A global option with its value before the command is passed over.
        const QStringList line =
            QStringList{"--config-dir", dir.path()} + words + QStringList{"--"};
        EXPECT_EQ(completions(script, line), names(options, globals)) << command.toStdString();
    }
    EXPECT_EQ(completions(script, {""}), firstWords);
    EXPECT_EQ(completions(script, {"--lang", ""}), (Options{"en", "de"}));
}

} // namespace
} // namespace zov::test
