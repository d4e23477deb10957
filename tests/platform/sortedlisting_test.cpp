#include "platform/sortedlisting.h"

#include "platform/fileops.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {
namespace {

using test::writeFile;

std::string joined(const QStringList &names)
{
    return names.join(QStringLiteral(" | ")).toStdString();
}

// The rule of an MP3 file's name and the masks, on strings and on the bytes the file system
// gives: both forms must say the same for every name.
TEST(Mp3Names, TheMasksSayTheSameOnStringsAndOnBytes)
{
    const struct {
        const char *utf8;
        bool mp3;
        bool inverse;
    } cases[] = {
        {"a.mp3", true, false},
        {"Song.MP3", true, false},
        {"x.Mp3", true, false},
        {"x.mP3", true, false},
        {"\xc3\xa9t\xc3\xa9.mp3", true, false}, // été.mp3
        {".hidden.mp3", true, false},
        {".mp3", false, false},     // no name before the extension
        {"mp3", false, false},      // ends in "mp3": not in the inverse mask either
        {"TRACKMP3", false, false}, // nor without a dot
        {"a.mp4", false, true},
        {"a.mp3.bak", false, true},
        {"a.mp3 ", false, true},
        {"a.\xd0\xbcp3", false, true}, // a Cyrillic "м" that looks like "m"
        {"mp", false, true},
        {"\xc3\xa9", false, true}, // shorter than "mp3" in characters and in bytes
        {"readme", false, true},
        {"", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.utf8);
        const QString name = QString::fromUtf8(c.utf8);
        const std::string_view bytes(c.utf8);
        EXPECT_EQ(isMp3Name(name), c.mp3);
        EXPECT_EQ(isMp3Name(bytes), c.mp3);
        const struct {
            FileMask mask;
            bool expected;
        } masks[] = {
            {FileMask::Mp3, c.mp3}, {FileMask::InverseMp3, c.inverse}, {FileMask::All, true}};
        for (const auto &m : masks) {
            EXPECT_EQ(matchesFileMask(QStringView(name), m.mask), m.expected) << int(m.mask);
            EXPECT_EQ(matchesFileMask(bytes, m.mask), m.expected) << int(m.mask);
        }
    }
    EXPECT_EQ(kMp3Extension, QStringLiteral(".mp3"));
}

TEST(Mp3Names, EachMaskHasItsNameAndItsListing)
{
    const struct {
        FileMask mask;
        const char *name;
        EntryKind kind;
    } cases[] = {{FileMask::Mp3, "*.mp3", EntryKind::Mp3Files},
                 {FileMask::InverseMp3, "inv (*.mp3)", EntryKind::NotMp3Files},
                 {FileMask::All, "*.*", EntryKind::Files}};
    ASSERT_EQ(std::size(cases), std::size_t(kFileMaskCount));
    for (const auto &c : cases) {
        EXPECT_EQ(int(c.mask), int(&c - cases)) << "the masks' places in the menu";
        EXPECT_EQ(fileMaskName(c.mask), QLatin1String(c.name));
        EXPECT_EQ(entryKindOf(c.mask), c.kind);
    }
}

class SortedListing : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // A file or directory whose name is the raw bytes `name`, made with the system's calls:
    // no QString reaches a name that is not valid UTF-8.
    void rawFile(const QByteArray &name)
    {
        const QByteArray full = QFile::encodeName(dir.path()) + '/' + name;
        const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name.toHex().constData();
        ::close(fd);
        raw.append(full);
    }
    void rawDirectory(const QByteArray &name)
    {
        const QByteArray full = QFile::encodeName(dir.path()) + '/' + name;
        ASSERT_EQ(::mkdir(full.constData(), 0755), 0) << name.toHex().constData();
        rawDirectories.append(full);
    }
    void TearDown() override
    {
        // QTemporaryDir walks with QStrings, which cannot reach these names.
        for (const QByteArray &f : std::as_const(raw)) {
            EXPECT_EQ(::unlink(f.constData()), 0);
        }
        for (const QByteArray &d : std::as_const(rawDirectories)) {
            EXPECT_EQ(::rmdir(d.constData()), 0);
        }
    }

    QTemporaryDir dir;
    QList<QByteArray> raw;
    QList<QByteArray> rawDirectories;
};

// The order is that of the names as QStrings: upper case before lower case, and letters with
// umlauts after "z" (their code points are above it); hidden entries are listed, directories
// only as subdirectories, and a move's temporary copy never.
TEST_F(SortedListing, ListsEachKindInTheOrderOfItsStrings)
{
    const QStringList mp3s = {
        QStringLiteral("zebra.mp3"),
        QStringLiteral("Zebra.mp3"),
        QStringLiteral("apfel.mp3"),
        QString::fromUtf8("\xc3\x84pfel.mp3"), // Äpfel
        QString::fromUtf8("\xc3\xa4pfel.MP3"), // äpfel
        QString::fromUtf8("\xc3\x96l.mp3"),    // Öl
        QStringLiteral("ol.Mp3"),
        QString::fromUtf8("\xc3\xbcppig.mp3"), // üppig
        QStringLiteral(".hidden.mp3"),
        QStringLiteral("10.mp3"),
        QStringLiteral("9.mp3"),
    };
    const QStringList others = {QStringLiteral("cover.jpg"), QStringLiteral(".notes"),
                                QStringLiteral("xmp3"),      QStringLiteral(".mp3"),
                                QStringLiteral("a.mp3.bak"), QString::fromUtf8("\xc3\x9f.txt")};
    const QStringList subdirectories = {QStringLiteral("album.mp3"), QStringLiteral(".config"),
                                        QStringLiteral("Bonus"),
                                        QString::fromUtf8("\xc3\x84ltere")};
    for (const QString &n : mp3s + others) {
        writeFile(path(n), "x");
    }
    for (const QString &n : subdirectories) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(n)) << n.toStdString();
    }
    writeFile(path(QStringLiteral(".song.mp3.zov-copy12-0")), "part of a copy");

    const QStringList mp3Order = {QStringLiteral(".hidden.mp3"),
                                  QStringLiteral("10.mp3"),
                                  QStringLiteral("9.mp3"),
                                  QStringLiteral("Zebra.mp3"),
                                  QStringLiteral("apfel.mp3"),
                                  QStringLiteral("ol.Mp3"),
                                  QStringLiteral("zebra.mp3"),
                                  QString::fromUtf8("\xc3\x84pfel.mp3"),
                                  QString::fromUtf8("\xc3\x96l.mp3"),
                                  QString::fromUtf8("\xc3\xa4pfel.MP3"),
                                  QString::fromUtf8("\xc3\xbcppig.mp3")};
    const QStringList notMp3Order = {QStringLiteral(".notes"), QStringLiteral("a.mp3.bak"),
                                     QStringLiteral("cover.jpg"),
                                     QString::fromUtf8("\xc3\x9f.txt")};
    QStringList all = mp3s + others;
    std::sort(all.begin(), all.end());
    const QStringList subdirectoryOrder = {QStringLiteral(".config"), QStringLiteral("Bonus"),
                                           QStringLiteral("album.mp3"),
                                           QString::fromUtf8("\xc3\x84ltere")};
    const struct {
        EntryKind kind;
        QStringList expected;
    } cases[] = {{EntryKind::Mp3Files, mp3Order},
                 {EntryKind::NotMp3Files, notMp3Order},
                 {EntryKind::Files, all},
                 {EntryKind::Subdirectories, subdirectoryOrder}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        QStringList names;
        QList<QByteArray> undecodable{"stale"};
        ASSERT_TRUE(listSortedEntries(dir.path(), c.kind, &names, &undecodable));
        EXPECT_EQ(names, c.expected) << joined(names);
        EXPECT_TRUE(undecodable.isEmpty());
        QStringList paths;
        ASSERT_TRUE(listSortedPaths(dir.path(), c.kind, &paths));
        ASSERT_EQ(paths.size(), c.expected.size());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(paths[i], joinPath(dir.path(), c.expected[i]));
        }
    }
}

// A name that is not valid UTF-8 is left out of every listing as before (no QString path
// reaches it), and the listing says which ones it left out: those of its kind only, as their
// raw bytes in byte order.
TEST_F(SortedListing, CountsTheNamesItLeavesOutBecauseTheyAreNoUtf8)
{
    writeFile(path(QStringLiteral("cafe.mp3")), "x");
    writeFile(path(QString::fromUtf8("caf\xc3\xa9.mp3")), "x"); // café.mp3, valid
    writeFile(path(QStringLiteral("notes.txt")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    rawFile("caf\xe9.mp3");    // café.mp3 in Latin-1
    rawFile("\xff\xfe.MP3");   // no character at all
    rawFile("Gr\xfc\xdf.txt"); // Grüß.txt in Latin-1
    rawFile("\xc3.mp3.bak");   // a lead byte without its continuation
    rawFile(".\xe9t\xe9.mp3"); // hidden, and no UTF-8
    rawDirectory("d\xe9mos");
    rawDirectory("\xe9.mp3");

    const struct {
        EntryKind kind;
        QStringList names;
        QList<QByteArray> undecodable;
    } cases[] = {
        {EntryKind::Mp3Files,
         {QStringLiteral("cafe.mp3"), QString::fromUtf8("caf\xc3\xa9.mp3")},
         {".\xe9t\xe9.mp3", "caf\xe9.mp3", "\xff\xfe.MP3"}},
        {EntryKind::NotMp3Files, {QStringLiteral("notes.txt")}, {"Gr\xfc\xdf.txt", "\xc3.mp3.bak"}},
        {EntryKind::Files,
         {QStringLiteral("cafe.mp3"), QString::fromUtf8("caf\xc3\xa9.mp3"),
          QStringLiteral("notes.txt")},
         {".\xe9t\xe9.mp3", "Gr\xfc\xdf.txt", "caf\xe9.mp3", "\xc3.mp3.bak", "\xff\xfe.MP3"}},
        {EntryKind::Subdirectories, {QStringLiteral("sub")}, {"d\xe9mos", "\xe9.mp3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        QStringList names;
        QList<QByteArray> undecodable;
        ASSERT_TRUE(listSortedEntries(dir.path(), c.kind, &names, &undecodable));
        EXPECT_EQ(names, c.names) << joined(names);
        EXPECT_EQ(undecodable, c.undecodable);
        // The paths, also those handed on as the listing meets them, leave out the same.
        QStringList paths;
        QList<QByteArray> leftOut;
        ASSERT_TRUE(listSortedPaths(dir.path(), c.kind, &paths, &leftOut));
        EXPECT_EQ(paths.size(), c.names.size());
        EXPECT_EQ(leftOut, c.undecodable);
        QStringList found;
        std::vector<qsizetype> order;
        leftOut.clear();
        ASSERT_TRUE(listSortedPaths(
            dir.path(), c.kind, &paths, [&found](const QString &p) { found << p; }, &order,
            &leftOut));
        EXPECT_EQ(found.size(), c.names.size());
        EXPECT_EQ(leftOut, c.undecodable);
        // Without a list to fill the listing is the same.
        QStringList plain;
        ASSERT_TRUE(listSortedEntries(dir.path(), c.kind, &plain));
        EXPECT_EQ(plain, c.names);
    }
}

TEST_F(SortedListing, ADirectoryThatCannotBeReadLeavesNothingBehind)
{
    QStringList names{QStringLiteral("stale")};
    QList<QByteArray> undecodable{"stale"};
    EXPECT_FALSE(listSortedEntries(path(QStringLiteral("missing")), EntryKind::Mp3Files, &names,
                                   &undecodable));
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(undecodable.isEmpty());
}

} // namespace
} // namespace zov
