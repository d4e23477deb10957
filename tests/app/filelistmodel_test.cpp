#include "app/filelistmodel.h"
#include "app/filelistsort.h"
#include "platform/progress.h"
#include "support/fixtures.h"
#include "support/tailcorpus.h"
#include "tag/tagreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zov {
namespace {

using test::audioFrames;
using test::RawTag;
using test::rawTag;
using test::writeFile;

QByteArray tagged()
{
    RawTag t;
    t.title = "Title";
    t.artist = "Artist";
    return audioFrames() + rawTag(t);
}

QByteArray untagged()
{
    return audioFrames();
}

// A name list written as one string, for readable failures.
std::string joined(const QStringList &names)
{
    return names.join(QStringLiteral(" | ")).toStdString();
}

class FileListModelTest : public ::testing::Test {
protected:
    void file(const QString &name, const QByteArray &bytes = untagged())
    {
        writeFile(dir.filePath(name), bytes);
    }
    void subdirectory(const QString &name) { ASSERT_TRUE(QDir(dir.path()).mkdir(name)); }

    QTemporaryDir dir;
    FileListModel model;
};

TEST_F(FileListModelTest, TheMaskChoosesTheFilesAndNeverDirectories)
{
    for (const char *name : {"a.mp3", "B.MP3", "c.Mp3", "TRACKMP3", "trackmp3", "notes.txt",
                             ".hidden", ".hidden.mp3", "song.mp3.bak", "mp", "readme"}) {
        file(name);
    }
    subdirectory("folder");
    subdirectory("album.mp3");
    subdirectory(".config");

    const struct {
        FileMask mask;
        QStringList expected;
    } cases[] = {
        {FileMask::Mp3, {".hidden.mp3", "B.MP3", "a.mp3", "c.Mp3"}},
        {FileMask::InverseMp3, {".hidden", "mp", "notes.txt", "readme", "song.mp3.bak"}},
        {FileMask::All,
         {".hidden", ".hidden.mp3", "B.MP3", "TRACKMP3", "a.mp3", "c.Mp3", "mp", "notes.txt",
          "readme", "song.mp3.bak", "trackmp3"}},
    };
    model.setDirectory(dir.path());
    for (const auto &c : cases) {
        model.setMask(c.mask);
        EXPECT_EQ(model.names(), c.expected)
            << "mask " << int(c.mask) << ": " << joined(model.names());
        EXPECT_EQ(model.rowCount(), c.expected.size());
    }
}

// A name that is not valid UTF-8 is not listed, as before; the model keeps those the mask
// would have shown, as raw bytes, to be counted and named.
TEST_F(FileListModelTest, KeepsTheNamesOfTheMaskThatAreNoUtf8)
{
    file("a.mp3");
    file("notes.txt");
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    const QList<QByteArray> raw = {"caf\xe9.mp3", "Gr\xfc\xdf.txt"};
    for (const QByteArray &name : raw) {
        const int fd = ::open((base + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const struct {
        FileMask mask;
        TagFilter filter;
        QStringList names;
        QList<QByteArray> undecodable;
    } cases[] = {
        {FileMask::Mp3, TagFilter::All, {"a.mp3"}, {"caf\xe9.mp3"}},
        {FileMask::Mp3, TagFilter::Untagged, {"a.mp3"}, {"caf\xe9.mp3"}},
        {FileMask::InverseMp3, TagFilter::All, {"notes.txt"}, {"Gr\xfc\xdf.txt"}},
        {FileMask::All, TagFilter::All, {"a.mp3", "notes.txt"}, {"Gr\xfc\xdf.txt", "caf\xe9.mp3"}},
    };
    model.setDirectory(dir.path());
    for (const auto &c : cases) {
        model.setMask(c.mask);
        model.setFilter(c.filter);
        EXPECT_EQ(model.names(), c.names) << int(c.mask) << ": " << joined(model.names());
        EXPECT_EQ(model.undecodableNames(), c.undecodable) << int(c.mask);
    }
    model.setDirectory(dir.filePath("missing"));
    EXPECT_TRUE(model.undecodableNames().isEmpty());
    for (const QByteArray &name : raw) {
        EXPECT_EQ(::unlink((base + name).constData()), 0); // QTemporaryDir cannot reach it
    }
}

TEST_F(FileListModelTest, TheTagFilterActsOnlyWithTheMp3Mask)
{
    // A tag needs the last 144 bytes: a file of 143 bytes that ends in "TAG..." has none.
    file("tagged.mp3", tagged());
    file("plain.mp3", untagged());
    file("short.mp3", QByteArray(15, 'x') + rawTag({}));
    file("exact.mp3", QByteArray(16, 'x') + rawTag({}));
    file("empty.mp3", QByteArray());
    file("tagged.txt", tagged());
    file("plain.txt", untagged());
    const QStringList everything = {"empty.mp3", "exact.mp3",  "plain.mp3", "plain.txt",
                                    "short.mp3", "tagged.mp3", "tagged.txt"};

    const struct {
        FileMask mask;
        TagFilter filter;
        QStringList expected;
    } cases[] = {
        {FileMask::Mp3,
         TagFilter::All,
         {"empty.mp3", "exact.mp3", "plain.mp3", "short.mp3", "tagged.mp3"}},
        {FileMask::Mp3, TagFilter::Tagged, {"exact.mp3", "tagged.mp3"}},
        {FileMask::Mp3, TagFilter::Untagged, {"empty.mp3", "plain.mp3", "short.mp3"}},
        {FileMask::InverseMp3, TagFilter::Tagged, {"plain.txt", "tagged.txt"}},
        {FileMask::InverseMp3, TagFilter::Untagged, {"plain.txt", "tagged.txt"}},
        {FileMask::All, TagFilter::Tagged, everything},
        {FileMask::All, TagFilter::Untagged, everything},
    };
    model.setDirectory(dir.path());
    for (const auto &c : cases) {
        model.setMask(c.mask);
        model.setFilter(c.filter);
        EXPECT_EQ(model.names(), c.expected) << "mask " << int(c.mask) << ", filter "
                                             << int(c.filter) << ": " << joined(model.names());
    }
}

// Records what fills report, and lets a test act where the window's events would run.
class RecordingProgress final : public Progress {
public:
    explicit RecordingProgress(const FileListModel &model) : m_model(model) {}
    void setFiles(int maximum, int position) override { files.append({maximum, position}); }
    void setDirectories(int, int) override {}
    void setStatus(const QString &) override {}
    void processPendingEvents() override
    {
        rowsAtEvents.append(m_model.rowCount());
        if (onEvents) {
            onEvents();
        }
    }

    QList<QPair<int, int>> files;
    QList<int> rowsAtEvents;
    std::function<void()> onEvents;

private:
    const FileListModel &m_model;
};

// `count` MP3 files in `dir`, two of three with a tag; returns the number with one.
int writeManyFiles(const QString &dir, int count)
{
    int taggedCount = 0;
    for (int i = 0; i < count; ++i) {
        const bool hasTag = i % 3 != 0;
        taggedCount += hasTag ? 1 : 0;
        writeFile(QStringLiteral("%1/%2.mp3").arg(dir).arg(i, 5, 10, QLatin1Char('0')),
                  hasTag ? QByteArray(20, 'x') + rawTag({}) : QByteArray(200, 'x'));
    }
    return taggedCount;
}

TEST_F(FileListModelTest, ALargeDirectoryIsFilteredWithProgressAndGrowsWhileEventsRun)
{
    const int count = 5000;
    const int taggedCount = writeManyFiles(dir.path(), count);
    RecordingProgress progress(model);
    model.setProgress(&progress);
    int resets = 0;
    int fills = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &FileListModel::filled, [&] { ++fills; });
    model.setDirectory(dir.path());
    EXPECT_TRUE(progress.files.isEmpty()) << "listing alone counts no files";
    ASSERT_EQ(model.rowCount(), count);

    resets = 0;
    fills = 0;
    model.setFilter(TagFilter::Tagged);
    ASSERT_EQ(model.rowCount(), taggedCount);
    EXPECT_EQ(model.fileName(0), "00001.mp3");
    EXPECT_EQ(model.fileName(taggedCount - 1), "04999.mp3");
    EXPECT_EQ(resets, 1) << "one reset, then rows appended";
    EXPECT_EQ(fills, 1);
    // Events ran between the batches of reads, each time with more of the list shown.
    ASSERT_GE(progress.rowsAtEvents.size(), 2);
    EXPECT_GT(progress.rowsAtEvents.last(), 0);
    EXPECT_LT(progress.rowsAtEvents.last(), taggedCount);
    for (qsizetype i = 1; i < progress.rowsAtEvents.size(); ++i) {
        EXPECT_GE(progress.rowsAtEvents[i], progress.rowsAtEvents[i - 1]);
    }
    // The first bar: from 0 to every file, in few steps, then back to 0.
    const QList<QPair<int, int>> &files = progress.files;
    ASSERT_GE(files.size(), 3);
    EXPECT_LT(files.size(), 40) << "progress is reported per batch, not per file";
    EXPECT_EQ(files.first(), qMakePair(count, 0));
    EXPECT_EQ(files[files.size() - 2], qMakePair(count, count));
    EXPECT_EQ(files.last(), qMakePair(0, 0));
    for (qsizetype i = 1; i + 1 < files.size(); ++i) {
        EXPECT_EQ(files[i].first, count);
        EXPECT_GE(files[i].second, files[i - 1].second);
    }

    model.setFilter(TagFilter::Untagged);
    EXPECT_EQ(model.rowCount(), count - taggedCount);
}

TEST_F(FileListModelTest, ADirectoryChosenDuringAFillTakesOver)
{
    writeManyFiles(dir.path(), 5000);
    QTemporaryDir other;
    writeFile(other.filePath("b.mp3"), tagged());
    writeFile(other.filePath("a.mp3"), tagged());
    writeFile(other.filePath("plain.mp3"), untagged());
    RecordingProgress progress(model);
    model.setProgress(&progress);
    model.setFilter(TagFilter::Tagged);
    QStringList filledWith;
    QObject::connect(&model, &FileListModel::filled, [&] { filledWith.append(model.directory()); });
    // While the first fill lets events run, the user chooses the other directory.
    bool chosen = false;
    progress.onEvents = [&] {
        if (std::exchange(chosen, true)) {
            return;
        }
        EXPECT_EQ(model.shownDirectory(), dir.path()) << "the rows shown are those of the fill";
        model.setDirectory(other.path());
    };
    model.setDirectory(dir.path());

    EXPECT_EQ(model.directory(), other.path());
    EXPECT_EQ(model.shownDirectory(), other.path());
    EXPECT_EQ(model.names(), QStringList({"a.mp3", "b.mp3"})) << joined(model.names());
    EXPECT_EQ(model.filePath(0), other.filePath("a.mp3"));
    EXPECT_EQ(filledWith, QStringList{other.path()}) << "the fill that was taken over ended";
    EXPECT_EQ(progress.rowsAtEvents.size(), 1) << "and ran no events after the other one";
}

TEST_F(FileListModelTest, ANameIsShownOnOneLine)
{
    const struct {
        const char *name;
        const char *shown;
    } cases[] = {
        {"plain.mp3", "plain.mp3"},
        {"two\nlines.mp3", "two\u240Alines.mp3"},
        {"cr\r\nlf.mp3", "cr\u240D\u240Alf.mp3"},
        {"tab\there.mp3", "tab\u2409here.mp3"},
        {"del\x7f.mp3", "del\u2421.mp3"},
        {"sep\u2028par\u2029nel\u0085.mp3", "sep\u2424par\u2424nel\u2424.mp3"},
        {"Grüße.mp3", "Grüße.mp3"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(displayedFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.shown))
            << c.name;
    }
    const QString name = QStringLiteral("two\nlines.mp3");
    file(name);
    model.setDirectory(dir.path());
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0)).toString(), QString::fromUtf8("two\u240Alines.mp3"));
    EXPECT_EQ(model.fileName(0), name) << "the name itself stays";
    EXPECT_EQ(model.data(model.index(0), FileListModel::PathRole).toString(), dir.filePath(name));
}

TEST_F(FileListModelTest, SortingIgnoringLeadingNonCharactersAndBack)
{
    for (const char *name : {"01 Zebra.mp3", "(b) apple.mp3", "Apple.mp3"}) {
        file(name);
    }
    model.setDirectory(dir.path());
    EXPECT_EQ(model.names(), QStringList({"(b) apple.mp3", "01 Zebra.mp3", "Apple.mp3"}));
    model.setSortIgnoringNonCharacters(true);
    EXPECT_TRUE(model.isSortIgnoringNonCharacters());
    EXPECT_EQ(model.names(), QStringList({"Apple.mp3", "01 Zebra.mp3", "(b) apple.mp3"}));
    model.setSortIgnoringNonCharacters(false);
    EXPECT_EQ(model.names(), QStringList({"(b) apple.mp3", "01 Zebra.mp3", "Apple.mp3"}));
}

TEST_F(FileListModelTest, NamesOfEqualKeysStayInTheNormalOrder)
{
    // Created out of order: what the directory gives is not the order that stays.
    for (const char *name :
         {"3 - Song.mp3", "_Song.mp3", "1 - Song.mp3", "Alpha.mp3", "2 - Song.mp3", "99.mp3"}) {
        file(name);
    }
    model.setSortIgnoringNonCharacters(true);
    model.setDirectory(dir.path());
    EXPECT_EQ(model.names(), QStringList({"Alpha.mp3", "1 - Song.mp3", "2 - Song.mp3",
                                          "3 - Song.mp3", "_Song.mp3", "99.mp3"}))
        << joined(model.names());
}

TEST(FileListSort, TheKeyDropsLeadingCharactersThatAreNoLetterAToZ)
{
    const struct {
        const char *name;
        const char *key;
    } cases[] = {
        {"01 Zebra.mp3", "Zebra.mp3"},
        {"(b) apple.mp3", "b) apple.mp3"},
        {"Apple.mp3", "Apple.mp3"},
        {"  - 12 -  x 1.mp3", "x 1.mp3"},
        {"123.mp3", "mp3"},
        {"Élan.mp3", "lan.mp3"},
        {"ääb", "b"},
        {"ıx", "ıx"}, // the dotless i is an I in upper case
        {"1 Ärger", "rger"},
        {"123 456", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sortKeyIgnoringNonCharacters(QString::fromUtf8(c.name)), QString::fromUtf8(c.key))
            << c.name;
    }
}

TEST(FileListSort, SortsStablyByTheKeysBytes)
{
    const struct {
        const char *what;
        QStringList names;
        QStringList expected;
    } cases[] = {
        {"the example",
         {"01 Zebra.mp3", "(b) apple.mp3", "Apple.mp3"},
         {"Apple.mp3", "01 Zebra.mp3", "(b) apple.mp3"}},
        {"upper case before lower case", {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
        {"a key that begins another is smaller", {"Abc", "Ab", "1 Abcd"}, {"Ab", "Abc", "1 Abcd"}},
        {"prefix keys behind non-characters", {"1 Abc", "2 Ab"}, {"2 Ab", "1 Abc"}},
        {"equal keys keep their order",
         {"2 a", "1 a", "_a", "a", "b"},
         {"2 a", "1 a", "_a", "a", "b"}},
        {"diacritics at the start are dropped",
         {"Ärger", "Zorn", "Éclair"},
         {"Zorn", "Éclair", "Ärger"}},
        {"bytes compare unsigned", {"aé", "a{", "az"}, {"az", "a{", "aé"}},
        {"UTF-8 order, not UTF-16 order", {"a🎵", "a～"}, {"a～", "a🎵"}},
        {"names without letters come first",
         {"Beta", "123", "Alpha", "--", "ä"},
         {"123", "--", "ä", "Alpha", "Beta"}},
        {"nothing", {}, {}},
        {"one name", {"x"}, {"x"}},
    };
    for (const auto &c : cases) {
        QStringList names = c.names;
        sortIgnoringNonCharacters(names);
        EXPECT_EQ(names, c.expected) << c.what << ": " << joined(names);
    }
}

// The oracle: a literal bubble sort that exchanges neighbours while the first key's bytes are
// greater than the second's.
bool keyGreater(const QString &a, const QString &b)
{
    const QByteArray x = sortKeyIgnoringNonCharacters(a).toUtf8();
    const QByteArray y = sortKeyIgnoringNonCharacters(b).toUtf8();
    for (qsizetype i = 0; i < x.size() && i < y.size(); ++i) {
        const auto p = static_cast<unsigned char>(x[i]);
        const auto q = static_cast<unsigned char>(y[i]);
        if (p != q) {
            return p > q;
        }
    }
    return x.size() > y.size();
}

void bubbleSort(QStringList &names)
{
    for (qsizetype end = names.size(); end > 1; --end) {
        for (qsizetype i = 0; i + 1 < end; ++i) {
            if (keyGreater(names[i], names[i + 1])) {
                names.swapItemsAt(i, i + 1);
            }
        }
    }
}

TEST(FileListSort, EqualsABubbleSortOnRandomNames)
{
    const QString alphabet = QString::fromUtf8("aAbBzZ019 _-.()'äÄéÉßıñ~{");
    for (unsigned seed = 1; seed <= 5; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> length(0, 6);
        std::uniform_int_distribution<qsizetype> letter(0, alphabet.size() - 1);
        QStringList names;
        for (int i = 0; i < 300; ++i) {
            QString name;
            for (int n = length(random); n > 0; --n) {
                name += alphabet[letter(random)];
            }
            names << name;
        }
        QStringList expected = names;
        bubbleSort(expected);
        sortIgnoringNonCharacters(names);
        EXPECT_EQ(names, expected) << "seed " << seed;
    }
}

TEST(FileListSelection, CountTextIsSelectedSlashTotal)
{
    const struct {
        int selected, total;
        const char *text;
    } cases[] = {{3, 12, "3/12"}, {0, 0, "0/0"}, {50000, 50000, "50000/50000"}};
    for (const auto &c : cases) {
        EXPECT_EQ(selectionCountText(c.selected, c.total), c.text);
    }
}

TEST_F(FileListModelTest, RowsGiveNamesAndPathsAndChangeOnlyWhenAsked)
{
    file("b.mp3");
    file("a.mp3");
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    model.setDirectory(dir.path());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.directory(), dir.path());
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first).toString(), "a.mp3");
    EXPECT_EQ(model.data(first, FileListModel::PathRole).toString(), dir.filePath("a.mp3"));
    EXPECT_EQ(model.fileName(1), "b.mp3");
    EXPECT_EQ(model.filePath(1), dir.path() + "/b.mp3");
    EXPECT_EQ(model.fileName(2), QString());
    EXPECT_EQ(model.filePath(-1), QString());
    EXPECT_EQ(model.rowCount(first), 0);

    file("c.mp3");
    ASSERT_TRUE(QFile::remove(dir.filePath("a.mp3")));
    EXPECT_EQ(model.names(), QStringList({"a.mp3", "b.mp3"}));
    model.refresh();
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(model.names(), QStringList({"b.mp3", "c.mp3"}));

    model.setMask(FileMask::All);
    model.setFilter(TagFilter::Tagged);
    model.setSortIgnoringNonCharacters(true);
    EXPECT_EQ(resets, 5) << "one reset per change";
    model.setMask(FileMask::All);
    EXPECT_EQ(resets, 5) << "no reset without a change";
}

TEST_F(FileListModelTest, ADirectoryThatCannotBeReadGivesAnEmptyList)
{
    file("a.mp3");
    file("plain.txt");
    QStringList unreadable = {dir.filePath("missing"), dir.filePath("plain.txt"), QString()};
    subdirectory("locked");
    file("locked/b.mp3");
    const QByteArray locked = QFile::encodeName(dir.filePath("locked"));
    ::chmod(locked.constData(), 0);
    if (::geteuid() != 0) { // the super-user reads every directory
        unreadable << dir.filePath("locked");
    }
    for (const QString &path : unreadable) {
        model.setDirectory(dir.path());
        ASSERT_EQ(model.rowCount(), 1);
        model.setDirectory(path);
        EXPECT_EQ(model.directory(), path);
        EXPECT_EQ(model.rowCount(), 0) << path.toStdString();
        EXPECT_TRUE(model.names().isEmpty());
        model.setFilter(TagFilter::Untagged);
        EXPECT_EQ(model.rowCount(), 0) << path.toStdString();
        model.setFilter(TagFilter::All);
    }
    ::chmod(locked.constData(), 0755);
}

// Every kind of end, in more files than a batch of the filter and than the read-ahead's
// window: the filter keeps exactly the files that the reader alone takes for tagged, or not,
// in list order.
TEST_F(FileListModelTest, TheTagFilterKeepsWhatEachFileReadAloneSays)
{
    const QString music = dir.filePath("music");
    test::writeTailCorpus(music, 400);
    model.setDirectory(music);
    const QStringList all = model.names();
    ASSERT_EQ(all.size(), 400 * (test::kTailKinds - 2)); // no directory, no vanished file
    QStringList tagged;
    QStringList untagged;
    for (const QString &name : all) {
        (taginfo(music + "/" + name).tagPresent ? tagged : untagged) << name;
    }
    ASSERT_FALSE(tagged.isEmpty());
    ASSERT_FALSE(untagged.isEmpty());
    model.setFilter(TagFilter::Tagged);
    EXPECT_EQ(model.names(), tagged);
    model.setFilter(TagFilter::Untagged);
    EXPECT_EQ(model.names(), untagged);
}

} // namespace
} // namespace zov
