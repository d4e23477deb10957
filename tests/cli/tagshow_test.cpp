// zov-cli tag show over many files at once against the same command on each file alone (one
// file is read on the program's own thread, as the reader alone reads it).
#include "cli/clitest.h"
#include "platform/cp1252.h"
#include "platform/fileops.h"
#include "support/tailcorpus.h"
#include "tag/genres.h"
#include "tag/tagreader.h"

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

TEST_F(TagShow, NoFileGivesAnEmptyList)
{
    QDir().mkpath(music());
    const test::ToolResult r = zov({"--json", "tag", "show", music()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "[\n]\n");
}

} // namespace
} // namespace zov
