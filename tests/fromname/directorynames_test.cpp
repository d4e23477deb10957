#include "fromname/directorynames.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

bool testRoot(const QString &directory)
{
    return directory == QLatin1String("/") || directory == QLatin1String("/mnt");
}

// The page's command names the directory shown, and a CD directory's name takes the place of
// the fixed comment; the tag editor's, for a file in that directory, appends it.
TEST(PageDirectoryNames, TheShownDirectoryAndTheCdNameAsComment)
{
    const DirectoryNameOptions both;
    DirectoryNameOptions noCd;
    noCd.noticeCdDirectories = false;
    const auto album = DirectoryRole::DirectoryIsAlbum;
    const auto artist = DirectoryRole::DirectoryIsArtist;
    const struct {
        const char *directory;
        DirectoryRole role;
        DirectoryNameOptions options;
        const char *artist, *album, *comment, *editorComment;
    } cases[] = {
        {"/Music/Nordlicht/Gold", album, both, "Nordlicht", "Gold", "Live", "Live"},
        {"/Music/Nordlicht/Gold/", artist, both, "Gold", "Nordlicht", "Live", "Live"},
        {"/Music/Nordlicht/Gold/CD 2", album, both, "Nordlicht", "Gold", "CD 2", "LiveCD 2"},
        {"/Music/Nordlicht/Gold/cd2", artist, both, "Gold", "Nordlicht", "CD2", "LiveCD2"},
        {"/Music/Nordlicht/Gold/CD 2", album, noCd, "Nordlicht", "Gold", "Live", "Live"},
        {"/mnt/CD 1", album, both, "old artist", "old album", "CD 1", "LiveCD 1"},
        {"/mnt", album, both, "old artist", "old album", "Live", "Live"},
        {"/Music/Sampler", album, both, "old artist", "old album", "Live", "Live"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.directory << " role " << int(c.role));
        const DirectoryNameFields before{"old artist", "old album", "Live"};
        const DirectoryNameFields page =
            fillPageFromDirectoryNames(c.directory, c.role, c.options, before, testRoot);
        EXPECT_EQ(page.artist, c.artist);
        EXPECT_EQ(page.album, c.album);
        EXPECT_EQ(page.comment, c.comment);
        const DirectoryNameFields editor = fillFromDirectoryNames(
            QString::fromUtf8(c.directory) + "/a.mp3", c.role, c.options, before, testRoot);
        EXPECT_EQ(editor.artist, page.artist);
        EXPECT_EQ(editor.album, page.album);
        EXPECT_EQ(editor.comment, c.editorComment);
    }
}

} // namespace
} // namespace zov
