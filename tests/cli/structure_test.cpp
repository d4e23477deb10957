// zov-cli structure: the plan, the run and its Undo as scripts see them.
#include "app/zovini.h"
#include "support/fixtures.h"
#include "support/oracles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::audioFrames;
using test::RawTag;
using test::rawTag;

QByteArray song(const QByteArray &title, const QByteArray &artist, const QByteArray &album)
{
    RawTag t;
    t.title = title;
    t.artist = artist;
    t.album = album;
    return audioFrames(1) + rawTag(t);
}

class CliStructure : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(music()));
        ASSERT_TRUE(ZovIni(config()).create(Language::English, QSize(1024, 768)));
    }
    QString music() const { return m_dir.filePath(QStringLiteral("music")); }
    QString config() const { return m_dir.filePath(QStringLiteral("config")); }
    QString put(const QString &relative, const QByteArray &bytes) const
    {
        const QString path = music() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        return test::writeFile(path, bytes);
    }
    // Sets values of the "[directory structure]" section by position (0 = CreateDir).
    void setStructure(const QList<std::pair<int, QString>> &values) const
    {
        const ZovIni ini(config());
        QStringList lines = ini.readLines();
        const qsizetype header = lines.indexOf(QStringLiteral("[directory structure]"));
        ASSERT_GE(header, 0);
        for (const auto &[position, value] : values) {
            QString &line = lines[header + 1 + position];
            line = line.left(line.indexOf(QLatin1Char('=')) + 1) + value;
        }
        ASSERT_TRUE(ini.writeLines(lines));
    }
    test::ToolResult zov(QStringList arguments) const
    {
        arguments =
            QStringList{QStringLiteral("--config-dir"), config(), QStringLiteral("--work-dir"),
                        m_dir.filePath(QStringLiteral("work"))} +
            arguments;
        return test::runTool(QStringLiteral(ZOV_CLI_PATH), arguments);
    }
    QJsonObject json(const QStringList &arguments, int exitCode = 0) const
    {
        const test::ToolResult r = zov(QStringList{QStringLiteral("--json")} + arguments);
        EXPECT_EQ(r.exitCode, exitCode) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
    QStringList files() const
    {
        QStringList out;
        QDirIterator it(music(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            out << QDir(music()).relativeFilePath(it.next());
        }
        out.sort();
        return out;
    }

    QTemporaryDir m_dir;
};

TEST_F(CliStructure, APlanThenTheRunThenUndo)
{
    for (int i = 0; i < 8; ++i) {
        put(QStringLiteral("%1.mp3").arg(i), song("T", "Nordlicht", "Gold"));
    }
    put(QStringLiteral("stray.mp3"), song("S", "Someone", "Else"));
    const QString untagged = put(QStringLiteral("untagged.mp3"), audioFrames(1));
    const QStringList before = files();

    const QJsonObject plan = json({QStringLiteral("structure"), QStringLiteral("create"), music()});
    const QStringList keys = {"applied", "moves",    "stays",  "skipped", "attachments",
                              "cdr",     "overflow", "failed", "messages"};
    EXPECT_EQ(plan.keys().size(), keys.size());
    for (const QString &k : keys) {
        EXPECT_TRUE(plan.contains(k)) << k.toStdString();
    }
    EXPECT_FALSE(plan.value(QStringLiteral("applied")).toBool());
    EXPECT_EQ(files(), before) << "a plan moves nothing";
    const QJsonArray moves = plan.value(QStringLiteral("moves")).toArray();
    ASSERT_EQ(moves.size(), 9);
    EXPECT_EQ(moves[0].toObject(),
              (QJsonObject{
                  {QStringLiteral("from"), music() + QStringLiteral("/0.mp3")},
                  {QStringLiteral("to"), music() + QStringLiteral("/Album/Nordlicht/Gold/0.mp3")},
                  {QStringLiteral("state"), QStringLiteral("aa")}}));
    EXPECT_EQ(moves[8].toObject().value(QStringLiteral("state")).toString(), QStringLiteral("va"));
    EXPECT_EQ(plan.value(QStringLiteral("skipped")).toArray(), QJsonArray{untagged});

    const QJsonObject run = json({QStringLiteral("structure"), QStringLiteral("create"),
                                  QStringLiteral("--apply"), music()});
    EXPECT_TRUE(run.value(QStringLiteral("applied")).toBool());
    EXPECT_EQ(run.value(QStringLiteral("moves")), plan.value(QStringLiteral("moves")));
    EXPECT_TRUE(files().contains(QStringLiteral("Various/stray.mp3")));

    const test::ToolResult undo = zov({QStringLiteral("--yes"), QStringLiteral("undo")});
    EXPECT_EQ(undo.exitCode, 0) << undo.err.toStdString();
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(QDir(music()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(CliStructure, PackingNamesItsCdrsAndAsksAboutOverflow)
{
    setStructure(
        {{2, QStringLiteral("2")}, {4, QStringLiteral("44")}, {8, QStringLiteral("true")}});
    // Two albums of 1 MB each fit on one CD-R of 44 MB; a 50 MB one does not fit on any.
    for (int i = 0; i < 2; ++i) {
        put(QStringLiteral("a%1.mp3").arg(i),
            QByteArray(1048576 - 128, '\0') +
                rawTag({"TAG", "a", "A", "One", {}, {}, -1, 255, ' '}));
        put(QStringLiteral("b%1.mp3").arg(i),
            QByteArray(1048576 - 128, '\0') +
                rawTag({"TAG", "b", "B", "Two", {}, {}, -1, 255, ' '}));
    }
    const QString big = put(QStringLiteral("big.mp3"), song("x", "C", "Huge"));
    ASSERT_TRUE(QFile::resize(big, 50 * 1048576)); // the tag is gone: give it back at the end
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(rawTag({"TAG", "x", "C", "Huge", {}, {}, -1, 255, ' '}));
    }
    put(QStringLiteral("big2.mp3"), song("y", "C", "Huge"));
    const QStringList before = files();

    const QJsonObject cancelled =
        json({QStringLiteral("--answer"), QStringLiteral("cancel"), QStringLiteral("structure"),
              QStringLiteral("create"), QStringLiteral("--apply"), music()},
             1);
    EXPECT_TRUE(cancelled.value(QStringLiteral("overflow")).toBool());
    EXPECT_EQ(files(), before) << "Cancel moves nothing";

    const QJsonObject run = json({QStringLiteral("--yes"), QStringLiteral("structure"),
                                  QStringLiteral("create"), QStringLiteral("--apply"), music()});
    const QJsonArray cdr = run.value(QStringLiteral("cdr")).toArray();
    ASSERT_EQ(cdr.size(), 1);
    const qint64 total = 4 * 1048576;
    EXPECT_EQ(cdr[0].toObject(),
              (QJsonObject{{QStringLiteral("number"), 1},
                           {QStringLiteral("name"), QStringLiteral("CD1_1min (5MB)")},
                           {QStringLiteral("total"), double(total)}}));
    EXPECT_TRUE(files().contains(QStringLiteral("CD1_1min (5MB)/Album/A/One/a0.mp3")));
    EXPECT_TRUE(files().contains(QStringLiteral("Album/C/Huge/big.mp3")))
        << "too large for a CD-R: its album directory without one";
}

TEST_F(CliStructure, BreakAndReorganizeWithAttachments)
{
    for (int i = 0; i < 8; ++i) {
        put(QStringLiteral("Old/Place/%1.mp3").arg(i), song("T", "Nordlicht", "Gold"));
    }
    put(QStringLiteral("Old/Place/folder.jpg"), "picture");
    put(QStringLiteral("Loose/x.mp3"), song("x", "A", "B"));
    put(QStringLiteral("Loose/notes.txt"), "notes");
    put(QStringLiteral("Held/u.mp3"), audioFrames(1));
    put(QStringLiteral("Held/readme.txt"), "stays");

    // The safe break leaves the directory with a text file; --all empties it too.
    const QJsonObject safe = json({QStringLiteral("structure"), QStringLiteral("break"), music()});
    QStringList froms;
    for (const QJsonValue &m : safe.value(QStringLiteral("moves")).toArray()) {
        froms << QFileInfo(m.toObject().value(QStringLiteral("from")).toString()).fileName();
        EXPECT_EQ(m.toObject().value(QStringLiteral("state")).toString(), QStringLiteral("break"));
    }
    EXPECT_FALSE(froms.contains(QStringLiteral("x.mp3")));
    const QJsonObject all = json(
        {QStringLiteral("structure"), QStringLiteral("break"), QStringLiteral("--all"), music()});
    EXPECT_EQ(all.value(QStringLiteral("moves")).toArray().size(), 13);

    const QJsonObject plan =
        json({QStringLiteral("structure"), QStringLiteral("reorganize"), music()});
    // An untagged song holds its directory back; other files go along with the songs.
    const auto carried = [&](const char *from, const char *to) {
        return QJsonObject{{QStringLiteral("from"), music() + QLatin1String(from)},
                           {QStringLiteral("to"), music() + QLatin1String(to)}};
    };
    EXPECT_EQ(plan.value(QStringLiteral("attachments")).toArray(),
              (QJsonArray{carried("/Loose/notes.txt", "/Various/notes.txt"),
                          carried("/Old/Place/folder.jpg", "/Album/Nordlicht/Gold/folder.jpg")}));
    const QStringList before = files();
    const test::ToolResult r =
        zov({QStringLiteral("--json"), QStringLiteral("structure"), QStringLiteral("reorganize"),
             QStringLiteral("--apply"), music()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("wasn\\u00b4t able to move all") || r.out.contains("wasn´t able"))
        << "the directory with an untagged song is held back, and said so";
    EXPECT_TRUE(files().contains(QStringLiteral("Album/Nordlicht/Gold/folder.jpg")));
    EXPECT_TRUE(files().contains(QStringLiteral("Various/notes.txt")));
    EXPECT_TRUE(files().contains(QStringLiteral("Held/readme.txt")));
    EXPECT_EQ(zov({QStringLiteral("--yes"), QStringLiteral("undo")}).exitCode, 0);
    EXPECT_EQ(files(), before);
}

// The tail a break appends to an attachment, byte by byte: sixteen "0", then a tag naming the
// file, its album's artist and album, four spaces as the year and the marker as the comment,
// with the bytes 13 and 10 last.
QByteArray attachmentTail(const QByteArray &name, const QByteArray &artist,
                          const QByteArray &album)
{
    RawTag t;
    t.title = name;
    t.artist = artist;
    t.album = album;
    t.year = "    ";
    t.comment = QByteArray("~!MP3-PICTURE!~").leftJustified(29, ' ') + '\r';
    t.genre = 10;
    t.pad = ' ';
    return QByteArray(16, '0') + rawTag(t);
}

// A CD-R total counts every file as big as it is read, an attachment with the bytes the break
// appended to it: the groups are packed by those sizes, and only the cut gives the attachment
// its own size back.
TEST_F(CliStructure, CdrTotalsCountAnAttachmentWithItsTail)
{
    setStructure({{8, QStringLiteral("true")}});
    RawTag t;
    t.title = "Song";
    t.artist = "A";
    t.album = "X";
    const QByteArray picture(1000, 'p');
    put(QStringLiteral("song.mp3"), QByteArray(1000, 's') + rawTag(t));
    const QString cover =
        put(QStringLiteral("cover.MP3"), picture + attachmentTail("cover.jpg", "A", "X"));
    ASSERT_EQ(QFileInfo(music() + QStringLiteral("/song.mp3")).size(), 1128);
    ASSERT_EQ(QFileInfo(cover).size(), 1144);
    ZOV_REQUIRE_TOOL("exiftool");
    const test::ToolResult oracle = test::runTool(
        QStringLiteral("exiftool"),
        {QStringLiteral("-j"), QStringLiteral("-ID3v1:Title"), QStringLiteral("-ID3v1:Comment"),
         cover});
    ASSERT_EQ(oracle.exitCode, 0) << oracle.err.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(oracle.out).array().first().toObject();
    EXPECT_EQ(read.value(QStringLiteral("Title")).toString().trimmed(), QStringLiteral("cover.jpg"));
    EXPECT_TRUE(read.value(QStringLiteral("Comment")).toString().startsWith("~!MP3-PICTURE!~"));

    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "the run" : "the plan");
        QStringList arguments = {QStringLiteral("--yes"), QStringLiteral("structure"),
                                 QStringLiteral("create"), music()};
        if (apply) {
            arguments.insert(3, QStringLiteral("--apply"));
        }
        const QJsonObject o = json(arguments);
        const QJsonArray cdr = o.value(QStringLiteral("cdr")).toArray();
        ASSERT_EQ(cdr.size(), 1);
        EXPECT_EQ(cdr[0].toObject(),
                  (QJsonObject{{QStringLiteral("number"), 1},
                               {QStringLiteral("name"), QStringLiteral("CD1_1min (1MB)")},
                               {QStringLiteral("total"), 2272}}));
        EXPECT_FALSE(o.value(QStringLiteral("overflow")).toBool());
    }
    EXPECT_EQ(files(), (QStringList{QStringLiteral("CD1_1min (1MB)/Various/cover.jpg"),
                                    QStringLiteral("CD1_1min (1MB)/Various/song.mp3")}));
    EXPECT_EQ(test::readFile(music() + QStringLiteral("/CD1_1min (1MB)/Various/cover.jpg")),
              picture)
        << "the cut leaves the picture's own bytes";
}

// A CD-R holds exactly its capacity, filled smallest group first: a song of 144 bytes goes
// first, and then an album that is with its attachment exactly a CD-R of 44 MB no longer fits
// beside it. Counted without the attachment's tail it would.
TEST_F(CliStructure, PackingGroupsAreAsLargeAsTheirFilesAreRead)
{
    setStructure({{2, QStringLiteral("1")}, {4, QStringLiteral("44")}, {8, QStringLiteral("true")}});
    constexpr int kHalf = 22 * 1048576;
    RawTag t;
    t.title = "Song";
    t.artist = "A";
    t.album = "X";
    const QByteArray tail = attachmentTail("cover.jpg", "A", "X");
    put(QStringLiteral("song.mp3"), QByteArray(kHalf - 128, 's') + rawTag(t));
    put(QStringLiteral("cover.MP3"), QByteArray(kHalf - int(tail.size()), 'p') + tail);
    t.artist = "B";
    t.album = "Y";
    put(QStringLiteral("other.mp3"), QByteArray(int(tail.size()) - 128, 'o') + rawTag(t));
    const QJsonObject o = json({QStringLiteral("--yes"), QStringLiteral("structure"),
                                QStringLiteral("create"), QStringLiteral("--apply"), music()});
    EXPECT_FALSE(o.value(QStringLiteral("overflow")).toBool());
    const QJsonArray cdr = o.value(QStringLiteral("cdr")).toArray();
    ASSERT_EQ(cdr.size(), 2) << QJsonDocument(o).toJson().toStdString();
    EXPECT_EQ(cdr[0].toObject().value(QStringLiteral("total")).toInteger(), tail.size());
    EXPECT_EQ(cdr[1].toObject().value(QStringLiteral("total")).toInteger(), 2 * kHalf);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("CD1_1min (1MB)/Album/B/Y/other.mp3"),
                                    QStringLiteral("CD2_6min (45MB)/Album/A/X/cover.jpg"),
                                    QStringLiteral("CD2_6min (45MB)/Album/A/X/song.mp3")}));
    EXPECT_EQ(QFileInfo(music() + QStringLiteral("/CD2_6min (45MB)/Album/A/X/cover.jpg")).size(),
              kHalf - tail.size());
}

// An attachment whose songs stay (state "z": here the search for Various is off) only gets its
// own name back in the directory: a move of state "z", also among the attachments, and not
// among the files that stay.
TEST_F(CliStructure, AnAttachmentThatStaysIsAMoveOfStateZ)
{
    setStructure({{14, QStringLiteral("false")}});
    RawTag t;
    t.title = "Song";
    t.artist = "A";
    t.album = "X";
    const QString song = put(QStringLiteral("song.mp3"), QByteArray(1000, 's') + rawTag(t));
    const QString cover = put(QStringLiteral("cover.MP3"),
                              QByteArray(1000, 'p') + attachmentTail("cover.jpg", "A", "X"));
    const QString restored = music() + QStringLiteral("/cover.jpg");
    const QJsonObject move{{QStringLiteral("from"), cover},
                           {QStringLiteral("state"), QStringLiteral("z")},
                           {QStringLiteral("to"), restored}};
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "the run" : "the plan");
        QStringList arguments = {QStringLiteral("structure"), QStringLiteral("create"), music()};
        if (apply) {
            arguments.insert(2, QStringLiteral("--apply"));
        }
        const QJsonObject o = json(arguments);
        EXPECT_EQ(o.value(QStringLiteral("moves")).toArray(), QJsonArray{move});
        EXPECT_EQ(o.value(QStringLiteral("attachments")).toArray(),
                  (QJsonArray{QJsonObject{{QStringLiteral("from"), cover},
                                          {QStringLiteral("to"), restored}}}));
        EXPECT_EQ(o.value(QStringLiteral("stays")).toArray(), QJsonArray{song});
        if (!apply) { // the text says the same
            const test::ToolResult text = zov(arguments);
            EXPECT_TRUE(text.out.contains((cover + " -> " + restored + "  [z]\n").toUtf8()))
                << text.out.toStdString();
        }
    }
    EXPECT_EQ(files(), (QStringList{QStringLiteral("cover.jpg"), QStringLiteral("song.mp3")}));

    // The same in a reorganization: the break brings the picture up, the build names it.
    EXPECT_EQ(zov({QStringLiteral("--yes"), QStringLiteral("undo")}).exitCode, 0);
    QDir(music()).removeRecursively();
    put(QStringLiteral("Old/song.mp3"), QByteArray(1000, 's') + rawTag(t));
    put(QStringLiteral("Old/folder.jpg"), "picture");
    const QJsonObject o = json({QStringLiteral("structure"), QStringLiteral("reorganize"),
                                QStringLiteral("--apply"), music()});
    const QJsonObject carried{{QStringLiteral("from"), music() + QStringLiteral("/Old/folder.jpg")},
                              {QStringLiteral("state"), QStringLiteral("z")},
                              {QStringLiteral("to"), music() + QStringLiteral("/folder.jpg")}};
    EXPECT_TRUE(o.value(QStringLiteral("moves")).toArray().contains(carried))
        << QJsonDocument(o).toJson().toStdString();
    EXPECT_EQ(test::readFile(music() + QStringLiteral("/folder.jpg")), "picture");
}

// A directory name built from a tag ends in neither a space nor a dot, which a copy to FAT,
// Joliet or Samba would drop; a name left empty by that is "_", and two albums that differ
// only there share their directory.
TEST_F(CliStructure, DirectoryNamesFromTagsSurviveACopy)
{
    setStructure({{2, QStringLiteral("1")}, {3, QStringLiteral("1")}});
    const struct {
        QByteArray file, artist, album;
        const char *target;
    } cases[] = {
        {"black.mp3", "AC/DC", "Back: In *Black*?", "Album/AC_DC/Back_ In  Black/black.mp3"},
        {"dots.mp3", "AC/DC", "..", "Album/AC_DC/_/dots.mp3"},
        {"dot.mp3", "AC/DC", ".", "Album/AC_DC/_/dot.mp3"},
        {"spaced.mp3", "Band. ", "Live . .", "Album/Band/Live/spaced.mp3"},
        {"plain.mp3", "Band", "Live", "Album/Band/Live/plain.mp3"},
        {"hidden.mp3", ".Hidden", "Tape...", "Album/_Hidden/Tape/hidden.mp3"},
    };
    for (const auto &c : cases) {
        RawTag t;
        t.title = "T";
        t.artist = c.artist;
        t.album = c.album;
        put(QString::fromLatin1(c.file), audioFrames(1) + rawTag(t));
    }
    const QJsonObject o = json({QStringLiteral("structure"), QStringLiteral("create"),
                                QStringLiteral("--apply"), music()});
    EXPECT_EQ(o.value(QStringLiteral("failed")).toArray(), QJsonArray());
    QStringList expected;
    for (const auto &c : cases) {
        expected << QString::fromLatin1(c.target);
    }
    expected.sort();
    EXPECT_EQ(files(), expected);
    QDirIterator it(music(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        EXPECT_FALSE(name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')) ||
                     name.startsWith(QLatin1Char('.')))
            << it.filePath().toStdString();
    }
}

// The documents are written without a QJsonDocument; they must be the ones it writes, byte
// for byte: every key, escape, indentation and empty list as Qt puts it.
TEST_F(CliStructure, TheDocumentsAreTheOnesQtWrites)
{
    const auto checkDocument = [&](const QStringList &arguments) {
        const test::ToolResult r = zov(QStringList{QStringLiteral("--json")} + arguments);
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(r.out, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
        EXPECT_EQ(r.out.toStdString(), parsed.toJson(QJsonDocument::Indented).toStdString())
            << arguments.join(QLatin1Char(' ')).toStdString();
    };
    checkDocument({QStringLiteral("structure"), QStringLiteral("create"), music()});
    for (int i = 0; i < 4; ++i) {
        put(QStringLiteral("Gr\u00fc\u00dfe \"%1\" \\ \t.mp3").arg(i),
            song("T", "Nord \"licht\" \\", "G\xf6ld"));
    }
    put(QStringLiteral("stray\u007f.mp3"), song("S", "Some\x01one", "Else"));
    put(QStringLiteral("\u65e5\u672c.mp3"), song("S", "Someone", "Else"));
    put(QStringLiteral("untagged \"q\".mp3"), audioFrames(1));
    checkDocument({QStringLiteral("structure"), QStringLiteral("create"), music()});
    setStructure({{8, QStringLiteral("true")}}); // CD-R packing: the list of CD-Rs
    checkDocument({QStringLiteral("structure"), QStringLiteral("create"), music()});
    put(QStringLiteral("Old/Place/a.mp3"), song("T", "Nordlicht", "Gold"));
    put(QStringLiteral("Old/Place/folder \"x\".jpg"), "picture");
    put(QStringLiteral("Held/u.mp3"), audioFrames(1));
    put(QStringLiteral("Held/readme.txt"), "stays");
    checkDocument({QStringLiteral("structure"), QStringLiteral("reorganize"), music()});
    // With the messages of a run that holds a directory back.
    checkDocument({QStringLiteral("--yes"), QStringLiteral("structure"),
                   QStringLiteral("reorganize"), QStringLiteral("--apply"), music()});
}

// The text says what the document says: a line per move, in UTF-8, then the summary.
TEST_F(CliStructure, TheTextListsTheMovesOfTheDocument)
{
    for (int i = 0; i < 4; ++i) {
        put(QStringLiteral("Gr\u00fc\u00dfe %1.mp3").arg(i), song("T", "Nordlicht", "G\xf6ld"));
    }
    put(QStringLiteral("\u65e5\u672c.mp3"), song("S", "Someone", "Else"));
    put(QStringLiteral("plain.mp3"), song("P", "Other", "One"));
    put(QStringLiteral("untagged.mp3"), audioFrames(1));
    const QStringList plan = {QStringLiteral("structure"), QStringLiteral("create"), music()};
    QString expected;
    const QJsonArray moves = json(plan).value(QStringLiteral("moves")).toArray();
    for (const QJsonValue &m : moves) {
        const QJsonObject move = m.toObject();
        expected += move.value(QStringLiteral("from")).toString() + QStringLiteral(" -> ") +
                    move.value(QStringLiteral("to")).toString() + QStringLiteral("  [") +
                    move.value(QStringLiteral("state")).toString() + QStringLiteral("]\n");
    }
    expected += QStringLiteral("%1 would move, 0 stay, 1 without a usable tag\n").arg(moves.size());
    const test::ToolResult r = zov(plan);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), expected.toUtf8().toStdString());
}

TEST_F(CliStructure, RenameWithCreateBuildsThenRenames)
{
    for (char c = 'a'; c < 'i'; ++c) { // no digits: no track numbers to keep
        const QByteArray name(1, c);
        put(QString::fromLatin1(name + ".mp3"), song("Song " + name, "Nordlicht", "Gold"));
    }
    const QStringList before = files();
    const test::ToolResult r = zov(
        {QStringLiteral("rename"), QStringLiteral("--create"), QStringLiteral("--apply"), music()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        files().contains(QStringLiteral("Album/Nordlicht/Gold/Nordlicht - Gold - Song d.mp3")))
        << files().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(zov({QStringLiteral("--yes"), QStringLiteral("undo")}).exitCode, 0);
    EXPECT_EQ(files(), before) << "one Undo takes back the build and the renames";
    EXPECT_EQ(zov({QStringLiteral("rename"), QStringLiteral("--create"),
                   QStringLiteral("--reorganize"), music()})
                  .exitCode,
              2);
}

} // namespace
} // namespace zov
