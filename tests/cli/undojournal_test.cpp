// zov-cli's journaled batches and undo at the edges of the journal: names that a line of the
// journal cannot hold, and journals that no batch wrote.
#include "cli/clitest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::readFile;
using test::taggedSong;

class CliUndoJournal : public test::CliTest {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(music())); }
    QString add(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(music() + "/" + relative).absolutePath());
        return put(relative, bytes);
    }
    // Every file and directory below music(), relative, sorted.
    QStringList tree() const
    {
        QStringList out;
        QDirIterator it(music(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            out << QDir(music()).relativeFilePath(it.next());
        }
        out.sort();
        return out;
    }
    QString work() const { return dir.filePath("work"); }
    static QStringList failedPaths(const QJsonObject &o)
    {
        QStringList out;
        for (const QJsonValue &v : o.value("failed").toArray()) {
            out << (v.isString() ? v.toString() : v.toObject().value("path").toString());
        }
        out.sort();
        return out;
    }
};

// Every journaled batch refuses a file whose name holds a line break or a carriage return
// (named, exit 1) and moves the rest; its undo then finds a journal it can read and puts
// every file back.
TEST_F(CliUndoJournal, EveryBatchRefusesANameTheJournalCannotHoldAndMovesTheRest)
{
    const struct {
        const char *what;
        QStringList files; // relative to music(); the first is a file that moves
        QStringList refused;
        QStringList run;
        QStringList undo;
    } cases[] = {
        {"structure create",
         {"good.mp3", "a\nb.mp3", "c\r.mp3"},
         {"a\nb.mp3", "c\r.mp3"},
         {"structure", "create", "--apply", music()},
         {"--yes", "undo"}},
        {"structure break",
         {"sub/good.mp3", "sub/a\nb.mp3", "sub/cover\r"},
         {"sub/a\nb.mp3", "sub/cover\r"},
         {"structure", "break", "--all", "--apply", music()},
         {"--yes", "undo"}},
        {"structure reorganize",
         {"sub/good.mp3", "sub/a\nb.mp3", "c\r.mp3"},
         {"sub/a\nb.mp3", "c\r.mp3"},
         {"structure", "reorganize", "--apply", music()},
         {"--yes", "undo"}},
        {"rename",
         {"good.mp3", "a\nb.mp3", "c\r.mp3"},
         {"a\nb.mp3", "c\r.mp3"},
         {"rename", "--apply", music()},
         {"--yes", "undo"}},
        {"cleanup",
         {"good_x.mp3", "a\nb_x.mp3", "cover\r_x.mp3"},
         {"a\nb_x.mp3", "cover\r_x.mp3"},
         {"cleanup", "--all-files", "--script", "_x:", "--apply", music()},
         {"cleanup", "--undo"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(music()).removeRecursively() && QDir().mkpath(music()));
        for (const QString &f : c.files) {
            add(f, taggedSong(f.toUtf8()));
        }
        const QStringList before = tree();
        QStringList refused;
        for (const QString &f : c.refused) {
            refused << music() + "/" + f;
        }
        refused.sort();
        // The plan says so already, and changes nothing.
        if (c.run.first() == "structure") {
            QStringList plan = c.run;
            plan.removeAll("--apply");
            const test::ToolResult p = zov(QStringList{"--json"} + plan);
            EXPECT_EQ(p.exitCode, 1) << p.err.toStdString();
            const QJsonObject o = QJsonDocument::fromJson(p.out).object();
            EXPECT_EQ(failedPaths(o), refused) << p.out.toStdString();
            for (const QJsonValue &m : o.value("moves").toArray()) {
                EXPECT_FALSE(refused.contains(m.toObject().value("from").toString()));
            }
            EXPECT_EQ(tree(), before);
        }
        const test::ToolResult r = zov(QStringList{"--json"} + c.run);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        for (const QString &f : c.refused) {
            EXPECT_TRUE(QFile::exists(music() + "/" + f)) << "stays: " << f.toStdString();
        }
        EXPECT_EQ(failedPaths(QJsonDocument::fromJson(r.out).object()), refused)
            << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(music() + "/" + c.files.first())) << "the others move";

        const test::ToolResult u = zov(QStringList{"--json"} + c.undo);
        EXPECT_EQ(u.exitCode, 0) << u.err.toStdString() << u.out.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(u.out).object().value("restored").toArray().size(), 1);
        EXPECT_EQ(tree(), before);
    }
}

// An undo journal that no batch wrote moves nothing the batch did not move: a NUL in a path
// makes the journal damaged, and a pair added by hand to a real journal is left alone and named.
TEST_F(CliUndoJournal, UndoMovesOnlyWhatTheBatchMoved)
{
    const QString song = add("song.mp3", taggedSong("Song"));
    const QString outside = test::writeFile(dir.filePath("outside.mp3"), "no batch moved it");
    ASSERT_TRUE(QDir().mkpath(work()));
    const QString journalOld = work() + "/undo1.zov";
    const QString journalNew = work() + "/undo2.zov";

    // A NUL: the path would be cut short at it.
    test::writeFile(journalOld, (music() + "/a").toUtf8() + '\0' + "b.mp3\n");
    test::writeFile(journalNew, song.toUtf8() + '\n');
    test::ToolResult r = zov({"--json", "--yes", "undo"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("damaged")) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(song));
    EXPECT_FALSE(QFile::exists(music() + "/a"));
    EXPECT_TRUE(QFile::exists(journalOld)) << "kept for a look";

    // A real run, and a pair added to its journal: the run's file goes back, the other stays.
    r = zov({"rename", "--apply", music()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString renamed = music() + "/Nordlicht - Gold - Song.mp3";
    ASSERT_TRUE(QFile::exists(renamed));
    const QString target = music() + "/made/for/outside.mp3";
    {
        QFile oldFile(journalOld);
        QFile newFile(journalNew);
        ASSERT_TRUE(oldFile.open(QIODevice::Append) && newFile.open(QIODevice::Append));
        oldFile.write(target.toUtf8() + '\n');
        newFile.write(outside.toUtf8() + '\n');
    }
    r = zov({"--json", "--yes", "undo"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o.value("restored").toArray(),
              (QJsonArray{QJsonObject{{"from", renamed}, {"to", song}}}));
    EXPECT_EQ(o.value("left").toArray(),
              (QJsonArray{QJsonObject{{"from", outside}, {"to", target}}}));
    EXPECT_TRUE(r.out.contains(outside.toUtf8())) << "named in the messages";
    EXPECT_EQ(readFile(outside), "no batch moved it");
    EXPECT_FALSE(QFile::exists(music() + "/made"));
    EXPECT_TRUE(QFile::exists(song));
}

} // namespace
} // namespace zov
