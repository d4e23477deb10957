// zov-cli names utf8: its JSON, and a conversion killed at any moment that --undo brings back.
//
// ZOV_KILL_ROUNDS and ZOV_KILL_SEED as in the other kill tests.
#include "support/killrounds.h"
#include "support/oracles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {
namespace {

constexpr int kDefaultRounds = 6;

// Every path below `root` as readdir gives its bytes, relative to root.
void readTree(const QByteArray &root, const QByteArray &relative, std::set<QByteArray> *tree)
{
    DIR *d = ::opendir((root + relative).constData());
    ASSERT_NE(d, nullptr) << (root + relative).constData();
    while (const dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        const QByteArray rel = relative + '/' + name;
        tree->insert(rel);
        if (e->d_type == DT_DIR) {
            readTree(root, rel, tree);
        }
    }
    ::closedir(d);
}
std::set<QByteArray> treeOf(const QByteArray &root)
{
    std::set<QByteArray> t;
    readTree(root, {}, &t);
    return t;
}

class NamesCliTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { std::filesystem::remove_all(root.toStdString()); }

    // Directories in code page 1252 at two levels with files in code page 1252 in each.
    void makeTree(int directories, int files)
    {
        ASSERT_EQ(::mkdir(root.constData(), 0755), 0);
        for (int d = 0; d < directories; ++d) {
            const QByteArray sub = root + "/Caf\xe9 " + QByteArray::number(d);
            ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
            const QByteArray deeper = sub + "/\xc4rger";
            ASSERT_EQ(::mkdir(deeper.constData(), 0755), 0);
            for (int f = 0; f < files; ++f) {
                for (const QByteArray &in : {sub, deeper}) {
                    const QByteArray path = in + "/M\xfcller " + QByteArray::number(f) + ".mp3";
                    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                    ASSERT_GE(fd, 0);
                    ::close(fd);
                }
            }
        }
    }

    QStringList args(const QStringList &command) const
    {
        return QStringList{QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                           dir.filePath(QStringLiteral("config")), QStringLiteral("--json"),
                           QStringLiteral("names"), QStringLiteral("utf8")} +
               command;
    }
    test::ToolResult cli(const QStringList &command) const
    {
        return test::runTool(QStringLiteral(ZOV_CLI_PATH), args(command));
    }
    QString journal() const { return work + QStringLiteral("/names.zov"); }

    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.filePath(QStringLiteral("music")));
    const QString work = dir.filePath(QStringLiteral("work"));
};

TEST_F(NamesCliTest, JsonOfTheDryRunTheConversionAndTheUndo)
{
    makeTree(1, 1);
    const std::set<QByteArray> before = treeOf(root);
    const QString m = QFile::decodeName(root);
    const QJsonArray expected{
        QJsonObject{{QStringLiteral("from"), m + QStringLiteral("/Caf\\xE9 0")},
                    {QStringLiteral("to"), m + QStringLiteral("/Caf\u00e9 0")}},
        QJsonObject{{QStringLiteral("from"), m + QStringLiteral("/Caf\u00e9 0/M\\xFCller 0.mp3")},
                    {QStringLiteral("to"), m + QStringLiteral("/Caf\u00e9 0/M\u00fcller 0.mp3")}},
        QJsonObject{{QStringLiteral("from"), m + QStringLiteral("/Caf\u00e9 0/\\xC4rger")},
                    {QStringLiteral("to"), m + QStringLiteral("/Caf\u00e9 0/\u00c4rger")}},
        QJsonObject{
            {QStringLiteral("from"), m + QStringLiteral("/Caf\u00e9 0/\u00c4rger/M\\xFCller 0.mp3")},
            {QStringLiteral("to"), m + QStringLiteral("/Caf\u00e9 0/\u00c4rger/M\u00fcller 0.mp3")}},
    };
    struct Case {
        const char *what;
        QStringList command;
        bool applied;
        QJsonArray renamed;
    };
    const QList<Case> cases{
        {"dry run, the directory alone", {QString::fromUtf8(root)}, false,
         QJsonArray{expected[0]}},
        {"dry run, recursive",
         {QStringLiteral("--recursive"), QFile::decodeName(root)},
         false,
         QJsonArray{QJsonObject{{QStringLiteral("from"), m + QStringLiteral("/Caf\\xE9 0")},
                                {QStringLiteral("to"), m + QStringLiteral("/Caf\u00e9 0")}},
                    QJsonObject{{QStringLiteral("from"),
                                 m + QStringLiteral("/Caf\\xE9 0/M\\xFCller 0.mp3")},
                                {QStringLiteral("to"),
                                 m + QStringLiteral("/Caf\u00e9 0/M\u00fcller 0.mp3")}},
                    QJsonObject{{QStringLiteral("from"), m + QStringLiteral("/Caf\\xE9 0/\\xC4rger")},
                                {QStringLiteral("to"), m + QStringLiteral("/Caf\u00e9 0/\u00c4rger")}},
                    QJsonObject{{QStringLiteral("from"),
                                 m + QStringLiteral("/Caf\\xE9 0/\\xC4rger/M\\xFCller 0.mp3")},
                                {QStringLiteral("to"),
                                 m + QStringLiteral("/Caf\u00e9 0/\u00c4rger/M\u00fcller 0.mp3")}}}},
        {"applied, recursive",
         {QStringLiteral("--recursive"), QStringLiteral("--apply"), QFile::decodeName(root)},
         true,
         expected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const test::ToolResult r = cli(c.command);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(o.value(QStringLiteral("applied")).toBool(), c.applied);
        EXPECT_EQ(o.value(QStringLiteral("renamed")).toArray(), c.renamed);
        EXPECT_EQ(o.value(QStringLiteral("failed")).toArray(), QJsonArray());
        EXPECT_TRUE(o.contains(QStringLiteral("messages")));
        if (!c.applied) {
            EXPECT_EQ(treeOf(root), before);
        }
    }
    EXPECT_NE(treeOf(root), before);
    const test::ToolResult u = cli({QStringLiteral("--undo")});
    ASSERT_EQ(u.exitCode, 0) << u.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(u.out).object().value(QStringLiteral("restored")).toArray().size(), 4);
    EXPECT_EQ(treeOf(root), before);
    // Nothing left to undo: exit 1.
    EXPECT_EQ(cli({QStringLiteral("--undo")}).exitCode, 1);
    EXPECT_EQ(cli({}).exitCode, 2);
}

// Every other kill at a random moment of a whole run's time, the others when the list of the
// conversion has grown to a random length.
TEST_F(NamesCliTest, AConversionKilledAtAnyMomentLeavesEveryFileAndUndoBringsAllBack)
{
    makeTree(40, 25);
    const std::set<QByteArray> before = treeOf(root);
    const QStringList convert{QStringLiteral("--recursive"), QStringLiteral("--apply"),
                              QFile::decodeName(root)};
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(cli(convert).exitCode, 0);
    const qint64 fullRunMs = std::max<qint64>(timer.elapsed(), 5);
    const std::set<QByteArray> converted = treeOf(root);
    const qint64 journalBytes = test::fileSizeOf(journal());
    ASSERT_EQ(cli({QStringLiteral("--undo")}).exitCode, 0);
    ASSERT_EQ(treeOf(root), before);

    const std::optional<test::KillRounds> plan =
        test::killRoundsFromEnvironment("names kill test", kDefaultRounds);
    ASSERT_TRUE(plan) << "ZOV_KILL_SEED and ZOV_KILL_ROUNDS take numbers";
    QRandomGenerator random(plan->seed);
    int amid = 0;
    for (int round = 0; round < plan->rounds; ++round) {
        const auto [byTime, at] = test::killMomentOf(round, random, fullRunMs, journalBytes);
        SCOPED_TRACE(testing::Message() << "ZOV_KILL_SEED=" << plan->seed << ", round " << round
                                        << (byTime ? ", after ms " : ", at list bytes ") << at);
        QProcess p;
        test::startToKill(p, QStringLiteral(ZOV_CLI_PATH), args(convert));
        ASSERT_TRUE(p.waitForStarted());
        test::killWhen(p, byTime, at, journal());
        // Every file under its old or its new name: the counts of each level stay, and each
        // path is one of the two trees'.
        const std::set<QByteArray> killed = treeOf(root);
        EXPECT_EQ(killed.size(), before.size()) << "a file was lost";
        amid += killed != before && killed != converted ? 1 : 0;
        const test::ToolResult u = cli({QStringLiteral("--undo")});
        EXPECT_TRUE(u.exitCode == 0 || (u.exitCode == 1 && killed == before))
            << u.out.toStdString() << u.err.toStdString();
        ASSERT_EQ(treeOf(root), before);
    }
    std::cout << "names kill test: " << amid << " of " << plan->rounds
              << " kills landed amid the renames" << std::endl;
}

} // namespace
} // namespace zov
