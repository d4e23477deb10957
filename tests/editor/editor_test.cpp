#include "editor/directorynames.h"
#include "editor/editorrules.h"
#include "support/fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

// The roots of these tests: "/" and "/mnt", as if a drive were mounted there.
bool testRoot(const QString &directory)
{
    return directory == QLatin1String("/") || directory == QLatin1String("/mnt");
}

TEST(DirectoryNames, FillArtistAndAlbumByRoleAndOption)
{
    const DirectoryNameOptions both;
    DirectoryNameOptions none;
    none.noticeAlbumSampler = false;
    none.noticeCdDirectories = false;
    const struct Case {
        const char *file;
        DirectoryRole role;
        DirectoryNameOptions options;
        const char *comment; // before
        const char *artist, *album, *commentAfter;
    } cases[] = {
        {"/Music/Nordlicht/Gold/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "Nordlicht",
         "Gold", ""},
        {"/Music/Nordlicht/Gold/a.mp3", DirectoryRole::DirectoryIsArtist, both, "", "Gold",
         "Nordlicht", ""},
        {"/Music/Nordlicht/Gold/CD 2/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "Nordlicht",
         "Gold", "CD 2"},
        {"/Music/Nordlicht/Gold/cd2/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "Live",
         "Nordlicht", "Gold", "LiveCD2"},
        // Appended once only; a long comment is cut to make room.
        {"/Music/Nordlicht/Gold/CD 2/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "LiveCD 2",
         "Nordlicht", "Gold", "LiveCD 2"},
        {"/Music/Nordlicht/Gold/CD 2/a.mp3", DirectoryRole::DirectoryIsAlbum, both,
         "abcdefghijklmnopqrstuvwxyz", "Nordlicht", "Gold", "abcdefghijklmnopqrstuvwxyzCD 2"},
        // Without the CD option the CD directory is still passed over, the comment kept.
        {"/Music/Nordlicht/Gold/CD 2/a.mp3", DirectoryRole::DirectoryIsAlbum, none, "x",
         "Nordlicht", "Gold", "x"},
        // "CDs" is no CD directory.
        {"/Music/Nordlicht/CDs/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "Nordlicht",
         "CDs", ""},
        // ALBUM and SAMPLER directories name nobody, with their option.
        {"/Music/Sampler/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "old artist",
         "old album", ""},
        {"/Music/Sampler/a.mp3", DirectoryRole::DirectoryIsAlbum, none, "", "Music", "Sampler", ""},
        {"/Album/Gold/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "old artist", "Gold", ""},
        // The root, and a directory right below it.
        {"/mnt/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "old artist", "old album", ""},
        {"/mnt/Gold/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "old artist", "Gold", ""},
        {"/mnt/CD 1/a.mp3", DirectoryRole::DirectoryIsAlbum, both, "", "old artist", "old album",
         "CD 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " role " << int(c.role));
        const DirectoryNameFields before{"old artist", "old album", c.comment};
        const DirectoryNameFields after =
            fillFromDirectoryNames(c.file, c.role, c.options, before, testRoot);
        EXPECT_EQ(after.artist, c.artist);
        EXPECT_EQ(after.album, c.album);
        EXPECT_EQ(after.comment, c.commentAfter);
    }
    EXPECT_EQ(otherRole(otherRole(DirectoryRole::DirectoryIsAlbum)),
              DirectoryRole::DirectoryIsAlbum);
}

TEST(DirectoryNames, TheRealRootIsADriveRoot)
{
    EXPECT_TRUE(isDriveRoot("/"));
    EXPECT_FALSE(isDriveRoot(QDir::homePath() + "/surely/not/a/mount/point"));
}

TEST(EditorRules, TheNameFieldRefusesWhatAFileNameCannotHold)
{
    for (const char *typed : {"a\\", "a/", "a:", "a*", "a?", "a\"", "a<", "a>", "a|"}) {
        QString text = QString::fromLatin1(typed);
        EXPECT_TRUE(refuseLastNameChar(&text)) << typed;
        EXPECT_EQ(text, "a");
    }
    QString fine = "a-b";
    EXPECT_FALSE(refuseLastNameChar(&fine));
    EXPECT_EQ(fine, "a-b");
    EXPECT_EQ(nameOnLeave("   ", "saved"), "saved");
    EXPECT_EQ(nameOnLeave(" x ", "saved"), " x ");

    const struct {
        QString name;
        NameProblem problem;
    } names[] = {
        {"Song", NameProblem::None},
        {"", NameProblem::Empty},
        {"  ", NameProblem::Empty},
        {".", NameProblem::DotName},
        {"..", NameProblem::DotName},
        {"a/b", NameProblem::Forbidden},
        {"a\nb", NameProblem::Forbidden},
        {QString(232, 'x'), NameProblem::TooLong},
        {QString(231, 'x'), NameProblem::None},
        {QString(124, QChar(0x00e4)), NameProblem::TooLong}, // 248 bytes of UTF-8
    };
    for (const auto &n : names) {
        EXPECT_EQ(checkNewName(n.name), n.problem) << n.name.toStdString();
        EXPECT_EQ(nameProblemMessage(n.problem, n.name).isEmpty(), n.problem == NameProblem::None);
    }
}

TEST(EditorRules, ARenameTakesTheFirstFreeNumber)
{
    QTemporaryDir dir;
    EXPECT_EQ(freeNamePath(dir.path(), "b"), dir.filePath("b.mp3"));
    test::writeFile(dir.filePath("b.mp3"), "1");
    test::writeFile(dir.filePath("b (1).mp3"), "2");
    EXPECT_EQ(freeNamePath(dir.path(), "b"), dir.filePath("b (2).mp3"));
}

TEST(EditorRules, TracksLabelsAndTheHeader)
{
    EXPECT_EQ(copyModeTrack(5), 6);
    EXPECT_EQ(copyModeTrack(0), 0);
    EXPECT_EQ(copyModeTrack(-3), 0);
    EXPECT_EQ(trackFieldValue(255), 255);
    EXPECT_EQ(trackFieldValue(256), 0);
    EXPECT_EQ(fieldLabel("Title", 12, true), "Title (12)");
    EXPECT_EQ(fieldLabel("Title", 30, true), "Title (30)");
    EXPECT_EQ(fieldLabel("Title", 31, true), "Title (31) extended");
    EXPECT_EQ(fieldLabel("Comment", 31, false), "Comment (31)");
    EXPECT_FALSE(needsExtendedTag(QString(30, 'a'), "b", "c"));
    EXPECT_TRUE(needsExtendedTag("a", "b", QString(31, 'c')));
}

} // namespace
} // namespace zov
