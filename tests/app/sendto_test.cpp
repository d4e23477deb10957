#include "app/sendto.h"
#include "app/session.h"
#include "platform/injectedfaults.h"
#include "platform/language.h"
#include "platform/progress.h"
#include "platform/workfilenames.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace zov {
namespace {

// Counts what the run shows on its bar.
class RecordedBar final : public Progress {
public:
    void setFiles(int max, int position) override
    {
        maximum = max;
        positions.append(position);
    }
    void setDirectories(int, int) override {}
    void setStatus(const QString &) override {}
    void processPendingEvents() override { ++events; }
    int maximum = -1;
    QList<int> positions;
    int events = 0;
};

// Free space as the test says; one file system or two as the test says, else as they are.
SendToVolumes volumes(qint64 freeBytes, std::optional<bool> sameFileSystem = std::nullopt)
{
    SendToVolumes v = SendToVolumes::system();
    v.freeBytes = [freeBytes](const QString &) { return freeBytes; };
    if (sameFileSystem) {
        v.sameFileSystem = [same = *sameFileSystem](const QString &, const QString &) {
            return same;
        };
    }
    return v;
}
constexpr qint64 kRoomy = qint64(1) << 40;

class SendToTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &d : {music(), copies(), work()}) {
            ASSERT_TRUE(QDir().mkpath(d));
        }
    }
    void TearDown() override { setLanguage(Language::English); }
    QString music() const { return dir.filePath("music"); }
    QString copies() const { return dir.filePath("copies"); }
    QString work() const { return dir.filePath("work"); }
    QString song(const QString &name) const { return music() + "/" + name; }
    QString copy(const QString &name) const { return copies() + "/" + name; }

    // The songs (name, content) in the music directory, listed in sendto.zov and read back.
    SendToList list(const QList<std::pair<QString, QByteArray>> &songs)
    {
        QStringList paths;
        for (const auto &[name, content] : songs) {
            test::writeFile(song(name), content);
            paths << song(name);
        }
        QString error;
        EXPECT_TRUE(writeSendToList(work(), paths, &error)) << error.toStdString();
        std::optional<SendToList> read = readSendToList(work(), &error);
        EXPECT_TRUE(read.has_value()) << error.toStdString();
        return read.value_or(SendToList{});
    }
    SendToResult send(const SendToList &files, SendToOperation operation, Interaction &answers,
                      SendToVolumes v = volumes(kRoomy), const QString &destination = {})
    {
        SendToRun run(files, operation, destination.isNull() ? copies() : destination, answers, bar,
                      std::move(v));
        return run.run();
    }
    // Every entry of the copies' directory, hidden ones included.
    QStringList copiesListed() const
    {
        return QDir(copies()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir dir;
    RecordedBar bar;
};

TEST_F(SendToTest, TheListHoldsTheExistingFilesInOrderWithTheirTotal)
{
    test::writeFile(song("Über.mp3"), QByteArray(300, 'u'));
    test::writeFile(song("a.mp3"), QByteArray(20, 'a'));
    const QStringList paths = {song("Über.mp3"), song("gone.mp3"), song("a.mp3"),
                               dir.filePath("elsewhere") + "/gone.mp3"};
    QString error;
    ASSERT_TRUE(writeSendToList(work(), paths, &error)) << error.toStdString();
    // UTF-8, one path a line, LF line ends.
    EXPECT_EQ(test::readFile(work() + "/sendto.zov"), (paths.join('\n') + '\n').toUtf8());
    const std::optional<SendToList> read = readSendToList(work(), &error);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->paths, (QStringList{song("Über.mp3"), song("a.mp3")}));
    EXPECT_EQ(read->count(), 2);
    EXPECT_EQ(read->totalSize, 320);
    EXPECT_EQ(read->sourceDirectory, dir.filePath("elsewhere") + "/"); // the last line's

    // A list written on another system, with CR LF, reads the same.
    test::writeFile(work() + "/sendto.zov", (song("a.mp3") + "\r\n").toUtf8());
    EXPECT_EQ(readSendToList(work(), &error)->paths, QStringList{song("a.mp3")});
    // A name that a line cannot hold is refused, and said.
    EXPECT_FALSE(writeSendToList(work(), {song("two\nlines.mp3")}, &error));
    EXPECT_TRUE(error.contains("line break")) << error.toStdString();
}

// Three files, the first two of which exist in the destination: each answer sequence decides
// which targets are overwritten; a target that is not there is always copied.
TEST_F(SendToTest, TheOverwriteAnswersDecideWhichTargetsAreReplaced)
{
    struct Case {
        const char *what;
        QList<Button> answers; // one per question
        QByteArray a, b;       // the targets' contents afterwards
    };
    const Case cases[] = {
        {"No keeps every existing target", {Button::No}, "old a", "old b"},
        {"All overwrites without asking again", {Button::All}, "new a", "new b"},
        {"OK overwrites and asks again", {Button::Ok, Button::Ok}, "new a", "new b"},
        {"OK then No", {Button::Ok, Button::No}, "new a", "old b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(copy("a.mp3"), "old a");
        test::writeFile(copy("b.mp3"), "old b");
        QFile::remove(copy("c.mp3"));
        const SendToList files = list({{"a.mp3", "new a"}, {"b.mp3", "new b"}, {"c.mp3", "new c"}});
        SendToResult result;
        {
            test::ScriptedAnswerer answers;
            for (const Button b : c.answers) {
                answers.expect(BoxKind::Error, "File exists!\n\nOverwrite?", b);
            }
            result = send(files, SendToOperation::Copy, answers);
        }
        EXPECT_EQ(result.outcome, SendToOutcome::Done);
        EXPECT_EQ(test::readFile(copy("a.mp3")), c.a);
        EXPECT_EQ(test::readFile(copy("b.mp3")), c.b);
        EXPECT_EQ(test::readFile(copy("c.mp3")), "new c");
        EXPECT_EQ(copiesListed(), (QStringList{"a.mp3", "b.mp3", "c.mp3"})) << "no temporary left";
        EXPECT_EQ(test::readFile(song("a.mp3")), "new a") << "a copy keeps its source";
        EXPECT_TRUE(result.failed.isEmpty());
        EXPECT_EQ(bar.maximum, 3);
        EXPECT_EQ(bar.positions.last(), 3);
    }
}

// The free space of the destination must exceed the total, unless the files are moved within
// one file system: that renames them and writes nothing.
TEST_F(SendToTest, FreeSpaceIsNeededExceptForAMoveWithinOneFileSystem)
{
    struct Case {
        const char *what;
        SendToOperation operation;
        qint64 free; // the total of the two files is 10 bytes
        std::optional<bool> sameFileSystem;
        bool proceeds;
    };
    const Case cases[] = {
        {"a copy to a full drive", SendToOperation::Copy, 0, std::nullopt, false},
        {"a copy with exactly the room", SendToOperation::Copy, 10, std::nullopt, false},
        {"a copy with a byte more", SendToOperation::Copy, 11, std::nullopt, true},
        {"a move within an almost full file system", SendToOperation::Move, 1, std::nullopt, true},
        {"a move to another, full file system", SendToOperation::Move, 1, false, false},
        {"a free space that cannot be told", SendToOperation::Copy, -1, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(copies()).removeRecursively();
        const SendToList files = list({{"a.mp3", "12345"}, {"b.mp3", "67890"}});
        ASSERT_EQ(files.totalSize, 10);
        test::ScriptedAnswerer answers;
        if (!c.proceeds) {
            answers.expect(BoxKind::Error, "Not enough diskspace on destination drive!");
        }
        const SendToResult result =
            send(files, c.operation, answers, volumes(c.free, c.sameFileSystem));
        EXPECT_EQ(result.outcome, c.proceeds ? SendToOutcome::Done : SendToOutcome::NotEnoughSpace);
        EXPECT_EQ(QFile::exists(copy("a.mp3")), c.proceeds);
        EXPECT_EQ(QFile::exists(song("a.mp3")),
                  !c.proceeds || c.operation == SendToOperation::Copy);
    }
}

// An overwrite that breaks off in the middle of the copy, or whose last rename fails, keeps the
// old target whole and leaves no part of the new one behind; the file is named at the end.
TEST_F(SendToTest, AnInterruptedCopyNeverDestroysOrLeavesPartOfATarget)
{
    const QByteArray big(300 * 1024, 'n'); // several chunks of the copy
    struct Case {
        const char *what;
        test::FaultRule fault;
        bool targetExisted;
    };
    const Case cases[] = {
        {"a full disk in the second chunk of an overwrite",
         {FileStep::Write, "", "", ENOSPC, 1, 1},
         true},
        {"the sync of an overwrite", {FileStep::Sync, "", "", EIO, 0, 1}, true},
        {"the rename over the old target", {FileStep::Rename, "", "a.mp3", EIO, 0, 1}, true},
        {"a full disk in the copy to a new target", {FileStep::Write, "", "", ENOSPC, 1, 1}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(copies()).removeRecursively();
        QDir().mkpath(copies());
        if (c.targetExisted) {
            test::writeFile(copy("a.mp3"), "the old target");
        }
        const SendToList files = list({{"a.mp3", big}, {"b.mp3", "b"}});
        SendToResult result;
        {
            test::ScriptedAnswerer answers;
            if (c.targetExisted) {
                answers.expect(BoxKind::Error, "Overwrite?", Button::All);
            }
            answers.expect(BoxKind::Error, "These files could not be copied:\n\n");
            test::InjectedFaults faults({c.fault});
            result = send(files, SendToOperation::Copy, answers);
            EXPECT_EQ(faults.injected(), 1);
            ASSERT_FALSE(answers.shown().isEmpty());
            EXPECT_TRUE(answers.shown().last().contains(song("a.mp3")));
            EXPECT_FALSE(answers.shown().last().contains(song("b.mp3")));
        }
        EXPECT_EQ(result.failed, QStringList{song("a.mp3")});
        EXPECT_EQ(result.done, QStringList{song("b.mp3")});
        if (c.targetExisted) {
            EXPECT_EQ(test::readFile(copy("a.mp3")), "the old target");
        }
        EXPECT_EQ(copiesListed(),
                  c.targetExisted ? QStringList({"a.mp3", "b.mp3"}) : QStringList{"b.mp3"});
    }
    // Without a fault the same overwrite gives the new content, with the source's mode.
    QFile::setPermissions(song("a.mp3"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    test::ScriptedAnswerer answers;
    answers.expect(BoxKind::Error, "Overwrite?", Button::All);
    EXPECT_TRUE(send(readSendToList(work(), nullptr).value(), SendToOperation::Copy, answers)
                    .failed.isEmpty());
    EXPECT_EQ(test::readFile(copy("a.mp3")), big);
    EXPECT_EQ(QFileInfo(copy("a.mp3")).permissions(), QFileInfo(song("a.mp3")).permissions());
}

// A move leaves every file whose target exists where it is, and says so once; within one file
// system and across two (copy, sync, remove).
TEST_F(SendToTest, AMoveNeverReplacesAFile)
{
    for (const bool acrossFileSystems : {false, true}) {
        SCOPED_TRACE(acrossFileSystems ? "across file systems" : "within one file system");
        QDir(copies()).removeRecursively();
        QDir().mkpath(copies());
        test::writeFile(copy("a.mp3"), "target a");
        test::writeFile(copy("c.mp3"), "target c");
        const SendToList files = list({{"a.mp3", "a"}, {"b.mp3", "b"}, {"c.mp3", "c"}});
        std::optional<test::InjectedFaults> otherDevice;
        if (acrossFileSystems) {
            otherDevice.emplace(QList<test::FaultRule>{{FileStep::Rename, "", "", EXDEV}});
        }
        test::ScriptedAnswerer answers;
        answers.expect(BoxKind::Information, "One or more files exist in destination "
                                             "directory!\n\nSome files won´t be moved!");
        answers.expect(BoxKind::Error, "These files could not be moved:\n\n");
        const SendToResult result = send(files, SendToOperation::Move, answers);
        EXPECT_EQ(result.done, QStringList{song("b.mp3")});
        EXPECT_EQ(result.failed, (QStringList{song("a.mp3"), song("c.mp3")}));
        EXPECT_EQ(test::readFile(copy("a.mp3")), "target a");
        EXPECT_EQ(test::readFile(copy("c.mp3")), "target c");
        EXPECT_EQ(test::readFile(copy("b.mp3")), "b");
        EXPECT_EQ(QDir(music()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"a.mp3", "c.mp3"}));
        EXPECT_EQ(copiesListed(), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    }
}

TEST_F(SendToTest, ADeleteIsConfirmedAndNamesWhatItCouldNotDelete)
{
    {
        SCOPED_TRACE("Cancel");
        const SendToList files = list({{"a.mp3", "a"}, {"b.mp3", "b"}});
        test::ScriptedAnswerer answers;
        answers.expect(BoxKind::Warning, "Really delete files?", Button::Cancel);
        EXPECT_EQ(send(files, SendToOperation::Delete, answers).outcome, SendToOutcome::Cancelled);
        EXPECT_TRUE(QFile::exists(song("a.mp3")) && QFile::exists(song("b.mp3")));
    }
    {
        SCOPED_TRACE("OK, and one file that cannot go");
        const SendToList files = list({{"a.mp3", "a"}, {"b.mp3", "b"}, {"c.mp3", "c"}});
        test::InjectedFaults faults({{FileStep::Remove, "b.mp3", "", EACCES}});
        test::ScriptedAnswerer answers;
        answers.expect(BoxKind::Warning, "Really delete files?", Button::Ok);
        answers.expect(BoxKind::Error, "These files could not be deleted:\n\n");
        // The destination plays no part in a delete, not even a wrong one.
        const SendToResult result =
            send(files, SendToOperation::Delete, answers, volumes(0), QString(""));
        EXPECT_EQ(result.done, (QStringList{song("a.mp3"), song("c.mp3")}));
        EXPECT_EQ(result.failed, QStringList{song("b.mp3")});
        EXPECT_TRUE(answers.shown().last().contains(song("b.mp3")));
        EXPECT_EQ(QDir(music()).entryList(QDir::Files), QStringList{"b.mp3"});
        EXPECT_EQ(bar.positions.last(), 3);
    }
}

// A destination that is too short, relative, or can neither be made nor entered is refused
// before any file is touched; a missing one is made with its parents.
TEST_F(SendToTest, TheDestinationIsCheckedAndMadeWithItsParents)
{
    test::writeFile(dir.filePath("plain"), "a file, not a directory");
    const QString wrong[] = {
        "", "/", "x", "copies/relative", dir.filePath("plain"), dir.filePath("plain") + "/below"};
    for (const QString &destination : wrong) {
        SCOPED_TRACE(destination.toStdString());
        const SendToList files = list({{"a.mp3", "a"}});
        for (const SendToOperation operation : {SendToOperation::Copy, SendToOperation::Move}) {
            test::ScriptedAnswerer answers;
            answers.expect(BoxKind::Error,
                           "Error in destination directory.\n\nPlease re-enter directory.");
            EXPECT_EQ(send(files, operation, answers, volumes(kRoomy), destination).outcome,
                      SendToOutcome::DestinationError);
        }
        EXPECT_TRUE(QFile::exists(song("a.mp3")));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("plain") + "/below"));

    const QString deep = dir.filePath("new/deeper/still/");
    test::ScriptedAnswerer answers;
    EXPECT_EQ(
        send(list({{"a.mp3", "a"}}), SendToOperation::Move, answers, volumes(kRoomy), deep).done,
        QStringList{song("a.mp3")});
    EXPECT_EQ(test::readFile(deep + "a.mp3"), "a");
}

// A file that went between the list and the run is not sent, and that is said.
TEST_F(SendToTest, AFileGoneSinceTheListWasReadIsNamed)
{
    const SendToList files = list({{"a.mp3", "a"}, {"b.mp3", "b"}});
    ASSERT_TRUE(QFile::remove(song("a.mp3")));
    test::ScriptedAnswerer answers;
    answers.expect(BoxKind::Error, "These files could not be copied:\n\n");
    const SendToResult result = send(files, SendToOperation::Copy, answers);
    EXPECT_TRUE(answers.shown().last().endsWith(": " + song("a.mp3")));
    EXPECT_EQ(result.failed, QStringList{song("a.mp3")});
    EXPECT_EQ(copiesListed(), QStringList{"b.mp3"});
}

// The boxes speak the interface language, with the German texts as the program has always
// shown them.
TEST_F(SendToTest, TheBoxesFollowTheLanguage)
{
    struct Case {
        SendToOperation operation;
        QString destination;
        QString text;
        Button answer;
    };
    const Case cases[] = {
        {SendToOperation::Copy, copies(), "Datei bereits vorhanden!\n\nÜbershreiben?", Button::No},
        {SendToOperation::Delete, copies(), "Wollyen Sie wirklich alle Dateien löschen?",
         Button::Cancel},
        {SendToOperation::Move, "",
         "Fehler im eingegebenen Verzeichnisnamen.\n\nGeben Sie ihn bitte neu ein.", Button::Ok},
    };
    setLanguage(Language::German);
    test::writeFile(copy("a.mp3"), "old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        test::ScriptedAnswerer answers;
        answers.expect(c.operation == SendToOperation::Delete ? BoxKind::Warning : BoxKind::Error,
                       c.text, c.answer);
        (void)send(list({{"a.mp3", "a"}}), c.operation, answers, volumes(kRoomy), c.destination);
    }
    {
        test::ScriptedAnswerer answers;
        answers.expect(BoxKind::Error,
                       "Es ist nichts ausreichend Speicherplatz auf dem Ziellaufwerk vorhanden!");
        (void)send(list({{"a.mp3", "a"}}), SendToOperation::Copy, answers, volumes(0));
    }
}

TEST_F(SendToTest, TheShutdownRemovesTheList)
{
    QString error;
    ASSERT_TRUE(writeSendToList(work(), {song("a.mp3")}, &error));
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    test::ScriptedAnswerer answers;
    Session session({dir.filePath("config"), work()}, answers);
    ASSERT_TRUE(session.loadSettings(kNominalScreen));
    session.shutdown(IniShutdownState{}, false);
    EXPECT_FALSE(QFile::exists(workFilePath(work(), workfile::kSendTo)));
}

} // namespace
} // namespace zov
