// zov-cli fromname as scripts use it: its options, the document of the grid's rows, and the
// store of every row with --apply, on real files.
#include "cli/clitest.h"
#include "support/scriptedanswerer.h"
#include "support/tracktexts.h"
#include "tag/genres.h"
#include "tag/tagreader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zov {
namespace {

using test::audioFrames;
using test::RawTag;
using test::rawTag;
using test::readFile;

const QByteArray kAudio = audioFrames(2);

RawTag sommer()
{
    return test::sommerTag(); // genre 17, Rock
}

class CliFromName : public test::CliTest {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(music())); }
    QJsonObject json(const QStringList &arguments, int exitCode = 0) const
    {
        return CliTest::json(QStringList{"fromname"} + arguments, exitCode);
    }
    // A mix of names, one of them tagged, and a file that is no MP3 file.
    QStringList mix() const
    {
        const QStringList paths = {
            put("01 - Nordlicht - Gold.mp3", kAudio), put("Regen_-_Wind.mp3", kAudio),
            put("A.B.C. - Song.mp3", kAudio + rawTag(sommer())), put("Plain.mp3", kAudio)};
        put("notes.txt", "not a song");
        return paths;
    }
    static TagInfo read(const QString &path)
    {
        test::ScriptedAnswerer quiet;
        return get_id3tag(path, quiet);
    }
    static QJsonObject rowOf(const QJsonObject &doc, const QString &path)
    {
        for (const QJsonValue &r : doc["rows"].toArray()) {
            if (r["path"].toString() == path) {
                return r.toObject();
            }
        }
        ADD_FAILURE() << "no row for " << path.toStdString();
        return {};
    }
};

// A tag's text as the reader gives it: without the spaces that pad its field.
QString unpadded(QString text)
{
    while (text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
    }
    return text;
}

QSet<QString> keysOf(const QJsonObject &o)
{
    const QStringList keys = o.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> pathsOf(const QJsonArray &rows)
{
    QSet<QString> out;
    for (const QJsonValue &r : rows) {
        out << (r.isObject() ? r["path"].toString() : r.toString());
    }
    return out;
}

TEST_F(CliFromName, ABadOptionIsAUsageErrorAndNothingIsWritten)
{
    mix();
    const test::Snapshot before = test::snapshot(music());
    const struct {
        QStringList options;
        const char *named; // in the message
    } cases[] = {
        {{"--comment", QString(31, 'c')}, "--comment"},
        {{"--year", "19999"}, "--year"},
        {{"--year-from", "month"}, "--year-from"},
        {{"--genre", "Polka Rock"}, "Polka Rock"},
        {{"--genre", ""}, "genre"},
        {{"--keep-existing", "--no-keep-existing"}, "exclude"},
        {{"--underscore-to-space", "--no-underscore-to-space"}, "exclude"},
        {{"--track", "3"}, "--track"},
        {{music(), "--pattern"}, "--pattern"},
        {{music() + "/Plain.mp3", music()}, "one directory"},
        {{"--"}, "needs a directory"},
    };
    for (const auto &c : cases) {
        // The last three name their own files, or none.
        const bool own = c.options.contains("--") || c.options.contains(music());
        const QStringList files = own ? QStringList() : QStringList{music()};
        const auto r = zov(QStringList{"fromname", "--apply"} + c.options + files);
        SCOPED_TRACE(c.options.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
    // The longest values allowed are taken.
    const auto ok = zov({"fromname", "--comment", QString(30, 'c'), "--year", "2024", "--year-from",
                         "system", "--genre", "Trash Metal", music()});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
}

TEST_F(CliFromName, TheDocumentHoldsTheGridsRowsAndChangesNothing)
{
    const QStringList paths = mix();
    const test::Snapshot before = test::snapshot(music());
    const QJsonObject o = json({music()});
    EXPECT_EQ(test::differences(before, test::snapshot(music())), "");
    const QSet<QString> keys = {"applied", "delimiters", "rows", "written", "failed", "messages"};
    EXPECT_EQ(keysOf(o), keys);
    EXPECT_EQ(o["applied"], false);
    EXPECT_EQ(o["written"].toArray(), QJsonArray());
    EXPECT_EQ(o["failed"].toArray(), QJsonArray());

    const QJsonArray rows = o["rows"].toArray();
    EXPECT_EQ(pathsOf(rows), QSet<QString>(paths.begin(), paths.end())) << "the MP3 files";
    const QSet<QString> rowKeys = {"number", "status", "file",    "path", "track", "title",
                                   "artist", "album",  "comment", "year", "genre", "delimiter"};
    QSet<int> numbers;
    QHash<QString, int> perDelimiter;
    for (const QJsonValue &v : rows) {
        const QJsonObject r = v.toObject();
        SCOPED_TRACE(r["path"].toString().toStdString());
        EXPECT_EQ(keysOf(r), rowKeys);
        for (const QString &k : rowKeys) {
            EXPECT_TRUE(k == "number" ? r[k].isDouble() : r[k].isString()) << k.toStdString();
        }
        numbers << r["number"].toInt();
        EXPECT_EQ(r["number"].toDouble(), r["number"].toInt()) << "an integer";
        EXPECT_EQ(music() + "/" + r["file"].toString(), r["path"].toString());
        const bool tagged = r["file"].toString().startsWith("A.B.C.");
        EXPECT_EQ(r["status"].toString(), tagged ? "Tag!" : "");
        perDelimiter[r["delimiter"].toString()] += 1;
    }
    EXPECT_EQ(numbers, (QSet<int>{1, 2, 3, 4}));
    // Each group after "All" once, with the number of rows whose delimiter it is.
    QSet<QString> groups;
    for (const QJsonValue &v : o["delimiters"].toArray()) {
        const QString d = v["delimiter"].toString();
        EXPECT_FALSE(groups.contains(d)) << d.toStdString();
        groups << d;
        EXPECT_NE(d, "All");
        EXPECT_EQ(v["files"].toInt(), perDelimiter.value(d)) << d.toStdString();
    }

    // The text form: one line of twelve tab-separated fields per row, the path fourth.
    const auto text = zov({"fromname", music()});
    EXPECT_EQ(text.exitCode, 0);
    ASSERT_TRUE(text.out.endsWith('\n'));
    const QList<QByteArray> lines = text.out.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), 4);
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 12) << line.toStdString();
        EXPECT_TRUE(paths.contains(QString::fromUtf8(fields[3]))) << line.toStdString();
    }
}

TEST_F(CliFromName, FilesAreTakenAsGivenAndAMissingOneIsNamed)
{
    const QStringList paths = mix();
    const QString missing = music() + "/Gone.mp3";
    const QJsonObject o = json({paths[3], missing, paths[1]}, 1);
    EXPECT_EQ(pathsOf(o["rows"].toArray()), (QSet<QString>{paths[3], paths[1]}));
    const QJsonArray failed = o["failed"].toArray();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0]["path"].toString(), missing);
    EXPECT_FALSE(failed[0]["error"].toString().isEmpty());

    // A file with a single-word name has no delimiter candidate: its whole name is its title.
    const QJsonObject plain = json({paths[3]});
    EXPECT_EQ(plain["delimiters"].toArray(), QJsonArray());
    ASSERT_EQ(plain["rows"].toArray().size(), 1);
    const QJsonObject row = plain["rows"][0].toObject();
    EXPECT_EQ(row["title"].toString(), "Plain");
    EXPECT_EQ(row["delimiter"].toString(), "");
    EXPECT_EQ(row["number"].toInt(), 1);
}

TEST_F(CliFromName, ApplyStoresExactlyTheRows)
{
    const QStringList paths = mix();
    const QJsonObject preview = json({music()});
    const QJsonObject o = json({"--apply", music()});
    EXPECT_EQ(o["applied"], true);
    EXPECT_EQ(o["failed"].toArray(), QJsonArray());
    EXPECT_EQ(pathsOf(o["written"].toArray()), QSet<QString>(paths.begin(), paths.end()));
    const QJsonArray rows = o["rows"].toArray();
    ASSERT_EQ(rows.size(), 4);
    for (const QJsonValue &v : rows) {
        QJsonObject r = v.toObject();
        const QString path = r["path"].toString();
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(r["status"].toString(), "Tag!") << "read after the store";
        // The rows are the preview's.
        QJsonObject before = rowOf(preview, path);
        before.remove("status");
        r.remove("status");
        EXPECT_EQ(r, before);
        // Every field holds its cell; an empty genre cell keeps the file's genre.
        const TagInfo t = read(path);
        const QString track = r["track"].toString();
        EXPECT_EQ(t.longTitle, unpadded(r["title"].toString()));
        EXPECT_EQ(t.longArtist, unpadded(r["artist"].toString()));
        EXPECT_EQ(t.longAlbum, unpadded(r["album"].toString()));
        EXPECT_EQ(t.year, r["year"].toString().leftJustified(4, ' ', true));
        EXPECT_EQ(int(t.trackByte), track.isEmpty() ? 0 : track.toInt());
        EXPECT_EQ(t.comment, unpadded(r["comment"].toString().left(track.isEmpty() ? 30 : 28)));
        const QString genre = r["genre"].toString();
        const quint8 oldGenre = path.endsWith("A.B.C. - Song.mp3") ? 17 : 255;
        const quint8 number = genreIndex(genre).value_or(0);
        EXPECT_EQ(t.genre, genre.isEmpty() || number == 0 ? oldGenre : number);
        EXPECT_EQ(readFile(path).left(kAudio.size()), kAudio);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("notes.txt.mp3")));
    EXPECT_EQ(readFile(music() + "/notes.txt"), "not a song");
}

// The track a file name begins with is stored as its byte, or, when the byte cannot hold it,
// stops the store before the first write and is named; nothing is stored as another number.
TEST_F(CliFromName, ATrackFromTheNameIsStoredAsItsByteOrStopsTheStore)
{
    for (const test::TrackText &c : test::trackTexts()) {
        const QString text = QString::fromLatin1(c.text);
        if (text.contains(QRegularExpression("[^0-9]")) || text == "0") {
            continue; // a file name gives only a run of digits, and a leading 0 no track
        }
        SCOPED_TRACE(testing::Message() << "track \"" << c.text << '"');
        ASSERT_TRUE(QDir(music()).removeRecursively() && QDir().mkpath(music()));
        const QString path =
            put((text.isEmpty() ? "" : text + " - ") + "Nordlicht - Gold.mp3", kAudio);
        // The grid writes a number below 10 with a leading 0: "1" is the cell "01".
        const QString cell = rowOf(json({music()}), path)["track"].toString();
        ASSERT_EQ(cell.isEmpty() ? "" : QString::number(cell.toLongLong()), text);
        const QJsonObject o = json({"--apply", music()}, c.byte ? 0 : 1);
        if (!c.byte) {
            ASSERT_EQ(o["failed"].toArray().size(), 1);
            EXPECT_EQ(o["failed"][0]["path"].toString(), path);
            EXPECT_EQ(readFile(path), kAudio);
            continue;
        }
        EXPECT_EQ(pathsOf(o["written"].toArray()), QSet<QString>{path});
        EXPECT_EQ(test::trackByteOnDisk(readFile(path)), *c.byte);
        EXPECT_EQ(int(read(path).trackByte), *c.byte);
    }
}

// Holds for any extraction that follows the page's priorities: the tag's values come first
// with "if ID3Tag exists already" on, and a fixed field fills the column of an untagged file.
TEST_F(CliFromName, ATagsValuesAndTheFixedFieldsReachTheRows)
{
    const QString tagged = put("Any - Name - Here.mp3", kAudio + rawTag(sommer()));
    const QString bare = put("Other - Words - There.mp3", kAudio);
    const QJsonObject o = json({"--artist", "Various", "--genre", "Jazz", music()});
    const QJsonObject t = rowOf(o, tagged);
    EXPECT_EQ(t["title"].toString(), "Sommer");
    EXPECT_EQ(t["artist"].toString(), "Nordlicht");
    EXPECT_EQ(t["album"].toString(), "Gold");
    EXPECT_EQ(t["comment"].toString(), "Live");
    EXPECT_EQ(t["year"].toString(), "1999");
    EXPECT_EQ(t["track"].toString(), "07");
    EXPECT_EQ(t["genre"].toString(), "Rock");
    const QJsonObject b = rowOf(o, bare);
    EXPECT_EQ(b["artist"].toString(), "Various");
    EXPECT_EQ(b["genre"].toString(), "Jazz");
}

// A tagged file and the fixed genre Rock, with "if ID3Tag exists already": the tag's genre
// overwrites the column unless its number is 0, a number without a name too, which leaves the
// column empty. The store keeps the file's genre for an empty cell; exiftool reads the byte.
TEST_F(CliFromName, TheTagsGenreNumberDecidesOverTheFixedGenre)
{
    ZOV_REQUIRE_TOOL("exiftool");
    const struct {
        quint8 byte;
        QString row;
        int stored;
    } cases[] = {
        {0, "Rock", 17}, {17, "Rock", 17}, {144, genreName(144), 144}, {145, "", 145}, {255, "", 255},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "genre byte " << int(c.byte));
        ASSERT_TRUE(QDir(music()).removeRecursively() && QDir().mkpath(music()));
        RawTag t;
        t.title = "T";
        t.year = "2001";
        t.genre = c.byte;
        const QString path = put("A - B.mp3", QByteArray(300, 'x') + rawTag(t));
        const QStringList options = {"--genre", "Rock", "--keep-existing", music()};
        const QJsonObject plan = json(options);
        const QJsonObject row = rowOf(plan, path);
        EXPECT_EQ(row["genre"].toString(), c.row);
        EXPECT_EQ(row["title"].toString(), "T");
        EXPECT_EQ(row["year"].toString(), "2001");
        EXPECT_EQ(read(path).genre, c.byte) << "the plan writes nothing";

        const QJsonObject applied = json(QStringList{"--apply"} + options);
        EXPECT_EQ(rowOf(applied, path)["genre"].toString(), c.row);
        EXPECT_EQ(int(read(path).genre), c.stored);
        const test::ToolResult r = test::runTool("exiftool", {"-j", "-n", "-ID3v1:Genre", path});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.out).array().first().toObject();
        EXPECT_EQ(o["Genre"].toInt(-1), c.stored) << r.out.toStdString();
    }
}

// A file of root's cannot be opened for writing by another user.
TEST_F(CliFromName, ARowThatCannotBeStoredIsNamedAndTheOthersAreStored)
{
    ZOV_REQUIRE_ROOT();
    const QString locked = put("Locked - Song.mp3", kAudio + rawTag(sommer()));
    const QString open = put("Open - Song.mp3", kAudio);
    const QByteArray before = readFile(locked);
    for (const char *lang : {"en", "de"}) {
        const auto r = test::runZovAsAnotherUser(
            dir.path(), {locked},
            common() + QStringList{"--lang", lang, "--json", "fromname", "--apply", music()});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(pathsOf(o["written"].toArray()), QSet<QString>{open});
        const QJsonArray failed = o["failed"].toArray();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0]["path"].toString(), locked);
        const QJsonArray messages = o["messages"].toArray();
        ASSERT_FALSE(messages.isEmpty());
        const QString last = messages.last()["text"].toString();
        EXPECT_TRUE(last.contains(locked)) << last.toStdString();
        EXPECT_TRUE(
            last.contains(QByteArray(lang) == "de" ? "nicht gespeichert" : "could not be stored"))
            << last.toStdString();
        EXPECT_EQ(rowOf(o, locked)["status"].toString(), "Tag!");
        EXPECT_EQ(readFile(locked), before);
    }
    EXPECT_TRUE(read(open).tagPresent);
}

// A file that its user cannot read (root's, readable by root alone) keeps its row, made from
// its name as the grid shows it, with an empty status; it is named in "failed" and on
// standard error, the exit status is 1, and the other rows are as without it. With --apply
// the others are stored and the file is named once.
TEST_F(CliFromName, AFileThatCannotBeReadKeepsItsRowAndIsNamed)
{
    ZOV_REQUIRE_ROOT();
    const QString hidden = put("Hidden - Song.mp3", kAudio + rawTag(sommer()));
    const QString open = put("Open - Wind.mp3", kAudio);
    ASSERT_TRUE(QFile::setPermissions(hidden, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = readFile(hidden);
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "--apply" : "plan");
        QStringList arguments = common() + QStringList{"--json", "fromname"};
        if (apply) {
            arguments << "--apply";
        }
        const auto r = test::runZovAsAnotherUser(dir.path(), {hidden}, arguments << music());
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(hidden.toUtf8())) << r.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        const QJsonArray failed = o["failed"].toArray();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0]["path"].toString(), hidden);
        EXPECT_EQ(failed[0]["error"].toString(), "cannot read");
        EXPECT_EQ(pathsOf(o["rows"].toArray()), (QSet<QString>{hidden, open}));
        const QJsonObject row = rowOf(o, hidden);
        EXPECT_EQ(row["status"].toString(), "");
        EXPECT_EQ(row["title"].toString(), "Hidden") << "from the name: the tag is not read";
        EXPECT_EQ(row["artist"].toString(), "Song");
        EXPECT_EQ(row["year"].toString(), "");
        EXPECT_EQ(rowOf(o, open)["title"].toString(), "Open");
        EXPECT_EQ(rowOf(o, open)["artist"].toString(), "Wind");
        EXPECT_EQ(pathsOf(o["written"].toArray()), apply ? QSet<QString>{open} : QSet<QString>());
        EXPECT_EQ(readFile(hidden), before);
    }
    EXPECT_TRUE(read(open).tagPresent);
}

// Names and values that JSON escapes or writes as UTF-8: each row holds them as they are, and
// the document is byte for byte what Qt's own writer makes of it.
TEST_F(CliFromName, TheJsonDocumentIsWrittenAsQtWritesIt)
{
    const QStringList names = {"Quote \"x\" - y.mp3",
                               "Back\\slash - a.mp3",
                               QString::fromUtf8("Umlaut \xC3\x84\xC3\xB6 - \xC3\x9F.mp3"),
                               "Tab\there - x.mp3",
                               QString::fromUtf8("Emoji \xF0\x9F\x98\x80 - z.mp3"),
                               "Plain.mp3"};
    QStringList paths;
    for (const QString &name : names) {
        paths << put(name, kAudio + rawTag(sommer()));
    }
    const test::ToolResult r =
        zov({"--json", "fromname", "--title", QString::fromUtf8("T\"\\\xC3\xA9"), music()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonDocument doc = QJsonDocument::fromJson(r.out);
    EXPECT_EQ(r.out, doc.toJson(QJsonDocument::Indented));
    EXPECT_EQ(doc["rows"].toArray().size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QJsonObject row = rowOf(doc.object(), paths[i]);
        EXPECT_EQ(row["file"].toString(), names[i]);
        EXPECT_EQ(row["status"].toString(), QStringLiteral("Tag!"));
    }
    // No rows at all.
    const QString empty = dir.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    const test::ToolResult none = zov({"--json", "fromname", empty});
    EXPECT_EQ(none.out, QJsonDocument::fromJson(none.out).toJson(QJsonDocument::Indented));
}

} // namespace
} // namespace zov
