// zov-cli as scripts use it: the program itself, run on real files.
#include "app/zovini.h"
#include "cli/clitest.h"
#include "support/fixtures.h"
#include "support/oracles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::audioFrames;
using test::RawTag;
using test::rawTag;
using test::writeFile;

class Cli : public ::testing::Test {
protected:
    test::ToolResult cli(QStringList arguments)
    {
        arguments.prepend(dir.filePath(QStringLiteral("config")));
        arguments.prepend(QStringLiteral("--config-dir"));
        return test::runTool(QStringLiteral(ZOV_CLI_PATH), arguments);
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        return writeFile(dir.filePath(name), bytes);
    }
    QTemporaryDir dir;
};

RawTag sommer()
{
    RawTag t = test::sommerTag();
    t.year = QByteArray(4, '\0');
    t.comment = "Caf\xE9";
    t.genre = 144;
    return t;
}

TEST_F(Cli, TagShowJsonHasEveryKey)
{
    const QByteArray block = test::lyrics3Block(
        {test::lyricsField("IND", "110"), test::lyricsField("ETT", QByteArray(35, 'L'))});
    const QString path = file(QStringLiteral("a.mp3"), audioFrames() + block + rawTag(sommer()));
    const auto r =
        cli({QStringLiteral("--json"), QStringLiteral("tag"), QStringLiteral("show"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(list.size(), 1);
    const QJsonObject o = list.first().toObject();
    const QJsonObject expected{
        {QStringLiteral("path"), path},
        {QStringLiteral("tagPresent"), true},
        {QStringLiteral("title"), QStringLiteral("Sommer")},
        {QStringLiteral("artist"), QStringLiteral("Nordlicht")},
        {QStringLiteral("album"), QStringLiteral("Gold")},
        {QStringLiteral("longTitle"), QString(35, QLatin1Char('L'))},
        {QStringLiteral("longArtist"), QStringLiteral("Nordlicht")},
        {QStringLiteral("longAlbum"), QStringLiteral("Gold")},
        {QStringLiteral("year"), QString(4, QChar(0))},
        {QStringLiteral("comment"), QString::fromUtf8("Café")},
        {QStringLiteral("trackText"), QStringLiteral("07")},
        {QStringLiteral("track"), 7},
        {QStringLiteral("genre"), 144},
        {QStringLiteral("genreName"), QStringLiteral("Trash Metal")},
        {QStringLiteral("hasLyrics3"), true},
        {QStringLiteral("lyrics3Size"), block.size()},
        {QStringLiteral("keptFields"),
         QJsonObject{{QStringLiteral("IND"), QStringLiteral("IND00003110")}}},
        {QStringLiteral("hasArtistOrAlbum"), true},
        {QStringLiteral("fileSize"), 3 * 417 + block.size() + 128},
    };
    EXPECT_EQ(o, expected) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\\u0000\\u0000\\u0000\\u0000"));
}

TEST_F(Cli, TagShowOfADirectoryListsItsMp3FilesInNameOrder)
{
    file(QStringLiteral("b.MP3"), audioFrames() + rawTag(sommer()));
    file(QStringLiteral("a.mp3"), audioFrames());
    file(QStringLiteral("notes.txt"), "x");
    const auto r = cli({QStringLiteral("tag"), QStringLiteral("show"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString out = QString::fromUtf8(r.out);
    const qsizetype a =
        out.indexOf(QStringLiteral("path: ") + dir.filePath(QStringLiteral("a.mp3")));
    const qsizetype b =
        out.indexOf(QStringLiteral("path: ") + dir.filePath(QStringLiteral("b.MP3")));
    EXPECT_GE(a, 0);
    EXPECT_GT(b, a);
    EXPECT_FALSE(out.contains(QStringLiteral("notes.txt")));
    // A year of NUL bytes reads as no year (the JSON keeps the bytes).
    EXPECT_TRUE(out.contains(QStringLiteral("\nyear: \n"))) << r.out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("\\u0000")));
    EXPECT_TRUE(out.contains(QString::fromUtf8("comment: Café\n")));
}

TEST_F(Cli, ALargeDirectoryKeepsFilesAndMessagesInOrder)
{
    // Enough files to be read several at a time.
    QStringList shortOnes;
    for (int i = 0; i < 300; ++i) {
        const QString name = QStringLiteral("%1.mp3").arg(i, 4, 10, QLatin1Char('0'));
        if (i % 7 == 3) {
            shortOnes << file(name, "short");
        } else {
            RawTag t = sommer();
            t.title = QByteArray::number(i);
            file(name, audioFrames(1) + rawTag(t));
        }
    }
    const auto r = cli({QStringLiteral("tag"), QStringLiteral("show"), dir.path()});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList paths =
        QString::fromUtf8(r.out).split(QLatin1Char('\n')).filter(QStringLiteral("path: "));
    ASSERT_EQ(paths.size(), 300);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(paths[i], QStringLiteral("path: ") + dir.filePath(QStringLiteral("%1.mp3").arg(
                                                           i, 4, 10, QLatin1Char('0'))));
    }
    const QString err = QString::fromUtf8(r.err);
    qsizetype at = 0;
    for (const QString &p : shortOnes) {
        const qsizetype found = err.indexOf(p, at);
        ASSERT_GT(found, at - 1) << p.toStdString();
        at = found + p.size();
    }
    EXPECT_EQ(err.count(QStringLiteral("Following file is to short.")), shortOnes.size());
}

TEST_F(Cli, MessagesGoToStandardErrorInTheChosenLanguage)
{
    const QString path = file(QStringLiteral("short.mp3"), "tiny");
    auto r = cli({QStringLiteral("tag"), QStringLiteral("show"), path});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("Following file is to short.")) << r.err.toStdString();
    r = cli({QStringLiteral("--lang"), QStringLiteral("de"), QStringLiteral("tag"),
             QStringLiteral("show"), path});
    EXPECT_TRUE(r.err.contains("Folgende Datei ist zu kurz.")) << r.err.toStdString();

    // The language setting of registry.ini is the default.
    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    file(QStringLiteral("config/registry.ini"), "[SOFTWARE]\nZOV\\Language=german\n");
    r = cli({QStringLiteral("tag"), QStringLiteral("show"), path});
    EXPECT_TRUE(r.err.contains("Folgende Datei ist zu kurz.")) << r.err.toStdString();
}

TEST_F(Cli, ExitStatus)
{
    const QString ok = file(QStringLiteral("a.mp3"), audioFrames());
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("tag"), QStringLiteral("show"), ok}, 0},
        {{QStringLiteral("tag"), QStringLiteral("show"),
          dir.filePath(QStringLiteral("missing.mp3"))},
         1},
        {{QStringLiteral("tag"), QStringLiteral("show")}, 2},
        {{QStringLiteral("frobnicate")}, 2},
        {{}, 2},
        {{QStringLiteral("--bogus"), QStringLiteral("genres")}, 2},
        {{QStringLiteral("--lang"), QStringLiteral("fr"), QStringLiteral("genres")}, 2},
        {{QStringLiteral("--answer"), QStringLiteral("maybe"), QStringLiteral("genres")}, 2},
        {{QStringLiteral("genres"), QStringLiteral("--sorted=yes")}, 2},
        {{QStringLiteral("--help")}, 0},
        {{QStringLiteral("--version")}, 0},
    };
    for (const auto &c : cases) {
        const auto r = cli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode)
            << c.arguments.join(QLatin1Char(' ')).toStdString() << "\n"
            << r.err.toStdString();
    }
}

TEST_F(Cli, Genres)
{
    auto r = cli({QStringLiteral("--json"), QStringLiteral("genres")});
    ASSERT_EQ(r.exitCode, 0);
    const QJsonArray all = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(all.size(), 145);
    EXPECT_EQ(all[144].toObject().value(QStringLiteral("name")).toString(),
              QStringLiteral("Trash Metal"));
    EXPECT_EQ(all[144].toObject().value(QStringLiteral("index")).toInt(), 144);

    r = cli({QStringLiteral("genres"), QStringLiteral("--sorted")});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 145);
    EXPECT_EQ(lines.first(), QStringLiteral("123\tAcapella"));
}

TEST_F(Cli, ACommandWordAloneNamesItsSubcommands)
{
    for (const QStringList &args : {QStringList{"tag"}, QStringList{"tag", "/music/a.mp3"}}) {
        const auto r = cli(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("'tag' needs a subcommand")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(": show")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("unknown command")) << r.err.toStdString();
    }
    EXPECT_TRUE(cli({"frobnicate", "x"}).err.contains("unknown command 'frobnicate'"));
}

TEST_F(Cli, TheHelpKeepsOptionNamesApartFromTheirDescriptions)
{
    const auto r = cli({"--help"});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'));
    // Every option and command line: the name, two spaces at least, the description, all
    // descriptions in one column, no line over 80 characters.
    QSet<qsizetype> columns;
    int optionLines = 0;
    for (const QString &line : lines) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
        const QString trimmed = line.trimmed();
        if (!line.startsWith(QStringLiteral("  ")) || trimmed.isEmpty() ||
            line.startsWith(QStringLiteral("  \""))) {
            continue;
        }
        const qsizetype gap = line.indexOf(QStringLiteral("  "), line.indexOf(trimmed[0]));
        if (gap < 0) {
            continue; // a description going on
        }
        qsizetype column = gap;
        while (column < line.size() && line[column] == QLatin1Char(' ')) {
            ++column;
        }
        if (column < line.size() && line.left(gap).trimmed().size() + 2 <= column) {
            columns.insert(column);
            optionLines += trimmed.startsWith(QLatin1Char('-')) ? 1 : 0;
        }
    }
    EXPECT_GT(optionLines, 20);
    EXPECT_EQ(columns.size(), 1) << r.out.toStdString();
    for (const char *expected :
         {"--fixed-position N  ", "--relative-position N  ", "--brackets N  "}) {
        EXPECT_TRUE(r.out.contains(expected)) << expected;
    }
    // The preview's statuses are documented.
    for (const char *status : {"\"marked\"", "\"excluded\"", "\"marked-excluded\""}) {
        EXPECT_TRUE(r.out.contains(status)) << status;
    }
}

} // namespace
} // namespace zov

namespace zov {
namespace {

class CliRename : public Cli {
protected:
    QString work() const { return dir.filePath(QStringLiteral("work")); }
    test::ToolResult zov(QStringList arguments)
    {
        arguments.prepend(work());
        arguments.prepend(QStringLiteral("--work-dir"));
        return cli(arguments);
    }
};

QByteArray taggedFile(const QByteArray &title)
{
    RawTag t;
    t.artist = "Nordlicht";
    t.album = "Gold";
    t.title = title;
    return audioFrames(1) + rawTag(t);
}

TEST_F(CliRename, PreviewApplyAndUndoAsJson)
{
    QDir().mkpath(dir.filePath(QStringLiteral("m")));
    const QString a = file(QStringLiteral("m/a.mp3"), taggedFile("Sommer"));
    const QString b = file(QStringLiteral("m/b.mp3"), taggedFile("Sommer"));
    const QString c = file(QStringLiteral("m/c.mp3"), audioFrames(1));
    const QString m = dir.filePath(QStringLiteral("m"));

    // The document is written a row at a time, byte for byte as QJsonDocument writes it: with
    // rows and without, a row with missing fields and one without, text that needs escapes.
    QDir().mkpath(dir.filePath(QStringLiteral("empty")));
    QDir().mkpath(dir.filePath(QStringLiteral("quoted")));
    const QString quoted = file(QStringLiteral("quoted/q \"\\\u00e4.mp3"), taggedFile("Sommer"));
    for (const QStringList &args :
         {QStringList{QStringLiteral("--json"), QStringLiteral("rename"), m},
          QStringList{QStringLiteral("--json"), QStringLiteral("rename"),
                      dir.filePath(QStringLiteral("empty"))},
          QStringList{QStringLiteral("--json"), QStringLiteral("rename"), quoted}}) {
        const auto doc = zov(args);
        EXPECT_EQ(doc.out.toStdString(),
                  QJsonDocument::fromJson(doc.out).toJson(QJsonDocument::Indented).toStdString())
            << args.join(' ').toStdString();
    }
    ASSERT_TRUE(QFile::remove(quoted));

    auto r = zov({QStringLiteral("--json"), QStringLiteral("rename"), m});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_FALSE(o.value(QStringLiteral("applied")).toBool());
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("new")).toString(),
              QStringLiteral("Nordlicht - Gold - Sommer (2).mp3"));
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("info")).toString(),
              QStringLiteral("NoID3Tag"));
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("status")).toString(),
              QStringLiteral("marked"));
    EXPECT_TRUE(QFile::exists(a)); // a preview changes nothing

    r = zov({QStringLiteral("--json"), QStringLiteral("rename"), QStringLiteral("--apply"),
             QStringLiteral("--delimiter"), QStringLiteral("_"), m});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              QJsonDocument::fromJson(r.out).toJson(QJsonDocument::Indented).toStdString());
    o = QJsonDocument::fromJson(r.out).object();
    EXPECT_TRUE(o.value(QStringLiteral("applied")).toBool());
    EXPECT_EQ(o.value(QStringLiteral("notRenamed")).toInt(), 1);
    const QJsonArray renamed = o.value(QStringLiteral("renamed")).toArray();
    ASSERT_EQ(renamed.size(), 3);
    EXPECT_EQ(renamed[0].toObject().value(QStringLiteral("from")).toString(), a);
    EXPECT_EQ(renamed[0].toObject().value(QStringLiteral("to")).toString(),
              dir.filePath(QStringLiteral("m/Nordlicht_Gold_Sommer.mp3")));
    EXPECT_EQ(renamed[2].toObject().value(QStringLiteral("to")).toString(),
              dir.filePath(QStringLiteral("m/! c.mp3")));
    const QJsonArray messages = o.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toObject().value(QStringLiteral("kind")).toString(),
              QStringLiteral("warning"));

    // Undo in a new invocation is from the last session: it asks, and no answer cancels.
    r = zov({QStringLiteral("undo")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("This UNDO-information are from last session!"));
    EXPECT_FALSE(QFile::exists(a));
    r = zov({QStringLiteral("--json"), QStringLiteral("--answer"), QStringLiteral("ok"),
             QStringLiteral("undo")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o.value(QStringLiteral("restored")).toArray().size(), 3);
    for (const QString &p : {a, b, c}) {
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
    }
    EXPECT_EQ(zov({QStringLiteral("undo"), QStringLiteral("--yes")}).exitCode, 1); // nothing left
}

// With nothing to undo, undo says so and exits 1, and still gives the document a script reads,
// as cleanup --undo does.
TEST_F(CliRename, NothingToUndoStillGivesTheDocument)
{
    for (const QStringList &command : {QStringList{"undo"}, QStringList{"cleanup", "--undo"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const auto r = zov(QStringList{"--json", "--yes"} + command);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("to undo")) << r.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(o.value("restored"), QJsonValue(QJsonArray())) << r.out.toStdString();
        EXPECT_EQ(o.value("failed"), QJsonValue(QJsonArray()));
        EXPECT_TRUE(o.value("messages").isArray());
    }
}

// "cd c; zov-cli rename *" where a file is named like an option: the shell puts the name on
// the line as a word that zov-cli would take for the option. Such a word is a usage error that
// says to put "--" before the files; after "--" every word is a file, and options still go
// anywhere before it (or anywhere on a line without such files).
TEST_F(CliRename, AFileNamedLikeAnOptionIsNeverTakenForIt)
{
    const QString c = dir.filePath("c");
    QDir().mkpath(c);
    for (const char *name : {"--apply", "--json", "a.mp3"}) {
        file("c/" + QString::fromLatin1(name), taggedFile(name));
    }
    QDir().mkpath(dir.filePath("x"));
    file("x/b.mp3", taggedFile("Other"));
    QStringList star = QDir(c).entryList(QDir::Files); // what the shell makes of "*"
    star.sort();
    ASSERT_EQ(star, (QStringList{"--apply", "--json", "a.mp3"}));
    const auto zovIn = [this](const QString &cwd, const QStringList &arguments) {
        return test::runTool(
            ZOV_CLI_PATH,
            QStringList{"--config-dir", dir.filePath("config"), "--work-dir", work()} + arguments,
            {}, cwd);
    };
    const auto names = [&c] {
        QStringList n = QDir(c).entryList(QDir::Files);
        n.sort();
        return n;
    };

    const struct {
        const char *what;
        QStringList arguments;
    } refused[] = {
        {"the pattern", QStringList{"rename"} + star},
        {"an option before it", QStringList{"rename", "--recursive"} + star},
        {"no option at all", QStringList{"rename", "--loud", "a.mp3"}},
    };
    file("c/--loud", "a file, no option");
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        const test::ToolResult result = zovIn(c, r.arguments);
        EXPECT_EQ(result.exitCode, 2) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains("put -- before the files")) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    QFile::remove(c + "/--loud");
    EXPECT_EQ(names(), star) << "nothing renamed";
    EXPECT_FALSE(QFile::exists(work() + "/undo1.zov"));

    // After "--" they are files: a preview of all three, then a run of two of them.
    test::ToolResult r = zovIn(c, QStringList{"--json", "rename", "--"} + star);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(r.out).object().value("rows").toArray().size(), 3);
    EXPECT_EQ(names(), star);
    r = zovIn(c, {"rename", "--apply", "--", "--json", "a.mp3"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(names(), (QStringList{"--apply", "Nordlicht - Gold - --json.mp3",
                                    "Nordlicht - Gold - a.mp3.mp3"}));

    // Elsewhere an option after the operands is an option, as users type it.
    r = zovIn(dir.path(), {"rename", dir.filePath("x"), "--apply"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("x/Nordlicht - Gold - Other.mp3")));
}

TEST_F(CliRename, SettingsComeFromZovIniAndOptionsOverrideThemForOneRun)
{
    QDir().mkpath(dir.filePath(QStringLiteral("m")));
    const QString a = file(QStringLiteral("m/a.mp3"), taggedFile("One"));
    ASSERT_EQ(zov({QStringLiteral("genres")}).exitCode, 0); // writes the default ZOV.INI
    ZovIni ini(dir.filePath(QStringLiteral("config")));
    ASSERT_EQ(ini.readLines().size(), 51);
    ASSERT_TRUE(ini.replaceLines(
        {{8, QStringLiteral("SelectionBoxes=203")}, {28, QStringLiteral("Delimiter=+")}}));
    const QStringList before = ini.readLines();

    // The name the preview gives the file, with these options.
    const auto previewed = [&](const QStringList &options) {
        const auto r = zov(QStringList{"--json", "rename"} + options + QStringList{a});
        const QJsonArray rows = QJsonDocument::fromJson(r.out).object().value("rows").toArray();
        return rows.isEmpty() ? QString() : rows[0].toObject().value("new").toString();
    };
    EXPECT_EQ(previewed({}), "One+Nordlicht.mp3");
    EXPECT_EQ(previewed({"--delimiter", "_"}), "One_Nordlicht.mp3");
    EXPECT_EQ(ini.readLines(), before); // options are never saved
}

TEST_F(CliRename, OptionsAreCheckedAndSelectionsRenameOnlyThoseFiles)
{
    QDir().mkpath(dir.filePath(QStringLiteral("m")));
    const QString a = file(QStringLiteral("m/a.mp3"), taggedFile("One"));
    file(QStringLiteral("m/b.mp3"), taggedFile("Two"));
    const struct {
        QStringList options;
        int exitCode;
    } usage[] = {
        {{QStringLiteral("--first"), QStringLiteral("none")}, 2},
        {{QStringLiteral("--second"), QStringLiteral("genre")}, 2},
        {{QStringLiteral("--delimiter"), QStringLiteral("/")}, 2},
        {{QStringLiteral("--delimiter"), QStringLiteral("----")}, 2},
        {{QStringLiteral("--fixed-position"), QStringLiteral("5")}, 2},
        {{QStringLiteral("--fixed-position"), QStringLiteral("1"),
          QStringLiteral("--relative-position"), QStringLiteral("1")},
         2},
        {{QStringLiteral("--brackets"), QStringLiteral("x")}, 2},
        {{QStringLiteral("--keep-numbers"), QStringLiteral("--no-keep-numbers")}, 2},
        {{QStringLiteral("--create")}, 2},
    };
    for (const auto &u : usage) {
        QStringList args{QStringLiteral("rename")};
        args += u.options;
        args << a;
        EXPECT_EQ(zov(args).exitCode, u.exitCode) << u.options.join(QLatin1Char(' ')).toStdString();
    }
    const auto r =
        zov({QStringLiteral("rename"), QStringLiteral("--apply"), QStringLiteral("--first"),
             QStringLiteral("title"), QStringLiteral("--second"), QStringLiteral("none"),
             QStringLiteral("--auto"), QStringLiteral("none"), a});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\n1 renamed, 0 marked")) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("m/One.mp3"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("m/b.mp3"))));
}

// The rows' statuses of a JSON preview.
// The status of each row and what its tag lacks: the keys a script reads.
QStringList statusesOf(const QByteArray &json)
{
    QStringList statuses;
    const QJsonArray rows = QJsonDocument::fromJson(json).object().value("rows").toArray();
    for (const QJsonValue &row : rows) {
        const QJsonObject r = row.toObject();
        QStringList missing;
        for (const QJsonValue &m : r.value("missing").toArray()) {
            missing << m.toString();
        }
        statuses << r.value("status").toString() + "/" + missing.join(",");
    }
    return statuses;
}

TEST_F(CliRename, PreviewStatusesAreTheSameInEveryLanguage)
{
    QDir().mkpath(dir.filePath("m"));
    file("m/a.mp3", taggedFile("Sommer"));
    file("m/b.mp3", audioFrames(1));
    const QString m = dir.filePath("m");
    const auto en = zov({"--lang", "en", "--json", "rename", m});
    const auto de = zov({"--lang", "de", "--json", "rename", m});
    ASSERT_EQ(en.exitCode, 0) << en.err.toStdString();
    ASSERT_EQ(de.exitCode, 0) << de.err.toStdString();
    EXPECT_EQ(statusesOf(en.out), (QStringList{"/", "marked/tag"}));
    EXPECT_EQ(statusesOf(de.out), statusesOf(en.out));
}

TEST_F(CliRename, ADirectoryThatCannotBeReadFails)
{
    // Root reads every directory: as root, zov-cli runs as another user, whose permission
    // bits hold.
    if (::geteuid() == 0) {
        ZOV_REQUIRE_TOOL("setpriv");
    }
    QDir().mkpath(dir.filePath("locked"));
    file("locked/a.mp3", taggedFile("Sommer"));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked"), QFileDevice::ExeOwner));
    const QStringList args{"--config-dir", dir.filePath("config"), "--work-dir", work()};
    for (const QStringList &command : {QStringList{"rename", dir.filePath("locked")},
                                       QStringList{"rename", "--apply", dir.filePath("locked")},
                                       QStringList{"tag", "show", dir.filePath("locked")}}) {
        const auto r = ::geteuid() == 0
                           ? test::runZovAsAnotherUser(dir.path(), {}, args + command)
                           : test::runTool(ZOV_CLI_PATH, args + command);
        EXPECT_EQ(r.exitCode, 1) << command.join(' ').toStdString() << r.out.toStdString();
        EXPECT_TRUE(r.err.contains("cannot read the directory " + dir.filePath("locked").toUtf8()))
            << r.err.toStdString();
        EXPECT_FALSE(r.out.contains("renamed")) << r.out.toStdString();
    }
    QFile::setPermissions(dir.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(QFile::exists(dir.filePath("locked/a.mp3")));
    // A missing directory, and a file taken for one, fail the same way.
    for (const QString &path : {dir.filePath("missing"), dir.filePath("locked/a.mp3/")}) {
        const auto r = zov({"rename", path});
        EXPECT_EQ(r.exitCode, 1) << path.toStdString();
        EXPECT_TRUE(r.err.contains(path.toUtf8())) << r.err.toStdString();
    }
}

TEST_F(CliRename, APreviewReportsNoRenameFailure)
{
    QDir().mkpath(dir.filePath("m"));
    file("m/a.mp3", taggedFile("Sommer"));
    const QString broken = file("m/two\nlines.mp3", taggedFile("Winter"));
    const QString m = dir.filePath("m");

    auto r = zov({"--json", "rename", m});
    EXPECT_FALSE(r.err.contains("could not rename")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(broken.toUtf8())) << r.err.toStdString(); // named, though
    QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_TRUE(o.value("failed").toArray().isEmpty());
    EXPECT_EQ(o.value("skipped").toArray(), QJsonArray{broken});
    r = zov({"rename", m});
    EXPECT_FALSE(r.err.contains("could not rename")) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(broken));

    // The run itself does fail on it.
    r = zov({"--json", "rename", "--apply", m});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("could not rename")) << r.err.toStdString();
    o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o.value("failed").toArray(), QJsonArray{broken});
    EXPECT_TRUE(o.value("skipped").toArray().isEmpty());
    EXPECT_TRUE(QFile::exists(broken));
}

TEST_F(CliRename, TheSummaryCountsMarkedFilesOnce)
{
    QDir().mkpath(dir.filePath("m"));
    file("m/a.mp3", taggedFile("One"));
    file("m/b.mp3", taggedFile("Two"));
    file("m/c.mp3", taggedFile("Three"));
    file("m/x.mp3", audioFrames(1));
    file("m/y.mp3", audioFrames(1));
    file("m/! z.mp3", audioFrames(1)); // marked already: keeps its name
    const auto r = zov({"rename", "--apply", dir.filePath("m")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << r.out.toStdString(); // five moves and the summary
    EXPECT_TRUE(lines.last().startsWith("3 renamed, 3 marked")) << lines.last().toStdString();
}

TEST_F(CliRename, ANameFromATagNeverBecomesAHiddenFile)
{
    QDir().mkpath(dir.filePath("m"));
    const QString a = file("m/a.mp3", taggedFile("...And You"));
    const auto r =
        zov({"rename", "--apply", "--first", "title", "--second", "none", "--auto", "none", a});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath("m")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"_..And You.mp3"});
}

} // namespace
} // namespace zov
