// zov-cli tag show over many files at once against the same command on each file alone (one
// file is read on the program's own thread, as the reader alone reads it).
#include "cli/clitest.h"
#include "platform/cp1252.h"
#include "platform/fileops.h"
#include "support/tailcorpus.h"
#include "tag/genres.h"
#include "tag/tagreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace zov {
namespace {

class TagShow : public test::CliTest {};

// The JSON list of a run over one file without its brackets: the element as the list of a
// run over many files holds it.
QByteArray elementOf(const QByteArray &list)
{
    EXPECT_TRUE(list.startsWith("[\n") && list.endsWith("\n]\n")) << list.toStdString();
    return list.mid(2, list.size() - 5);
}

TEST_F(TagShow, ManyFilesGiveByteForByteWhatEachFileGivesAlone)
{
    test::writeTailCorpus(music(), 3);
    QStringList names;
    ASSERT_TRUE(listSortedEntries(music(), EntryKind::Mp3Files, &names));
    ASSERT_EQ(names.size(), 3 * (test::kTailKinds - 2)); // neither the directory nor the gone
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "json" : "text");
        const QStringList mode = json ? QStringList{"--json"} : QStringList{};
        QByteArray out;
        QByteArray err;
        QByteArrayList elements;
        for (const QString &name : std::as_const(names)) {
            const test::ToolResult one =
                zov(mode + QStringList{"tag", "show", music() + "/" + name});
            ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
            out += one.out;
            if (json) {
                elements << elementOf(one.out);
            }
            err += one.err;
        }
        if (json) {
            out = "[\n" + elements.join(",\n") + "\n]\n";
        }
        const test::ToolResult all = zov(mode + QStringList{"tag", "show", music()});
        ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
        EXPECT_EQ(all.out, out);
        // The messages in file order: the damaged blocks and the files too short.
        EXPECT_EQ(all.err, err);
        EXPECT_EQ(err.count("Lyrics3 V2.00 is corrupt!"), 3);
        EXPECT_EQ(err.count("to short"), 6);
    }
}

// Keeps the boxes of a read away; the test reads the values only.
class Silent final : public Interaction {
public:
    Button ask(BoxKind, const QString &, const QList<Button> &buttons) override
    {
        return buttons.first();
    }
};

// One file's text as its values read: each line made the plain way, through QString.
QByteArray plainText(const QString &path, const TagInfo &t)
{
    QString text;
    const auto line = [&text](const QString &key, const QString &value) {
        QString shown;
        for (const QChar c : value) {
            shown += c.unicode() < 0x20 || c.unicode() == 0x7F
                         ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                         : QString(c);
        }
        text += key + QStringLiteral(": ") + shown + QLatin1Char('\n');
    };
    const auto boolean = [](bool b) {
        return b ? QStringLiteral("true") : QStringLiteral("false");
    };
    line("path", path);
    line("tagPresent", boolean(t.tagPresent));
    line("title", t.title);
    line("artist", t.artist);
    line("album", t.album);
    line("longTitle", t.longTitle);
    line("longArtist", t.longArtist);
    line("longAlbum", t.longAlbum);
    line("year", t.year.left(t.year.indexOf(QChar(0))));
    line("comment", t.comment);
    line("trackText", t.trackText);
    line("track", QString::number(t.trackByte));
    line("genre", QString::number(t.genre));
    line("genreName", genreName(t.genre));
    line("hasLyrics3", boolean(t.hasLyrics3));
    line("lyrics3Size", QString::number(t.lyrics3Size));
    for (std::size_t k = 0; k < kKeptFieldIds.size(); ++k) {
        if (!t.keptFields[k].isEmpty()) {
            line(QStringLiteral("keptFields.") + QLatin1String(kKeptFieldIds[k]),
                 decodeCp1252(t.keptFields[k]));
        }
    }
    line("hasArtistOrAlbum", boolean(t.hasArtistOrAlbum));
    line("fileSize", QString::number(t.fileSize));
    return (text + QLatin1Char('\n')).toUtf8();
}

// The text of every kind of end, with names and values outside ASCII, against the values the
// reader gives, written line by line the plain way.
TEST_F(TagShow, TextIsEachValueAsTheReaderGivesIt)
{
    test::writeTailCorpus(music(), 2);
    put(QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.mp3"),
        QByteArray(300, '\x01') + "TAG" +
            QByteArray("Caf\xe9\x01\x7f\x80", 8).leftJustified(30, ' ') + QByteArray(30, '\0') +
            QByteArray("Album\t", 6).leftJustified(30, '\0') + QByteArray(4, '\0') +
            QByteArray(28, 'c') + QByteArray("\0\x07\xfe", 3));
    QStringList paths;
    ASSERT_TRUE(listSortedPaths(music(), EntryKind::Mp3Files, &paths));
    QByteArray expected;
    for (const QString &p : std::as_const(paths)) {
        Silent silent;
        expected += plainText(p, get_id3tag(p, silent, {}));
    }
    const test::ToolResult all = zov({"tag", "show", music()});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(all.out, expected);
    EXPECT_TRUE(expected.contains("genreName: \n")) << "a genre past the named ones";
    EXPECT_TRUE(expected.contains("\\u0001")) << "a control character escaped";
}

// One file's object as its values read, built the plain way: a QJsonObject, which Qt writes
// with its keys sorted; the sizes are doubles.
QJsonObject plainJson(const QString &path, const TagInfo &t)
{
    QJsonObject kept;
    for (std::size_t k = 0; k < kKeptFieldIds.size(); ++k) {
        if (!t.keptFields[k].isEmpty()) {
            kept.insert(QLatin1String(kKeptFieldIds[k]), decodeCp1252(t.keptFields[k]));
        }
    }
    return QJsonObject{
        {"path", path},
        {"tagPresent", t.tagPresent},
        {"title", t.title},
        {"artist", t.artist},
        {"album", t.album},
        {"longTitle", t.longTitle},
        {"longArtist", t.longArtist},
        {"longAlbum", t.longAlbum},
        {"year", t.year},
        {"comment", t.comment},
        {"trackText", t.trackText},
        {"track", int(t.trackByte)},
        {"genre", int(t.genre)},
        {"genreName", genreName(t.genre)},
        {"hasLyrics3", t.hasLyrics3},
        {"lyrics3Size", double(t.lyrics3Size)},
        {"keptFields", kept},
        {"hasArtistOrAlbum", t.hasArtistOrAlbum},
        {"fileSize", double(t.fileSize)},
    };
}

// The JSON of every kind of end, with names and texts that need escapes (quotes, backslashes,
// control characters, text outside ASCII and outside the first plane), every kept field of a
// Lyrics3 block and sizes of many digits, against the document Qt writes of the values the
// reader gives.
TEST_F(TagShow, JsonIsTheDocumentQtWritesOfTheValues)
{
    test::writeTailCorpus(music(), 2);
    const auto field = [](const QByteArray &id, const QByteArray &value) {
        return id + QByteArray::number(value.size()).rightJustified(5, '0') + value;
    };
    const QByteArray texts[] = {QByteArray("M\xfcller \xc4rger \xdf", 14),
                                "a \"quote\" and a \\ backslash", QByteArray("\x01\x1f\x7f\t\n\r\b\f", 8),
                                QByteArray("\x80\x8d\x9f\xa0\xff", 5)};
    const QString names[] = {QString::fromUtf8("M\xc3\xbcller \"quoted\" back\\slash"),
                             QString::fromUtf8("tab\tand \xf0\x9f\x98\x80"),
                             QStringLiteral("plain"), QStringLiteral("a\x01" "control")};
    for (int i = 0; i < 4; ++i) {
        const QByteArray &t = texts[i];
        QByteArray block = "LYRICSBEGIN" + field("IND", "110") + field("ETT", "Long " + t);
        for (const char *id : kKeptFieldIds) {
            if (QByteArray(id) != "IND") {
                block += field(id, QByteArray(id) + " " + t);
            }
        }
        block += QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
        const QByteArray tag = "TAG" + t.leftJustified(30, '\0') + t.leftJustified(30, ' ') +
                               t.leftJustified(30, '\0') + QByteArray(4, char(i == 0 ? 0 : '1')) +
                               t.leftJustified(28, '\0') + '\0' + char(i + 1) + char(250 - i);
        put(names[i] + QStringLiteral(".mp3"), QByteArray(300, '\x01') + block + tag);
    }
    // Sizes that a double of few digits would write with an exponent.
    for (const int size : {100000, 1000000}) {
        put(QStringLiteral("size %1.mp3").arg(size),
            QByteArray(size - 128, '\0') + "TAG" + QByteArray(125, 'x'));
    }
    // A name whose file is not there.
    ASSERT_TRUE(QFile::link(music() + "/nowhere/gone.mp3", music() + "/dangling.mp3"));
    QStringList paths;
    ASSERT_TRUE(listSortedPaths(music(), EntryKind::Mp3Files, &paths));
    QJsonArray list;
    for (const QString &p : std::as_const(paths)) {
        Silent silent;
        list.append(plainJson(p, get_id3tag(p, silent, {})));
    }
    const QByteArray expected = QJsonDocument(list).toJson();
    const test::ToolResult all = zov({"--json", "tag", "show", music()});
    EXPECT_EQ(all.out, expected);
    EXPECT_TRUE(expected.contains("\\u0001")) << "a control character escaped";
    EXPECT_TRUE(expected.contains("\\\"quote\\\"")) << "a quote escaped";
    EXPECT_TRUE(expected.contains("\"IMG\": ")) << "a kept field";
    EXPECT_TRUE(expected.contains("\"fileSize\": 1000000,")) << "a size of many digits";
    EXPECT_TRUE(expected.contains("\"fileSize\": -1,")) << "a file that cannot be read";
}

TEST_F(TagShow, NoFileGivesAnEmptyList)
{
    QDir().mkpath(music());
    const test::ToolResult r = zov({"--json", "tag", "show", music()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "[\n]\n");
}

} // namespace
} // namespace zov
