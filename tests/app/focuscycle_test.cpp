#include "app/focuscycle.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zov {
namespace {

const QString kFailedText = QStringLiteral(
    "It isn´t possible to assign old directory structure!\nYou´re now one level back.\n\n"
    "Following directory doesn´t exist anymore!\n\n");

class RecordingProgress final : public Progress {
public:
    void setFiles(int, int) override {}
    void setDirectories(int maximum, int position) override { calls.append({maximum, position}); }
    void setStatus(const QString &) override {}
    void processPendingEvents() override {}

    QList<QPair<int, int>> calls;
};

// Passes every box on to a script, after letting the test look around while it is shown.
class WatchingAnswerer final : public Interaction {
public:
    WatchingAnswerer(Interaction &inner, std::function<void()> watch)
        : m_inner(inner), m_watch(std::move(watch))
    {
    }
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override
    {
        m_watch();
        return m_inner.ask(kind, text, buttons);
    }

private:
    Interaction &m_inner;
    std::function<void()> m_watch;
};

class FocusCycleTest : public ::testing::Test {
public:
    QString at(const QString &relative) const { return collection.path() + '/' + relative; }
    void mkdirs(const QStringList &relatives) const
    {
        for (const QString &r : relatives) {
            ASSERT_TRUE(QDir().mkpath(at(r))) << r.toStdString();
        }
    }
    void rename(const QString &from, const QString &to) const
    {
        ASSERT_TRUE(QDir().rename(at(from), at(to)));
    }
    QString workFile(const char *name) const { return work.path() + '/' + name; }
    QByteArray siblingsFile() const { return test::readFile(workFile("DIR.ZOV")); }

    QTemporaryDir collection;
    QTemporaryDir work;
    test::ScriptedAnswerer ui;
    RecordingProgress progress;
};

TEST_F(FocusCycleTest, TheSiblingsAreTheSubdirectoriesOfTheParent)
{
    mkdirs({"m/a/inner", "m/b", "m/.hidden", "m/Björk"});
    test::writeFile(at("m/file.mp3"), "x");
    ASSERT_TRUE(QFile::link(at("m/b"), at("m/link")));
    const QByteArray expected = ".hidden\nBjörk\na\nb\n";

    for (const char *shown : {"m/a", "m/a/", "m/./b", "m/.hidden"}) {
        SCOPED_TRACE(shown);
        QFile::remove(workFile("DIR.ZOV"));
        ASSERT_TRUE(writeSiblings(at(shown), work.path()));
        QByteArray written = siblingsFile();
        // the order of the file is of no importance; compare sorted lines
        QList<QByteArray> lines = written.split('\n');
        EXPECT_EQ(lines.takeLast(), "") << "the last line ends with LF";
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines.join('\n') + '\n', expected);
        EXPECT_FALSE(written.contains('\r'));
    }
}

TEST_F(FocusCycleTest, AtTheRootTheRootsSubdirectoriesAreListed)
{
    ASSERT_TRUE(writeSiblings("/", work.path()));
    QStringList lines = QString::fromUtf8(siblingsFile()).split('\n', Qt::SkipEmptyParts);
    QStringList expected =
        QDir("/").entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    lines.sort();
    expected.sort();
    EXPECT_EQ(lines, expected);
}

TEST_F(FocusCycleTest, AnUnreadableParentLeavesNoSiblingsFile)
{
    test::writeFile(workFile("DIR.ZOV"), "stale\n");
    EXPECT_FALSE(writeSiblings(at("gone/a"), work.path()));
    EXPECT_FALSE(QFileInfo::exists(workFile("DIR.ZOV")));
}

TEST_F(FocusCycleTest, TheWalkBackFollowsOnlyAnUnambiguousRename)
{
    const struct {
        const char *name;
        QStringList dirs;
        QString shown;
        std::function<void(FocusCycleTest &)> meanwhile;
        QString reached;
        QString followed; // "old>new": the rename followed; empty: nothing followed
        QString failed;   // empty: no box
    } cases[] = {
        {"unchanged", {"m/a", "m/b"}, "m/a", [](FocusCycleTest &) {}, "m/a", "", ""},
        {"renamed",
         {"m/a", "m/x"},
         "m/a",
         [](FocusCycleTest &t) { t.rename("m/a", "m/b"); },
         "m/b",
         "m/a>m/b",
         ""},
        {"renamed, line ends CR LF",
         {"m/a", "m/x"},
         "m/a",
         [](FocusCycleTest &t) {
             t.rename("m/a", "m/b");
             test::writeFile(t.workFile("DIR.ZOV"), "a\r\nx\r\n");
         },
         "m/b",
         "m/a>m/b",
         ""},
        {"renamed, and a sibling created",
         {"m/a", "m/x"},
         "m/a",
         [](FocusCycleTest &t) {
             t.rename("m/a", "m/b");
             t.mkdirs({"m/c"});
         },
         "m",
         "",
         "m/a"},
        {"renamed, a file created",
         {"m/a"},
         "m/a",
         [](FocusCycleTest &t) {
             t.rename("m/a", "m/b");
             test::writeFile(t.at("m/c"), "not a directory");
         },
         "m/b",
         "m/a>m/b",
         ""},
        {"deleted",
         {"m/a", "m/x"},
         "m/a",
         [](FocusCycleTest &t) { ASSERT_TRUE(QDir(t.at("m/a")).removeRecursively()); },
         "m",
         "",
         "m/a"},
        {"renamed, without DIR.ZOV",
         {"m/a"},
         "m/a",
         [](FocusCycleTest &t) {
             t.rename("m/a", "m/b");
             QFile::remove(t.workFile("DIR.ZOV"));
         },
         "m",
         "",
         "m/a"},
        // DIR.ZOV holds the names of the level of the shown directory: a level above it is
        // followed only when it is the only subdirectory there not among those names.
        {"an upper level renamed",
         {"m/a/x", "m/a/y"},
         "m/a/x",
         [](FocusCycleTest &t) { t.rename("m/a", "m/b"); },
         "m/b/x",
         "m/a>m/b",
         ""},
        {"an upper level renamed, beside a sibling",
         {"m/a/x", "m/a/y", "m/c"},
         "m/a/x",
         [](FocusCycleTest &t) { t.rename("m/a", "m/b"); },
         "m",
         "",
         "m/a"},
        {"below the shown directory",
         {"m/a"},
         "m/a/deeper",
         [](FocusCycleTest &) {},
         "m/a",
         "",
         "m/a/deeper"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(collection.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(collection.path()));
        mkdirs(c.dirs);
        ASSERT_TRUE(writeSiblings(at(c.shown), work.path()));
        c.meanwhile(*this);
        test::ScriptedAnswerer answers;
        if (!c.failed.isEmpty()) {
            answers.expect(BoxKind::Information, kFailedText);
        }
        progress.calls.clear();

        const WalkBack walk = walkBack(at(c.shown), work.path(), answers, progress);

        EXPECT_EQ(walk.reached, at(c.reached));
        EXPECT_EQ(walk.complete, c.failed.isEmpty());
        EXPECT_EQ(walk.failedPrefix, c.failed.isEmpty() ? QString() : at(c.failed));
        const QStringList followed = c.followed.split('>', Qt::SkipEmptyParts);
        EXPECT_EQ(walk.followed(), !followed.isEmpty());
        if (followed.size() == 2) {
            EXPECT_EQ(walk.followedFrom, at(followed[0]));
            EXPECT_EQ(walk.followedTo, at(followed[1]));
        }
        if (!c.failed.isEmpty()) {
            EXPECT_EQ(answers.shown(), QStringList{kFailedText + at(c.failed)});
        }
        EXPECT_FALSE(QFileInfo::exists(workFile("DIR.ZOV")));
        EXPECT_FALSE(QFileInfo::exists(workFile("DIR2.ZOV")));
        ASSERT_FALSE(progress.calls.isEmpty());
        EXPECT_EQ(progress.calls.last(), qMakePair(100, 0));
        for (const auto &call : progress.calls) {
            EXPECT_EQ(call.first, 100);
            EXPECT_TRUE(call.second >= 0 && call.second <= 100 && call.second % 10 == 0);
        }
        // Only a missing level is compared.
        EXPECT_EQ(progress.calls.size() == 1, c.reached == c.shown && c.failed.isEmpty());
    }
}

TEST_F(FocusCycleTest, TheUnknownSubdirectoriesAreInDir2WhileTheBoxIsShown)
{
    mkdirs({"m/a", "m/x", "m/.h"});
    ASSERT_TRUE(writeSiblings(at("m/a"), work.path()));
    rename("m/a", "m/b");
    mkdirs({"m/Öl"});
    QByteArray unknown;
    ui.expect(BoxKind::Information, kFailedText + at("m/a"));
    WatchingAnswerer watching(ui, [&] { unknown = test::readFile(workFile("DIR2.ZOV")); });

    EXPECT_EQ(walkBack(at("m/a"), work.path(), watching, progress).reached, at("m"));
    EXPECT_EQ(unknown, "b\nÖl\n");
}

TEST_F(FocusCycleTest, TheRootIsAlwaysReached)
{
    EXPECT_EQ(walkBack("/", work.path(), ui, progress).reached, "/");

    // A directory of the root that vanished: no rename to follow, the walk stays at the root.
    ASSERT_TRUE(writeSiblings("/", work.path()));
    const QString gone = "/" + QFileInfo(collection.path()).fileName() + "-gone";
    ui.expect(BoxKind::Information, kFailedText + gone);
    const WalkBack walk = walkBack(gone, work.path(), ui, progress);
    EXPECT_EQ(walk.reached, "/");
    EXPECT_FALSE(walk.complete);
}

TEST_F(FocusCycleTest, TheCycleWaitsWhileBusy)
{
    mkdirs({"m/a"});
    bool busy = true;
    FocusCycle cycle(work.path(), [&] { return busy; });

    EXPECT_FALSE(cycle.deactivate(at("m/a")));
    EXPECT_FALSE(cycle.isInactive());
    EXPECT_FALSE(QFileInfo::exists(workFile("DIR.ZOV")));

    busy = false;
    EXPECT_TRUE(cycle.deactivate(at("m/a")));
    EXPECT_TRUE(cycle.isInactive());
    rename("m/a", "m/b");

    busy = true;
    EXPECT_FALSE(cycle.activate(at("m/a"), ui, progress));
    EXPECT_TRUE(cycle.isInactive());
    EXPECT_TRUE(QFileInfo::exists(workFile("DIR.ZOV")));

    busy = false;
    const auto walk = cycle.activate(at("m/a"), ui, progress);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->reached, at("m/b"));
    EXPECT_FALSE(cycle.isInactive());
    EXPECT_FALSE(cycle.activate(at("m/b"), ui, progress)) << "already active";
}

TEST_F(FocusCycleTest, OnlyTheFirstDeactivationWritesTheSiblings)
{
    mkdirs({"m/a", "m/x"});
    FocusCycle cycle(work.path(), nullptr);
    ASSERT_TRUE(cycle.deactivate(at("m/a")));
    rename("m/a", "m/b");
    EXPECT_FALSE(cycle.deactivate(at("m/b")));
    EXPECT_EQ(walkBack(at("m/a"), work.path(), ui, progress).reached, at("m/b"))
        << "DIR.ZOV still names a, not b";
}

TEST_F(FocusCycleTest, TheBoxOfTheWalkBackDoesNotDeactivate)
{
    mkdirs({"m/a"});
    FocusCycle cycle(work.path(), nullptr);
    ASSERT_TRUE(cycle.deactivate(at("m/a")));
    ASSERT_TRUE(QDir(at("m/a")).removeRecursively());
    ui.expect(BoxKind::Information, kFailedText + at("m/a"));
    bool deactivatedDuringTheBox = true;
    bool activatedDuringTheBox = true;
    WatchingAnswerer watching(ui, [&] {
        deactivatedDuringTheBox = cycle.deactivate(at("m"));
        activatedDuringTheBox = cycle.activate(at("m"), ui, progress).has_value();
    });

    const auto walk = cycle.activate(at("m/a"), watching, progress);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->reached, at("m"));
    EXPECT_FALSE(deactivatedDuringTheBox);
    EXPECT_FALSE(activatedDuringTheBox);
    EXPECT_FALSE(cycle.isInactive());
    EXPECT_FALSE(QFileInfo::exists(workFile("DIR.ZOV")));
}

} // namespace
} // namespace zov
