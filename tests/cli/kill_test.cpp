// A rename run killed at any moment loses no file: Undo puts every file back under its old name.
#include "support/fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>

namespace zov {
namespace {

// Relative path -> content hash of every file below `root`.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(root).relativeFilePath(path),
                   QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Sha256));
    }
    return out;
}

void makeCollection(const QString &root)
{
    for (int i = 0; i < 1000; ++i) {
        const QString dir = root + QStringLiteral("/cd%1").arg(i / 250);
        QDir().mkpath(dir);
        QByteArray bytes = test::audioFrames(1) + QByteArray::number(i); // every file differs
        if (i % 17 != 0) {
            test::RawTag t;
            t.artist = "Artist " + QByteArray::number(i % 7);
            t.album = "Album";
            t.title = "Title " + QByteArray::number(i % 300); // collisions within a directory
            bytes += test::rawTag(t);
        }
        test::writeFile(dir + QStringLiteral("/%1 track.mp3").arg(i, 4, 10, QLatin1Char('0')),
                        bytes);
    }
}

int runCli(const QStringList &arguments, QProcess *process = nullptr)
{
    QProcess local;
    QProcess &p = process ? *process : local;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral(ZOV_CLI_PATH), arguments);
    if (process) {
        return 0;
    }
    p.waitForFinished(120000);
    return p.exitCode();
}

TEST(KillTest, UndoAfterARunKilledAtAnyMomentRestoresEveryFile)
{
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("music"));
    const QString work = dir.filePath(QStringLiteral("work"));
    const QStringList common{QStringLiteral("--work-dir"), work, QStringLiteral("--config-dir"),
                             dir.filePath(QStringLiteral("config"))};
    const QStringList renameArgs =
        common + QStringList{QStringLiteral("rename"), QStringLiteral("--apply"),
                             QStringLiteral("--recursive"), music};
    const QStringList undoArgs =
        common + QStringList{QStringLiteral("--yes"), QStringLiteral("undo")};
    makeCollection(music);
    const QMap<QString, QByteArray> before = snapshot(music);
    ASSERT_EQ(before.size(), 1000);

    // A whole run, to learn how long one takes.
    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(runCli(renameArgs), 0);
    const qint64 fullRun = std::max<qint64>(timer.elapsed(), 5);
    ASSERT_NE(snapshot(music).keys(), before.keys());
    ASSERT_EQ(runCli(undoArgs), 0);
    ASSERT_EQ(snapshot(music), before);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (int round = 0; round < 6; ++round) {
        const qint64 delay = random.bounded(int(fullRun));
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", killed after " << delay << " of "
                                        << fullRun << " ms");
        QProcess p;
        runCli(renameArgs, &p);
        ASSERT_TRUE(p.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delay));
        ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
        p.waitForFinished();
        if (QFile::exists(work + QStringLiteral("/undo2.zov"))) {
            runCli(undoArgs);
        }
        EXPECT_EQ(snapshot(music), before);
        if (snapshot(music) != before) {
            break;
        }
    }
}

} // namespace
} // namespace zov
