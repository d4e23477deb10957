#include "editor/directorynames.h"
#include "editor/editorrules.h"
#include "editor/editorsave.h"
#include "editor/editorstate.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"
#include "support/tracktexts.h"
#include "tag/tagreader.h"

#include <QDir>
#include <QFileInfo>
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

// The year field leaves out what a text field would hold unseen, so that a year can be typed.
TEST(EditorRules, TheYearFieldShowsNoNulsControlsOrPadding)
{
    const struct {
        QByteArray stored;
        const char *shown;
    } years[] = {
        {"1999", "1999"},
        {QByteArray(4, '\0'), ""},
        {QByteArray("19\0\0", 4), "19"},
        {"    ", ""},
        {" 99 ", "99"},
        {QByteArray(1, '\x01') + "999", "999"},
        {QByteArray("\t\0 7", 4), "7"},
        {"", ""},
    };
    for (const auto &y : years) {
        EXPECT_EQ(shownYear(QString::fromLatin1(y.stored)), y.shown)
            << y.stored.toHex().constData();
    }
}

} // namespace
} // namespace zov

namespace zov {
namespace {

TagInfo tagOf(const char *title, const char *artist, int track, quint8 genre = 17)
{
    TagInfo t;
    t.tagPresent = t.tagFoundAtRead = true;
    t.title = t.longTitle = QString::fromLatin1(title);
    t.artist = t.longArtist = QString::fromLatin1(artist);
    t.album = t.longAlbum = QStringLiteral("Gold");
    t.comment = QStringLiteral("note");
    t.year = QStringLiteral("1999");
    t.trackByte = quint8(track);
    t.genre = genre;
    return t;
}

TEST(EditorState, CopyModeCarriesValuesAndCountsTheTrackOn)
{
    EditorState state;
    state.startWalk();
    EditorFields first = state.open("a.mp3", tagOf("One", "Nordlicht", 5), {});
    EXPECT_EQ(first.name, "a");
    EXPECT_EQ(first.track, 5);
    EXPECT_EQ(first.genre, "Rock");
    first.album = "Silver";
    state.saveAndCopy(first, false);

    // The next files have no track: 6, then 7; artist and album come from the copy.
    TagInfo untracked = tagOf("Two", "Else", 0);
    EditorFields second = state.open("b.mp3", untracked, first);
    EXPECT_EQ(second.title, "Two");
    EXPECT_EQ(second.artist, "Nordlicht");
    EXPECT_EQ(second.album, "Silver");
    EXPECT_EQ(second.track, 6);
    state.saveAndCopy(second, true); // Sampler: no artist is carried
    const EditorFields third = state.open("c.mp3", untracked, second);
    EXPECT_EQ(third.track, 7);
    EXPECT_EQ(third.artist, "");

    // A track of its own wins; Save ends copy mode, and so does a new walk.
    EXPECT_EQ(state.open("d.mp3", tagOf("Four", "X", 9), third).track, 9);
    state.endCopyMode();
    EXPECT_EQ(state.open("e.mp3", untracked, third).artist, "Else");
    state.saveAndCopy(first, false);
    state.startWalk();
    EXPECT_FALSE(state.copyMode());
}

TEST(EditorState, AFileWithoutTagKeepsTheGenreShown)
{
    EditorState state;
    EditorFields previous;
    previous.genre = "Jazz";
    const EditorFields f = state.open("x.mp3", TagInfo{}, previous);
    EXPECT_EQ(f.genre, "Jazz");
    EXPECT_EQ(f.track, 0);
    EXPECT_EQ(f.title, "");
}

TEST(EditorState, StripTwiceRestoresTheTextsAndTheClipboardInsertsItsChoice)
{
    EditorState state;
    const EditorFields shown = state.open("a.mp3", tagOf("One", "Nordlicht", 3), {});
    const EditorFields stripped = state.toggleStrip(shown);
    EXPECT_TRUE(state.stripActive());
    EXPECT_TRUE(stripped.title.isEmpty() && stripped.artist.isEmpty() && stripped.album.isEmpty() &&
                stripped.comment.isEmpty() && stripped.year.isEmpty());
    EXPECT_FALSE(stripped.genreListEnabled);
    const EditorFields back = state.toggleStrip(stripped);
    EXPECT_FALSE(state.stripActive());
    EXPECT_EQ(std::tie(back.title, back.artist, back.album, back.comment, back.year),
              std::tie(shown.title, shown.artist, shown.album, shown.comment, shown.year));
    EXPECT_TRUE(back.genreListEnabled);

    EXPECT_FALSE(state.clipboardFilled());
    state.storeClipboard(shown);
    EXPECT_TRUE(state.clipboardFilled());
    EditorFields other = state.open("b.mp3", tagOf("Two", "Else", 4, 8), {});
    EXPECT_EQ(other.genre, "Jazz");
    other = state.toggleStrip(other);
    const EditorFields inserted = state.insertClipboard(other, ClipboardChoice{});
    EXPECT_EQ(inserted.title, "") << "the title is not chosen at first";
    EXPECT_EQ(inserted.artist, "Nordlicht");
    EXPECT_EQ(inserted.genre, "Rock");
    EXPECT_FALSE(state.stripActive());
    // The strip store now holds the inserted texts.
    EXPECT_EQ(state.toggleStrip(state.toggleStrip(inserted)).artist, "Nordlicht");
}

TEST(EditorState, TheDirectoryRoleAlternatesAndStartsAnewForEachFile)
{
    EditorState state;
    EXPECT_EQ(state.takeDirectoryRole(), DirectoryRole::DirectoryIsAlbum);
    EXPECT_EQ(state.takeDirectoryRole(), DirectoryRole::DirectoryIsArtist);
    EXPECT_EQ(state.takeDirectoryRole(), DirectoryRole::DirectoryIsAlbum);
    state.open("a.mp3", TagInfo{}, {});
    EXPECT_EQ(state.takeDirectoryRole(), DirectoryRole::DirectoryIsAlbum);
}

} // namespace
} // namespace zov

namespace zov {
namespace {

TEST(EditorSave, SaveWritesTheFieldsAndStripRemovesTheTags)
{
    QTemporaryDir dir;
    test::ScriptedAnswerer ui;
    const QString path = dir.filePath("a.mp3");
    const QByteArray audio = test::audioFrames(2);
    test::writeFile(path, audio + test::rawTag({}));
    EditorState state;
    EditorFields fields = state.open("a.mp3", get_id3tag(path, ui), {});
    fields.title = QString(31, QLatin1Char('t')); // into the Lyrics3 block as well
    fields.artist = "Nordlicht";
    fields.track = 7;
    fields.genre = "Rock";
    ASSERT_TRUE(saveEditorFields(path, get_id3tag(path, ui), fields, false, dir.path(), ui));
    const TagInfo written = get_id3tag(path, ui);
    EXPECT_EQ(written.longTitle, fields.title);
    EXPECT_EQ(written.artist, "Nordlicht");
    EXPECT_EQ(written.trackByte, 7);
    EXPECT_EQ(written.genre, 17);
    EXPECT_TRUE(written.hasLyrics3);

    // Five empty texts write nothing.
    const QByteArray before = test::readFile(path);
    EditorFields empty;
    empty.track = 3;
    ASSERT_TRUE(saveEditorFields(path, written, empty, false, dir.path(), ui));
    EXPECT_EQ(test::readFile(path), before);

    // Strip leaves the audio alone.
    ASSERT_TRUE(saveEditorFields(path, written, fields, true, dir.path(), ui));
    EXPECT_EQ(test::readFile(path), audio);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("tagundo.zov")));
}

// The track field holds what its spin box lets through (three digits); a value that the
// track byte cannot hold is saved as no track, never as its low byte. Each number is saved as
// the field gives it to Save and read back from the record's last bytes.
TEST(EditorSave, ATrackTheByteCannotHoldIsSavedAsNone)
{
    for (const test::TrackText &c : test::trackTexts()) {
        bool isNumber = false;
        const int typed = QString::fromLatin1(c.text).toInt(&isNumber);
        if (!isNumber) {
            continue; // the spin box takes no such text
        }
        SCOPED_TRACE(testing::Message() << "track " << c.text);
        QTemporaryDir dir;
        test::ScriptedAnswerer ui;
        const QString path = dir.filePath("a.mp3");
        test::writeFile(path, test::audioFrames(1) + test::taggedSong("Sommer", 0));
        const TagInfo read = get_id3tag(path, ui);
        EditorState state;
        EditorFields fields = state.open("a.mp3", read, {});
        fields.track = trackFieldValue(typed);
        ASSERT_TRUE(saveEditorFields(path, read, fields, false, dir.path(), ui));
        EXPECT_EQ(test::trackByteOnDisk(test::readFile(path)), c.byte.value_or(0));
        EXPECT_EQ(int(get_id3tag(path, ui).trackByte), c.byte.value_or(0));
    }
}

// A year left as its field showed it is written with the bytes that were read; a typed or a
// cleared year is written padded with spaces.
TEST(EditorSave, AnUntouchedYearKeepsItsBytes)
{
    const struct {
        QByteArray stored;
        QString typed; // null: the field left as it was shown
        QByteArray written;
    } cases[] = {
        {QByteArray(4, '\0'), {}, QByteArray(4, '\0')},
        {QByteArray("19\0\0", 4), {}, QByteArray("19\0\0", 4)},
        {"    ", {}, "    "},
        {"1999", {}, "1999"},
        {QByteArray(4, '\0'), "2001", "2001"},
        {QByteArray(4, '\0'), "86", "86  "},
        {"1999", "", "    "},
        {QByteArray("19\0\0", 4), "19", QByteArray("19\0\0", 4)}, // shown as it was
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toHex().toStdString() + " typed " + c.typed.toStdString());
        QTemporaryDir dir;
        test::ScriptedAnswerer ui;
        const QString path = dir.filePath("a.mp3");
        test::RawTag raw;
        raw.title = "Sommer";
        raw.year = c.stored;
        test::writeFile(path, test::audioFrames(1) + test::rawTag(raw));
        const TagInfo read = get_id3tag(path, ui);
        EditorState state;
        EditorFields fields = state.open("a.mp3", read, {});
        fields.title = "Winter";
        if (!c.typed.isNull()) {
            fields.year = c.typed;
        }
        ASSERT_TRUE(saveEditorFields(path, read, fields, false, dir.path(), ui));
        const QByteArray tag = test::readFile(path).right(128);
        EXPECT_EQ(tag.mid(93, 4), c.written);
        EXPECT_EQ(get_id3tag(path, ui).title, "Winter");
    }
}

} // namespace
} // namespace zov
