#include "app/session.h"
#include "platform/instancechannel.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace zov {
namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8()); }
    Locations locations() const { return {dir.filePath("config"), dir.filePath("work")}; }
    QString workFile(const char *name) const { return locations().workDir + "/" + name; }
    QTemporaryDir dir;
};

TEST_F(SessionTest, UndoFollowsTheJournal)
{
    test::ScriptedAnswerer answers;
    Session session(locations(), answers);
    struct Case {
        const char *what;
        QByteArray oldLines, newLines;
        bool available;
    };
    const Case cases[] = {
        {"no journal", {}, {}, false},
        {"an empty journal", "", "", false},
        {"one pair", "/m/a.mp3\n", "/m/b.mp3\n", true},
        {"a pair cut short by a crash", "/m/a.mp3\n", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(workFile("undo1.zov"));
        QFile::remove(workFile("undo2.zov"));
        if (!c.oldLines.isNull()) {
            test::writeFile(workFile("undo1.zov"), c.oldLines);
            test::writeFile(workFile("undo2.zov"), c.newLines);
        }
        session.updateUndoAvailability();
        EXPECT_EQ(session.renameSession().undoEnabled, c.available);
    }
}

TEST_F(SessionTest, AShutdownThatCannotSaveSaysSo)
{
    test::ScriptedAnswerer answers;
    Session session(locations(), answers);
    ASSERT_TRUE(session.loadSettings(kNominalScreen));
    // ZOV.INI's place is taken by a directory: the save cannot replace it.
    ASSERT_TRUE(QFile::remove(locations().configDir + "/ZOV.INI"));
    ASSERT_TRUE(QDir().mkpath(locations().configDir + "/ZOV.INI"));
    answers.expect(BoxKind::Error, "The settings could not be saved in ZOV.INI.");
    session.shutdown(IniShutdownState{}, false);
}

TEST_F(SessionTest, TheChannelTakesOnlyAnExistingAbsolutePath)
{
    const QString runtime = dir.filePath("runtime");
    QDir().mkpath(runtime);
    InstanceChannel channel(runtime);
    ASSERT_TRUE(channel.listen());
    QStringList received;
    QObject::connect(&channel, &InstanceChannel::pathReceived,
                     [&received](const QString &path) { received << path; });
    const QString existing = dir.filePath("music");
    QDir().mkpath(existing);

    // A sender on another thread, so that this one's event loop serves the channel. Its
    // answer is atomic: QThread::wait orders it inside Qt, where the thread sanitizer does
    // not see it.
    const auto sendFromThread = [&](const QString &path) {
        std::atomic<bool> sent{false};
        QThread *t = QThread::create([&] { sent = InstanceChannel::send(runtime, path); });
        t->start();
        QDeadlineTimer deadline(10000);
        while (!t->isFinished() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        t->wait();
        delete t;
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return sent.load();
    };
    for (const QString &refused : {QString("music"), dir.filePath("gone"), QString()}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_TRUE(sendFromThread(refused));
        EXPECT_EQ(received.count(), 0);
    }
    EXPECT_TRUE(sendFromThread(existing + "/./"));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0), existing);

    // Nobody listens: the sender hears so and says nothing more.
    EXPECT_FALSE(InstanceChannel::send(dir.filePath("elsewhere"), existing));
}

} // namespace
} // namespace zov
