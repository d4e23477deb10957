// The loading of an extraction's files on real files: the list's order, files that cannot be
// read, an empty list, and the progress and events a load gives the window.
#include "fromname/extractionloader.h"
#include "platform/progress.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

using test::audioFrames;
using test::ScriptedAnswerer;

// What a load did to the bars and the events, in order: "f<position>/<maximum>" for the files
// bar, "e" for a chance for events to run.
class RecordingProgress final : public Progress {
public:
    QStringList calls;
    void setFiles(int maximum, int position) override
    {
        calls << QStringLiteral("f%1/%2").arg(position).arg(maximum);
    }
    void setDirectories(int, int) override { calls << QStringLiteral("d"); }
    void setStatus(const QString &) override { calls << QStringLiteral("s"); }
    void processPendingEvents() override { calls << QStringLiteral("e"); }
};

test::RawTag sommer()
{
    test::RawTag t;
    t.title = "Sommer";
    t.artist = "Nordlicht";
    return t;
}

class ExtractionLoader : public testing::Test {
protected:
    QString put(const QString &name, const QByteArray &bytes, QDate modified = {}) const
    {
        const QString path = dir.filePath(name);
        test::writeFile(path, bytes);
        if (modified.isValid()) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            EXPECT_TRUE(f.setFileTime(QDateTime(modified, QTime(12, 0)),
                                      QFileDevice::FileModificationTime));
        }
        return path;
    }
    QTemporaryDir dir;
};

// The files come in the order given, not by name, each with its own name, date and tag.
TEST_F(ExtractionLoader, KeepsTheOrderGivenWithEachFilesNameDateAndTag)
{
    const QString c = put("c - Gold.mp3", audioFrames(1) + test::rawTag(sommer()), {1999, 5, 4});
    const QString a = put("a - Wind.mp3", audioFrames(2), {2003, 1, 2});
    const QString b = put("b.mp3", audioFrames(1), {1987, 12, 31});
    ScriptedAnswerer quiet;
    NoProgress progress;
    const LoadedFiles loaded = loadExtractionFiles({c, a, b}, {}, quiet, progress);
    ASSERT_EQ(loaded.files.size(), 3);
    EXPECT_TRUE(loaded.unreadable.isEmpty());
    const struct {
        QString name;
        QDate modified;
        bool tag;
    } expected[] = {
        {"c - Gold.mp3", {1999, 5, 4}, true},
        {"a - Wind.mp3", {2003, 1, 2}, false},
        {"b.mp3", {1987, 12, 31}, false},
    };
    for (qsizetype i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(loaded.files[i].name, expected[i].name);
        EXPECT_EQ(loaded.files[i].modified, expected[i].modified);
        EXPECT_EQ(loaded.files[i].tag.tagPresent, expected[i].tag);
        EXPECT_GT(loaded.files[i].tag.fileSize, 0);
    }
    EXPECT_EQ(loaded.files[0].tag.title, "Sommer");
    EXPECT_EQ(loaded.files[0].tag.artist, "Nordlicht");
}

// A file that cannot be read keeps its place with its name and nothing else, and is named by
// the reader's message at its turn; a file too short for a tag is read (no tag) and named by
// the same message, but is not unreadable.
TEST_F(ExtractionLoader, AFileThatCannotBeReadKeepsItsPlaceAndIsNamed)
{
    const QString first = put("First - Song.mp3", audioFrames(1) + test::rawTag(sommer()));
    const QString gone = dir.filePath("Gone - Song.mp3");
    const QString folder = dir.filePath("Folder - Song.mp3");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString shortFile = put("Short - Song.mp3", QByteArray(50, 'x'));
    const QString last = put("Last - Song.mp3", audioFrames(1));
    ScriptedAnswerer answerer;
    answerer.expect(BoxKind::Error, gone)
        .expect(BoxKind::Error, folder)
        .expect(BoxKind::Error, shortFile);
    NoProgress progress;
    const LoadedFiles loaded =
        loadExtractionFiles({first, gone, folder, shortFile, last}, {}, answerer, progress);
    ASSERT_EQ(loaded.files.size(), 5);
    EXPECT_EQ(loaded.unreadable, (QList<qsizetype>{1, 2}));
    const struct {
        QString name;
        bool readable;
        bool tag;
    } expected[] = {
        {"First - Song.mp3", true, true},    {"Gone - Song.mp3", false, false},
        {"Folder - Song.mp3", false, false}, {"Short - Song.mp3", true, false},
        {"Last - Song.mp3", true, false},
    };
    for (qsizetype i = 0; i < 5; ++i) {
        const ExtractionFile &f = loaded.files[i];
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_EQ(f.tag.tagPresent, expected[i].tag);
        EXPECT_EQ(f.modified.isValid(), expected[i].readable);
        EXPECT_EQ(f.tag.fileSize < 0, !expected[i].readable);
        if (!expected[i].readable) {
            EXPECT_TRUE(f.tag.title.isEmpty() && f.tag.artist.isEmpty());
        }
    }
    EXPECT_EQ(loaded.files[3].tag.fileSize, 50);
}

TEST_F(ExtractionLoader, AnEmptyListLoadsNothingAndShowsAnEmptyBar)
{
    ScriptedAnswerer quiet;
    RecordingProgress progress;
    const LoadedFiles loaded = loadExtractionFiles({}, {}, quiet, progress);
    EXPECT_TRUE(loaded.files.isEmpty());
    EXPECT_TRUE(loaded.unreadable.isEmpty());
    EXPECT_EQ(progress.calls, QStringList{"f0/0"});
}

// The bar starts empty and moves one file at a time to the end; events run once per file,
// before its turn. More files than the read-ahead holds at once, and a file that cannot be
// read among them, counted like the others.
TEST_F(ExtractionLoader, TheFilesBarCountsEveryFileAndEventsRunOncePerFile)
{
    for (const int n : {1, 3, 1500}) {
        SCOPED_TRACE(n);
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            paths << put(QStringLiteral("%1 - Song.mp3").arg(i, 5, 10, QLatin1Char('0')),
                         audioFrames(1));
        }
        ScriptedAnswerer answerer;
        if (n > 1) {
            ASSERT_TRUE(QFile::remove(paths[1]));
            answerer.expect(BoxKind::Error, paths[1]);
        }
        RecordingProgress progress;
        const LoadedFiles loaded = loadExtractionFiles(paths, {}, answerer, progress);
        ASSERT_EQ(loaded.files.size(), n);
        QStringList expected{QStringLiteral("f0/%1").arg(n)};
        for (int i = 1; i <= n; ++i) {
            expected << QStringLiteral("e") << QStringLiteral("f%1/%2").arg(i).arg(n);
        }
        EXPECT_EQ(progress.calls, expected);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(loaded.files[i].name, QFileInfo(paths[i]).fileName());
        }
    }
}

} // namespace
} // namespace zov
