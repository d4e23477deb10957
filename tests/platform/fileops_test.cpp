#include "platform/drives.h"
#include "platform/fileops.h"
#include "platform/injectedfaults.h"
#include "support/ciskip.h"
#include "support/fixtures.h"
#include "support/oracles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zov {
namespace {

using test::readFile;
using test::writeFile;

class FileOps : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(FileOps, RenameMovesTheFile)
{
    writeFile(path("a.mp3"), "audio");
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    const RenameOutcome r = renameNoReplace(path("a.mp3"), path("sub/b.mp3"));
    EXPECT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_FALSE(QFile::exists(path("a.mp3")));
    EXPECT_EQ(readFile(path("sub/b.mp3")), QByteArray("audio"));
}

TEST_F(FileOps, RenameNeverReplacesAnExistingFile)
{
    writeFile(path("a.mp3"), "first");
    writeFile(path("b.mp3"), "second");
    const RenameOutcome r = renameNoReplace(path("a.mp3"), path("b.mp3"));
    EXPECT_EQ(r.status, RenameStatus::NameExists);
    EXPECT_EQ(readFile(path("a.mp3")), QByteArray("first"));
    EXPECT_EQ(readFile(path("b.mp3")), QByteArray("second"));
}

TEST_F(FileOps, RenameOfAFileOntoItsOwnNameReportsNameExists)
{
    writeFile(path("a.mp3"), "first");
    EXPECT_EQ(renameNoReplace(path("a.mp3"), path("a.mp3")).status, RenameStatus::NameExists);
    EXPECT_EQ(readFile(path("a.mp3")), QByteArray("first"));
}

TEST_F(FileOps, RenameOfAMissingFileFails)
{
    const RenameOutcome r = renameNoReplace(path("missing.mp3"), path("b.mp3"));
    EXPECT_EQ(r.status, RenameStatus::Failed);
    EXPECT_FALSE(r.message().isEmpty());
}

TEST_F(FileOps, RenameInAWriteProtectedDirectoryIsAccessDenied)
{
    if (::geteuid() == 0) {
        // A limit of the machine, not of its packages: CI runs as root too. As root, a denied
        // rename can only be injected.
        GTEST_SKIP() << "root is not held back by directory permissions";
    }
    ASSERT_TRUE(QDir().mkdir(path("locked")));
    writeFile(path("locked/a.mp3"), "x");
    ::chmod(QFile::encodeName(path("locked")).constData(), 0555);
    EXPECT_EQ(renameNoReplace(path("locked/a.mp3"), path("locked/b.mp3")).status,
              RenameStatus::AccessDenied);
    ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
}

TEST_F(FileOps, MoveToAnotherFileSystemCopiesKeepsModeAndNeverReplaces)
{
    // /dev/shm is a tmpfs on Linux; the test needs it to be another file system.
    QTemporaryDir other(QStringLiteral("/dev/shm/zov-test-XXXXXX"));
    if (!other.isValid() ||
        QStorageInfo(other.path()).device() == QStorageInfo(dir.path()).device()) {
        ZOV_SKIP_OR_FAIL_IN_CI("no second file system to move to");
    }
    writeFile(path("a.mp3"), "moved across");
    ::chmod(QFile::encodeName(path("a.mp3")).constData(), 0640);
    const QString target = other.filePath(QStringLiteral("a.mp3"));
    ASSERT_TRUE(renameNoReplace(path("a.mp3"), target).ok());
    EXPECT_FALSE(QFile::exists(path("a.mp3")));
    EXPECT_EQ(readFile(target), QByteArray("moved across"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    writeFile(path("b.mp3"), "stays");
    EXPECT_EQ(renameNoReplace(path("b.mp3"), target).status, RenameStatus::NameExists);
    EXPECT_EQ(readFile(target), QByteArray("moved across"));
    EXPECT_EQ(readFile(path("b.mp3")), QByteArray("stays"));
}

TEST_F(FileOps, AttributesToNormalGivesTheOwnerWritePermission)
{
    const QByteArray p = QFile::encodeName(writeFile(path("ro.mp3"), "x"));
    ::chmod(p.constData(), 0444);
    EXPECT_TRUE(setAttributesNormal(QFile::decodeName(p)));
    struct stat st {};
    ASSERT_EQ(::stat(p.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_FALSE(setAttributesNormal(path("missing.mp3")));
}

// The free space of a directory's file system, as df reads it; also inside a chroot, whose list
// of mounts has no entry for its directories.
TEST_F(FileOps, FreeBytesAreWhatDfSays)
{
    ZOV_REQUIRE_TOOL("df");
    const test::ToolResult df = test::runTool("df", {"--output=avail", "-B1", dir.path()});
    ASSERT_EQ(df.exitCode, 0) << df.err.toStdString();
    const qint64 expected = df.out.split('\n').value(1).trimmed().toLongLong();
    const qint64 got = freeBytesOf(dir.path());
    ASSERT_GT(expected, 0) << df.out.toStdString();
    // Other programs write while the test runs: the two readings agree within 1%.
    EXPECT_NEAR(double(got), double(expected), double(expected) / 100);
    EXPECT_EQ(freeBytesOf(path("missing")), -1);
}

TEST_F(FileOps, TruncateAndSize)
{
    writeFile(path("a.mp3"), "0123456789");
    EXPECT_EQ(fileSize(path("a.mp3")), 10);
    EXPECT_TRUE(truncateFile(path("a.mp3"), 4));
    EXPECT_EQ(readFile(path("a.mp3")), QByteArray("0123"));
    EXPECT_EQ(fileSize(path("missing.mp3")), -1);
}

// The date of the last modification as QFileInfo gives it, around midnights and the epoch (a
// time of 0 has no date), in zones on both sides of UTC.
TEST_F(FileOps, ModificationDateIsTheDateQFileInfoGives)
{
    writeFile(path("a.mp3"), "x");
    const QByteArray file = QFile::encodeName(path("a.mp3"));
    const struct timespec times[] = {
        {0, 0},          {0, 500000},     {0, 1000000},    {-1, 999500000}, {-1, 0},
        {1774744200, 0}, {1798761599, 0}, {1798761600, 0}, {2222222222, 0}, {983404799, 999000000},
    };
    const QByteArray saved = qgetenv("TZ");
    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "Pacific/Kiritimati"}) {
        qputenv("TZ", zone);
        ::tzset();
        for (const struct timespec &t : times) {
            const struct timespec both[2] = {t, t};
            ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), both, 0), 0);
            EXPECT_EQ(modificationDate(path("a.mp3")),
                      QFileInfo(path("a.mp3")).lastModified().date())
                << zone << " " << t.tv_sec << "." << t.tv_nsec;
        }
    }
    EXPECT_FALSE(modificationDate(path("missing.mp3")).isValid());
    if (saved.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", saved);
    }
    ::tzset();
}

TEST_F(FileOps, ListDirectoryTellsDirectoriesAndDoesNotFollowLinks)
{
    writeFile(path("a.MP3"), "x");
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    ASSERT_TRUE(QFile::link(path("sub"), path("link")));
    QList<DirEntry> entries;
    ASSERT_TRUE(listDirectory(dir.path(), &entries));
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry &a, const DirEntry &b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].name, QStringLiteral("a.MP3"));
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, QStringLiteral("link"));
    EXPECT_FALSE(entries[1].isDirectory);
    EXPECT_EQ(entries[2].name, QStringLiteral("sub"));
    EXPECT_TRUE(entries[2].isDirectory);
    EXPECT_FALSE(listDirectory(path("missing"), &entries));
}

TEST_F(FileOps, AMoveToAnotherFileSystemThatFailsAnywhereLeavesTheSourceAndNoCopy)
{
    // Three chunks of the copy; EXDEV sends the rename down the copy path on this file system.
    const QByteArray audio = QByteArray(3 * 65536 - 100, 'a') + QByteArray("the end");
    const struct {
        const char *what;
        test::FaultRule fault; // besides EXDEV for the rename
        RenameStatus status;
        int error;
    } cases[] = {
        {"moved", {FileStep::Write, "never", "", EIO}, RenameStatus::Ok, 0},
        {"full disk half way",
         {FileStep::Write, "b.mp3", "", ENOSPC, 1},
         RenameStatus::Failed,
         ENOSPC},
        {"first chunk", {FileStep::Write, "b.mp3", "", EIO}, RenameStatus::Failed, EIO},
        {"sync", {FileStep::Sync, "b.mp3", "", EIO}, RenameStatus::Failed, EIO},
        {"source stays",
         {FileStep::Remove, "a.mp3", "", EACCES},
         RenameStatus::AccessDenied,
         EACCES},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path("a.mp3"), audio);
        ::chmod(QFile::encodeName(path("a.mp3")).constData(), 0640);
        RenameOutcome r;
        {
            test::InjectedFaults faults({{FileStep::Rename, "a.mp3", "b.mp3", EXDEV}, c.fault});
            r = renameNoReplace(path("a.mp3"), path("b.mp3"));
        }
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
        const bool moved = c.status == RenameStatus::Ok;
        EXPECT_EQ(QFile::exists(path("a.mp3")), !moved);
        EXPECT_EQ(QFile::exists(path("b.mp3")), moved) << "no half copy stays behind";
        EXPECT_EQ(readFile(path(moved ? "b.mp3" : "a.mp3")), audio);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path(moved ? "b.mp3" : "a.mp3")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        QFile::remove(path("a.mp3"));
        QFile::remove(path("b.mp3"));
    }
}

// A move to another file system killed at each of its steps, in a child process: what the
// kill leaves is settled from the move record as the next batch does, and then the file is at
// exactly one of its two paths, whole and with its mode, and nothing else is left in either
// directory. Where the move went through, the copy's identity reached the journal's hook
// before the source went. EXDEV sends the rename down the copy path on this file system.
TEST_F(FileOps, AMoveToAnotherFileSystemKilledAtAnyStepLeavesTheFileOnceAndWhole)
{
    const QByteArray audio = QByteArray(3 * 65536 - 100, 'a') + QByteArray("the end");
    ASSERT_TRUE(QDir().mkpath(path("from")) && QDir().mkpath(path("to")) &&
                QDir().mkpath(path("work")));
    const QString from = path("from/a.mp3");
    const QString to = path("to/b.mp3");
    const QString record = path("work/move.zov");
    const QString noted = path("work/noted");
    const auto entries = [](const QString &d) {
        return QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                 QDir::NoDotAndDotDot);
    };
    bool finished = false;
    int kills = 0;
    for (int killAt = 0; !finished && killAt < 100; ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed at step " << killAt);
        QFile::remove(to);
        QFile::remove(noted);
        writeFile(from, audio);
        ::chmod(QFile::encodeName(from).constData(), 0640);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int steps = 0;
            const auto step = [&]() {
                if (steps++ == killAt) {
                    ::raise(SIGKILL);
                }
            };
            setMoveRecord(record);
            ScopedFaultInjector faults([&](const FileCall &c) {
                step();
                return c.step == FileStep::Rename && c.path == from ? EXDEV : 0;
            });
            const RenameOutcome r = renameNoReplace(from, to, [&](const FileIdentity &copy) {
                step();
                writeFile(noted,
                          QByteArray::number(copy.device) + ' ' + QByteArray::number(copy.inode));
                step();
                return 0;
            });
            ::_exit(r.ok() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            finished = true;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            ++kills;
        }
        EXPECT_EQ(settleInterruptedMove(record), 0);
        const bool moved = QFile::exists(to);
        EXPECT_NE(QFile::exists(from), moved) << "the file is at exactly one of its paths";
        EXPECT_EQ(entries(path("from")), moved ? QStringList() : QStringList{"a.mp3"});
        EXPECT_EQ(entries(path("to")), moved ? QStringList{"b.mp3"} : QStringList());
        const QString at = moved ? to : from;
        EXPECT_EQ(readFile(at), audio);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(at).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        if (moved) {
            const std::optional<FileIdentity> id = fileIdentity(to);
            ASSERT_TRUE(id);
            EXPECT_EQ(readFile(noted),
                      QByteArray::number(id->device) + ' ' + QByteArray::number(id->inode))
                << "the journal knew the copy before its source went";
        }
        EXPECT_FALSE(QFile::exists(record));
        QFile::remove(from);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(kills, 8) << "every step of the move was a kill point";
}

// The temporary copy of such a move is no file of the user's: no listing holds it, and its
// name is no MP3 file's.
TEST_F(FileOps, ListingsLeaveOutAMovesTemporaryCopy)
{
    const QString temporary = QStringLiteral(".song.mp3.zov-copy123-0");
    EXPECT_TRUE(isTemporaryCopyName(temporary));
    EXPECT_FALSE(isTemporaryCopyName(QStringLiteral("song.mp3")));
    EXPECT_FALSE(isTemporaryCopyName(QStringLiteral(".hidden.mp3")));
    EXPECT_FALSE(isMp3Name(temporary));
    writeFile(path(temporary), "part of a copy");
    writeFile(path("song.mp3"), "x");
    writeFile(path(".hidden"), "y");
    QList<DirEntry> entries;
    ASSERT_TRUE(listDirectory(dir.path(), &entries));
    QStringList names;
    for (const DirEntry &e : entries) {
        names << e.name;
    }
    names.sort();
    EXPECT_EQ(names, (QStringList{".hidden", "song.mp3"}));
    for (const EntryKind kind : {EntryKind::Files, EntryKind::Mp3Files}) {
        QStringList sorted;
        ASSERT_TRUE(listSortedEntries(dir.path(), kind, &sorted));
        EXPECT_FALSE(sorted.contains(temporary));
    }
}

TEST_F(FileOps, InjectedErrorsAreToldApartLikeRealOnes)
{
    writeFile(path("a.mp3"), "x");
    const struct {
        int error;
        RenameStatus status;
    } cases[] = {{EACCES, RenameStatus::AccessDenied},
                 {EPERM, RenameStatus::AccessDenied},
                 {EBUSY, RenameStatus::AccessDenied},
                 {EEXIST, RenameStatus::NameExists},
                 {ENOSPC, RenameStatus::Failed}};
    for (const auto &c : cases) {
        test::InjectedFaults faults({{FileStep::Rename, "a.mp3", "", c.error}});
        const RenameOutcome r = renameNoReplace(path("a.mp3"), path("b.mp3"));
        EXPECT_EQ(r.status, c.status) << c.error;
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(QFile::exists(path("a.mp3")));
    }
    // Without an injector the same rename runs.
    EXPECT_TRUE(renameNoReplace(path("a.mp3"), path("b.mp3")).ok());
}

// The listing sorts the names as the file system gives their bytes; the order must be the one
// of their QStrings (UTF-16 code units), whatever the names hold.
TEST_F(FileOps, SortedListingsKeepTheOrderOfTheirStrings)
{
    const QStringList mp3s = {
        QStringLiteral("b.mp3"), QStringLiteral("B.mp3"), QStringLiteral("a.MP3"),
        QStringLiteral("A.mp3"), QStringLiteral("10.mp3"), QStringLiteral("2.mp3"),
        QStringLiteral("02.mp3"), QStringLiteral("1 .mp3"), QStringLiteral("1.mp3"),
        QString::fromUtf8("\xc3\xa9t\xc3\xa9.mp3"), // été
        QString::fromUtf8("\xc3\x89t\xc3\xa9.mp3"), // Été
        QString::fromUtf8("ete.mp3"),
        QString::fromUtf8("e\xcc\x81te.mp3"),      // e + combining
        QString::fromUtf8("\xee\x80\x80.mp3"),     // U+E000
        QString::fromUtf8("\xef\xbc\xa1.mp3"),     // U+FF21, fullwidth A
        QString::fromUtf8("\xf0\x9f\x98\x80.mp3"), // U+1F600, a surrogate pair
        QString::fromUtf8("\xed\x9f\xbf.mp3"),     // U+D7FF, below the surrogates
        QString::fromUtf8("z\xf0\x9f\x98\x80.mp3"), QString::fromUtf8("z\xef\xbf\xbd.mp3"),
        QStringLiteral("Z.Mp3"), QStringLiteral("_.mp3"), QStringLiteral("~.mp3"),
        // The same first bytes and more: they differ further on.
        QString::fromUtf8("Track 01\xf0\x9f\x98\x80.mp3"),
        QString::fromUtf8("Track 01\xee\x80\x80.mp3"), QStringLiteral("Track 01 - B.mp3"),
        QStringLiteral("Track 01 - a.mp3"), QStringLiteral("Track 01.mp3"),
        QString::fromUtf8("Track 0\xc3\xa9.mp3"), QString::fromUtf8("Track \xf0\x9f\x98\x80.mp3"),
        QString::fromUtf8("Track \xef\xbc\xa1.mp3")};
    const QStringList others = {QStringLiteral("notes.txt"), QStringLiteral("a.mp3.bak"),
                                QStringLiteral(".mp3"), QString::fromUtf8("\xc3\xa9.txt")};
    const QStringList subdirectories = {QStringLiteral("dir.mp3"), QStringLiteral("Dir"),
                                        QString::fromUtf8("\xf0\x9f\x98\x80"),
                                        QString::fromUtf8("\xee\x80\x80")};
    for (const QString &n : mp3s + others) {
        writeFile(path(n), "x");
    }
    for (const QString &n : subdirectories) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(n)) << n.toStdString();
    }
    // A name that is no UTF-8 is left out: no QString path reaches it.
    const QByteArray invalid = QFile::encodeName(dir.path()) + "/\xff\xfe.mp3";
    {
        FILE *f = std::fopen(invalid.constData(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    const auto sorted = [](QStringList names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    const struct {
        EntryKind kind;
        QStringList expected;
    } cases[] = {{EntryKind::Mp3Files, sorted(mp3s)},
                 {EntryKind::Files, sorted(mp3s + others)},
                 {EntryKind::Subdirectories, sorted(subdirectories)}};
    for (const auto &c : cases) {
        QStringList names;
        ASSERT_TRUE(listSortedEntries(dir.path(), c.kind, &names));
        EXPECT_EQ(names, c.expected) << int(c.kind);
        QStringList paths;
        ASSERT_TRUE(listSortedPaths(dir.path() + QLatin1Char('/'), c.kind, &paths));
        ASSERT_EQ(paths.size(), c.expected.size());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i], joinPath(dir.path(), c.expected[i]));
        }
        // Each path is also handed on as the listing meets it, and its place there is kept.
        QStringList found;
        std::vector<qsizetype> foundOrder;
        QStringList again;
        ASSERT_TRUE(listSortedPaths(
            dir.path(), c.kind, &again, [&found](const QString &p) { found << p; }, &foundOrder));
        EXPECT_EQ(again, paths);
        ASSERT_EQ(foundOrder.size(), std::size_t(paths.size()));
        ASSERT_EQ(found.size(), paths.size());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(found.value(foundOrder[std::size_t(i)]), paths[i]);
        }
        EXPECT_EQ(sorted(found), sorted(paths));
    }
    EXPECT_EQ(::unlink(invalid.constData()), 0); // the temporary directory cannot reach it
}

TEST_F(FileOps, SortedListingOfAMissingDirectoryFailsEmpty)
{
    QStringList names{QStringLiteral("stale")};
    EXPECT_FALSE(listSortedEntries(path("missing"), EntryKind::Files, &names));
    EXPECT_TRUE(names.isEmpty());
    QStringList paths{QStringLiteral("stale")};
    EXPECT_FALSE(listSortedPaths(path("missing"), EntryKind::Mp3Files, &paths));
    EXPECT_TRUE(paths.isEmpty());
}

// readdir gives no entry both at the end of a directory and on an error: a listing that an
// error cuts short is a listing that failed, never a complete one of fewer names.
TEST_F(FileOps, AListingCutShortByAnErrorFails)
{
    for (const char *n : {"a.mp3", "b.mp3", "c.mp3", "d.txt"}) {
        writeFile(path(QString::fromLatin1(n)), "x");
    }
    ASSERT_TRUE(QDir().mkdir(path("sub")));
    const int entries = 7; // with "." and ".."
    for (int read = 0; read < entries; read += 3) {
        SCOPED_TRACE(read);
        test::InjectedFaults faults({{FileStep::ReadEntry, dir.path(), "", EIO, read}});
        int visited = 0;
        errno = 0;
        EXPECT_FALSE(forEachDirEntry(dir.path(), [&visited](const RawDirEntry &) { ++visited; }));
        EXPECT_EQ(errno, EIO);
        EXPECT_LE(visited, read);
        QList<DirEntry> listed;
        EXPECT_FALSE(listDirectory(dir.path(), &listed));
        QStringList names{QStringLiteral("stale")};
        EXPECT_FALSE(listSortedEntries(dir.path(), EntryKind::Files, &names));
        EXPECT_TRUE(names.isEmpty());
        QStringList paths;
        QStringList found;
        std::vector<qsizetype> order;
        EXPECT_FALSE(listSortedPaths(
            dir.path(), EntryKind::Mp3Files, &paths, [&found](const QString &p) { found << p; },
            &order));
        EXPECT_TRUE(paths.isEmpty());
    }
    // The whole listing, without an error.
    QList<DirEntry> listed;
    EXPECT_TRUE(listDirectory(dir.path(), &listed));
    EXPECT_EQ(listed.size(), 5);
}

TEST(Mp3Extension, MatchesIgnoringCase)
{
    EXPECT_TRUE(isMp3Name(QStringLiteral("a.mp3")));
    EXPECT_TRUE(isMp3Name(QStringLiteral("Song.MP3")));
    EXPECT_TRUE(isMp3Name(QStringLiteral("x.Mp3")));
    EXPECT_FALSE(isMp3Name(QStringLiteral(".mp3")));
    EXPECT_FALSE(isMp3Name(QStringLiteral("a.mp4")));
    EXPECT_FALSE(isMp3Name(QStringLiteral("a.mp3.bak")));
}

} // namespace
} // namespace zov
