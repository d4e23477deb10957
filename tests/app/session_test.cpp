#include "app/session.h"
#include "app/structurestep.h"
#include "cleanup/cleanuprun.h"
#include "platform/batchlock.h"
#include "platform/filelock.h"
#include "platform/instancechannel.h"
#include "platform/language.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>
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

// The progress of a batch that, on each file, sees whether another process could take the
// work directory's batch lock: it must never.
class LockWatch final : public Progress {
public:
    explicit LockWatch(QString workDir) : m_lock(BatchLock::path(workDir)) {}
    void setFiles(int, int) override {}
    void setDirectories(int, int) override {}
    void setStatus(const QString &) override {}
    void processPendingEvents() override
    {
        ++looks;
        const FileLock other(m_lock, FileLock::Wait::No);
        free += other.locked() ? 1 : 0;
    }
    int looks = 0;
    int free = 0;

private:
    QString m_lock;
};

// The window's batches, as the session runs them: while another process holds the work
// directory, each stops with the message and changes nothing; a rename with the build before
// it holds the directory from the build's first move to its last rename.
TEST_F(SessionTest, OneBatchAtATimeHoldsTheWorkDirectory)
{
    const QString music = dir.filePath("music");
    ASSERT_TRUE(QDir().mkpath(music + "/sub"));
    test::writeFile(music + "/sub/a_x.mp3", test::taggedSong("One", 1, "A", "B"));
    test::writeFile(music + "/b_x.mp3", test::taggedSong("Two", 1, "A", "B"));
    test::ScriptedAnswerer answers;
    Session session(locations(), answers);
    ASSERT_TRUE(session.loadSettings(kNominalScreen));
    NoHost host;
    LockWatch watch(locations().workDir);
    // An earlier batch's journal, which no refused batch may touch.
    RenameInputs run;
    run.directory = music;
    run.includeSubdirectories = true;
    run.create = true;
    SessionStructureStep step(session, host, watch, music, {});
    const RenameRunResult first = session.rename(run, host, watch, &step);
    ASSERT_TRUE(first.completed);
    ASSERT_EQ(first.renamed.size(), 2);
    EXPECT_GT(watch.looks, 2);
    EXPECT_EQ(watch.free, 0) << "the lock is held through the build and the renames";
    // Another process takes the lock (and makes its file, which the first batch removed).
    const FileLock other(BatchLock::path(locations().workDir), FileLock::Wait::No);
    ASSERT_TRUE(other.locked());
    const test::Snapshot before = test::snapshot(music);
    const test::Snapshot journal = test::snapshot(locations().workDir);
    NoProgress progress;
    const QString busy = BatchLock::busyMessage(locations().workDir);
    session.renameSession().undoEnabled = true;
    session.renameSession().journalFromThisSession = true;
    answers.expect(BoxKind::Error, busy);
    EXPECT_TRUE(session.rename(run, host, progress, &step).busy);
    answers.expect(BoxKind::Error, busy);
    EXPECT_TRUE(session.undo(host, progress).busy);
    for (const Session::StructureCommand command :
         {Session::StructureCommand::Create, Session::StructureCommand::Break,
          Session::StructureCommand::Reorganize}) {
        StructureCommandInputs in;
        in.directory = music;
        in.settings = session.structureSettings();
        in.breakMode = BreakMode::All;
        answers.expect(BoxKind::Error, busy);
        const StructureReport r = session.structure(command, in, host, progress);
        EXPECT_TRUE(r.busy);
        EXPECT_FALSE(r.applied);
    }
    CleanupInputs cleanup;
    cleanup.paths = {music + "/b_x.mp3"};
    cleanup.script = "_x:";
    cleanup.workDir = locations().workDir;
    cleanup.allFiles = true;
    answers.expect(BoxKind::Error, busy);
    EXPECT_TRUE(CleanupRun(cleanup, answers, progress, host).run().busy);
    answers.expect(BoxKind::Error, busy);
    EXPECT_TRUE(undoCleanup(locations().workDir, answers, progress, host).busy);
    EXPECT_EQ(test::differences(before, test::snapshot(music)), "");
    EXPECT_EQ(test::differences(journal, test::snapshot(locations().workDir)), "");

    // A preview and a plan change no journal: they run.
    EXPECT_TRUE(session.previewRename(run, host, progress).completed);
    StructureCommandInputs plan;
    plan.directory = music;
    plan.settings = session.structureSettings();
    plan.apply = false;
    EXPECT_FALSE(session.structure(Session::StructureCommand::Create, plan, host, progress).busy);
}

// Where ZOV.INI names no directory to show ("/", as the default file has it) or one that is
// gone, the user's music directory is shown, or the home directory when there is none; the
// music directory is the one the desktop's user directories name, else ~/Music.
TEST_F(SessionTest, TheFirstDirectoryIsTheMusicDirectoryWhenNoneIsSet)
{
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    const QString home = dir.filePath("home");
    const QString shown = dir.filePath("shown");
    ASSERT_TRUE(QDir().mkpath(home + "/.config"));
    ASSERT_TRUE(QDir().mkpath(shown));
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));

    struct Case {
        const char *what;
        QStringList directories;  // made under the home directory
        QByteArray userDirs;      // the desktop's user-dirs.dirs, none when null
        QString startDirectory;   // from the command line
        QString lastDirectory;    // of ZOV.INI
        QString expected;         // under the home directory, or absolute
        bool reported;            // the message that the last directory is gone
    };
    const QString gone = dir.filePath("gone");
    const Case cases[] = {
        {"nothing set, ~/Music", {"Music"}, {}, {}, "/", "Music", false},
        {"nothing set, no music directory", {}, {}, {}, "/", "", false},
        {"an empty line", {"Music"}, {}, {}, "", "Music", false},
        {"the user directories name another one",
         {"Music", "Musik"},
         "XDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         {},
         "/",
         "Musik",
         false},
        {"the one they name does not exist", {}, "XDG_MUSIC_DIR=\"$HOME/Musik\"\n", {}, "/", "",
         false},
        {"the last directory", {"Music"}, {}, {}, shown, shown, false},
        {"the last directory is gone", {"Music"}, {}, {}, gone, "Music", true},
        {"the last directory is gone, no music directory", {}, {}, {}, gone, "", true},
        {"from the command line", {"Music"}, {}, shown, gone, shown, false},
        {"gone from the command line", {"Music"}, {}, gone, shown, "Music", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *made : {"Music", "Musik"}) {
            ASSERT_TRUE(QDir(home + "/" + made).removeRecursively());
        }
        for (const QString &made : c.directories) {
            ASSERT_TRUE(QDir().mkpath(home + "/" + made));
        }
        QFile::remove(home + "/.config/user-dirs.dirs");
        if (!c.userDirs.isNull()) {
            test::writeFile(home + "/.config/user-dirs.dirs", c.userDirs);
        }
        const QString expected = c.expected.startsWith('/')
                                     ? c.expected
                                     : QDir::cleanPath(home + "/" + c.expected);
        test::ScriptedAnswerer answers;
        if (c.reported) {
            answers.expect(BoxKind::Warning,
                           "ZOV will use " + expected + " as startup directory!\nFollowing "
                           "diretory doesn´t exist anymore!\n\n" + gone);
        }
        Session session(locations(), answers);
        session.settings().lastDirectory = c.lastDirectory;
        EXPECT_EQ(session.firstDirectory(c.startDirectory).toStdString(), expected.toStdString());
        EXPECT_EQ(defaultStartDirectory().toStdString(),
                  QDir::cleanPath(home + "/" + (c.directories.isEmpty() ? "" : c.directories.last()))
                      .toStdString());
    }
}

TEST(BatchLockMessages, SpeakGerman)
{
    setLanguage(Language::German);
    const QString busy = BatchLock::busyMessage("/w");
    const QString failed = BatchLock("/proc/no such place", FileLock::Wait::No).refusal();
    setLanguage(Language::English);
    EXPECT_TRUE(busy.startsWith("Auf diesem Arbeitsverzeichnis läuft schon")) << busy.toStdString();
    EXPECT_TRUE(failed.startsWith("Das Arbeitsverzeichnis konnte")) << failed.toStdString();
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
