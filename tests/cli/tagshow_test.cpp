// zov-cli tag show over many files at once against the same command on each file alone (one
// file is read on the program's own thread, as the reader alone reads it).
#include "cli/clitest.h"
#include "platform/fileops.h"
#include "support/tailcorpus.h"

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

TEST_F(TagShow, NoFileGivesAnEmptyList)
{
    QDir().mkpath(music());
    const test::ToolResult r = zov({"--json", "tag", "show", music()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "[\n]\n");
}

} // namespace
} // namespace zov
