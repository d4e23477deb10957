#include "support/tailcorpus.h"
#include "tag/readahead.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zov {
namespace {

// Every message shown, in order, with its kind; the directory of the corpus left out so
// that two copies of it compare equal.
class RecordedMessages final : public Interaction {
public:
    explicit RecordedMessages(QString dir) : m_dir(std::move(dir)) {}
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override
    {
        shown << QStringLiteral("%1 %2").arg(boxKindName(kind), QString(text).remove(m_dir));
        return buttons.first();
    }
    QStringList shown;

private:
    QString m_dir;
};

// Every field of a read, the old tail included.
std::string dump(const TagInfo &t)
{
    QStringList f{t.title,
                  t.artist,
                  t.album,
                  t.longTitle,
                  t.longArtist,
                  t.longAlbum,
                  t.year,
                  t.comment,
                  t.trackText,
                  QString::number(t.trackByte),
                  QString::number(t.genre),
                  QString::number(t.lyrics3Size),
                  QString::number(t.fileSize),
                  QString::fromLatin1(t.tail.toHex())};
    for (const QByteArray &kept : t.keptFields) {
        f << QString::fromLatin1(kept.toHex());
    }
    for (const bool b :
         {t.tagPresent, t.tagFoundAtRead, t.hasLyrics3, t.lyrics3BlockRead, t.hasArtistOrAlbum}) {
        f << QString::number(int(b));
    }
    return f.join(QLatin1Char('|')).toStdString();
}

// One read by itself, as every reader made it before the read-ahead.
TagInfo readAlone(const QString &path, Interaction &ui, const TagReadOptions &options)
{
    if (!options.presenceOnly) {
        return get_id3tag(path, ui, options);
    }
    const TagPresence presence = taginfo(path);
    TagInfo t;
    t.tagPresent = presence.tagPresent;
    t.fileSize = presence.fileSize;
    return t;
}

struct ReadKind {
    const char *name;
    TagReadOptions options;
};

class TagReadAheadTest : public ::testing::Test {
protected:
    QString alone() const { return dir.filePath(QStringLiteral("alone")); }
    QString ahead() const { return dir.filePath(QStringLiteral("ahead")); }
    QTemporaryDir dir;
};

// The same corpus twice: one copy read file by file, the other through the read-ahead. Every
// read gives the same fields, every message comes in file order, what `prepare` made comes
// with its file, and both copies end with the same permissions.
TEST_F(TagReadAheadTest, ReadsEveryKindOfEndAsTheReaderAloneDoes)
{
    const ByteReplacement replacement(QStringLiteral("_-_-_-_-_"));
    TagReadOptions keepTail;
    keepTail.keepTail = true;
    TagReadOptions replaced;
    replaced.replacement = &replacement;
    TagReadOptions plan;
    plan.keepAttributes = true;
    TagReadOptions presence;
    presence.presenceOnly = true;
    const ReadKind kinds[] = {{"plain", {}},
                              {"keepTail", keepTail},
                              {"replacement", replaced},
                              {"keepAttributes", plan},
                              {"presenceOnly", presence}};
    for (const ReadKind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString a = alone() + QLatin1String(kind.name);
        const QString b = ahead() + QLatin1String(kind.name);
        // More files than the window holds, several times over.
        const QStringList pathsA = test::writeTailCorpus(a, 100);
        const QStringList pathsB = test::writeTailCorpus(b, 100);
        ASSERT_GT(pathsB.size(), 2 * TagReadAhead::kWindow);
        RecordedMessages shownA(a);
        RecordedMessages shownB(b);
        TagReadAhead reads(pathsB, kind.options,
                           [](qsizetype, const QString &, const TagInfo &tag, std::string &out) {
                               out = dump(tag);
                           });
        for (qsizetype i = 0; i < pathsA.size(); ++i) {
            const std::string expected = dump(readAlone(pathsA[i], shownA, kind.options));
            std::string prepared;
            if (i % 2 == 0) {
                EXPECT_EQ(dump(reads.take(i, shownB, &prepared)), expected) << i;
            } else {
                reads.take(i, shownB, [&](const TagInfo &tag, std::string_view made) {
                    EXPECT_EQ(dump(tag), expected) << i;
                    prepared = std::string(made);
                });
            }
            EXPECT_EQ(prepared, expected) << i;
            EXPECT_EQ(shownB.shown.size(), shownA.shown.size()) << i; // shown with its file
        }
        EXPECT_EQ(shownB.shown, shownA.shown);
        EXPECT_LE(reads.mostQueued(), TagReadAhead::kWindow);
        for (qsizetype i = 0; i < pathsA.size(); ++i) {
            EXPECT_EQ(QFileInfo(pathsA[i]).permissions(), QFileInfo(pathsB[i]).permissions())
                << pathsB[i].toStdString();
        }
    }
}

// With Keep::Size the caller gets what `prepare` made of the whole tag, and of the tag only
// its size; messages still come with their files.
TEST_F(TagReadAheadTest, KeepingTheSizeHandsOnWhatPrepareMadeOfTheWholeTag)
{
    const QStringList pathsA = test::writeTailCorpus(alone(), 60);
    const QStringList pathsB = test::writeTailCorpus(ahead(), 60);
    ASSERT_GT(pathsB.size(), TagReadAhead::kWindow);
    RecordedMessages shownA(alone());
    RecordedMessages shownB(ahead());
    TagReadAhead reads(
        pathsB, {},
        [](qsizetype, const QString &, const TagInfo &tag, std::string &out) { out = dump(tag); },
        TagReadAhead::Keep::Size);
    for (qsizetype i = 0; i < pathsA.size(); ++i) {
        const TagInfo whole = readAlone(pathsA[i], shownA, {});
        TagInfo sizeOnly;
        sizeOnly.fileSize = whole.fileSize;
        reads.take(i, shownB, [&](const TagInfo &tag, std::string_view made) {
            EXPECT_EQ(made, dump(whole)) << i;
            EXPECT_EQ(dump(tag), dump(sizeOnly)) << i;
        });
        EXPECT_EQ(shownB.shown, shownA.shown) << i;
    }
}

// A list still being made: the files are found in another order than the list's, read while
// they are found, and taken in list order. Whether the list comes at once (most files then
// read in list order) or once the readers have read half of the files found, every file gives
// what the reader alone gives, with its messages in list order; a few files are read without
// readers, and a read-ahead left before its list stops.
TEST_F(TagReadAheadTest, FilesReadWhileTheListIsMadeComeAsTheReaderAloneGivesThem)
{
    struct Case {
        const char *name;
        int rounds;
        bool readFirst; // the list is given once the readers have read half the files found
    };
    const Case cases[] = {
        {"at once", 100, false}, {"once half are read", 100, true}, {"few files", 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString a = alone() + QLatin1String(c.name);
        const QString b = ahead() + QLatin1String(c.name);
        const QStringList pathsA = test::writeTailCorpus(a, c.rounds);
        const QStringList pathsB = test::writeTailCorpus(b, c.rounds);
        const auto n = qsizetype(pathsB.size());
        // Found from the last file back, every other one first.
        std::vector<qsizetype> foundOrder(static_cast<std::size_t>(n));
        QStringList found;
        for (const int odd : {1, 0}) {
            for (qsizetype i = n - 1; i >= 0; --i) {
                if (i % 2 == odd) {
                    foundOrder[std::size_t(i)] = found.size();
                    found << pathsB[i];
                }
            }
        }
        RecordedMessages shownA(a);
        RecordedMessages shownB(b);
        std::mutex mutex;
        std::condition_variable readEarly;
        qsizetype early = 0; // files read before the list was known
        TagReadAhead reads(
            {}, [&](qsizetype index, const QString &path, const TagInfo &tag, std::string &out) {
                out = path.toStdString() + dump(tag);
                if (index < 0) {
                    const std::lock_guard<std::mutex> lock(mutex);
                    ++early;
                    readEarly.notify_all();
                }
            });
        for (const QString &path : std::as_const(found)) {
            reads.found(path);
        }
        if (c.readFirst) {
            std::unique_lock<std::mutex> lock(mutex);
            EXPECT_TRUE(
                readEarly.wait_for(lock, std::chrono::minutes(2), [&] { return early >= n / 2; }))
                << early << " of " << n << " read before the list";
        }
        reads.setList(pathsB, foundOrder);
        for (qsizetype i = 0; i < n; ++i) {
            const TagInfo whole = readAlone(pathsA[i], shownA, {});
            reads.take(i, shownB, [&](const TagInfo &tag, std::string_view made) {
                EXPECT_EQ(made, pathsB[i].toStdString() + dump(whole)) << i;
                EXPECT_EQ(tag.fileSize, whole.fileSize) << i;
            });
            EXPECT_EQ(shownB.shown.size(), shownA.shown.size()) << i; // shown with its file
        }
        EXPECT_EQ(shownB.shown, shownA.shown);
        for (qsizetype i = 0; i < n; ++i) {
            EXPECT_EQ(QFileInfo(pathsA[i]).permissions(), QFileInfo(pathsB[i]).permissions())
                << pathsB[i].toStdString();
        }
        TagReadAhead left(TagReadOptions{}, TagReadAhead::Prepare{});
        for (const QString &path : std::as_const(found)) {
            left.found(path);
        }
    }
}

// A caller that takes a file only once the readers have gone well ahead of it: they fill the
// window and stop there, however slow the caller.
TEST_F(TagReadAheadTest, ReadsNoFurtherAheadThanTheWindow)
{
    constexpr qsizetype kWindow = TagReadAhead::kWindow;
    const QStringList paths = test::writeTailCorpus(ahead(), 3 * kWindow / test::kTailKinds + 1);
    const qsizetype n = paths.size();
    std::mutex mutex;
    std::condition_variable changed;
    qsizetype read = 0;
    TagReadAhead reads(paths, {}, [&](qsizetype, const QString &, const TagInfo &, std::string &) {
        const std::lock_guard<std::mutex> lock(mutex);
        ++read;
        changed.notify_all();
    });
    // Readers that stopped for a full window go on once half of it is free again.
    const auto waitUntilRead = [&](qsizetype count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return read >= count; });
        return read;
    };
    RecordedMessages shown(ahead());
    reads.take(0, shown);
    // The readers stopped at a full window, before file 0 was taken or just after it.
    const qsizetype first = waitUntilRead(kWindow);
    EXPECT_LE(first, kWindow + 1);
    EXPECT_EQ(reads.mostQueued(), kWindow);
    for (qsizetype i = 1; i < n; ++i) {
        EXPECT_LE(waitUntilRead(std::min(n, i + kWindow / 2)), i + kWindow) << i;
        reads.take(i, shown);
    }
    EXPECT_EQ(reads.mostQueued(), kWindow);
}

// Files the caller skips are read but show nothing; a batch left half way stops its readers.
TEST_F(TagReadAheadTest, SkippedFilesShowNothingAndABatchCanBeLeft)
{
    const QStringList paths = test::writeTailCorpus(ahead(), 60);
    RecordedMessages alone(ahead());
    TagReadOptions plan;
    plan.keepAttributes = true;
    const std::string expected = dump(get_id3tag(paths[8], alone, plan)); // too short
    alone.shown.clear();
    RecordedMessages shown(ahead());
    {
        TagReadAhead reads(paths, plan);
        reads.take(1, shown);
        EXPECT_TRUE(shown.shown.isEmpty());
        EXPECT_EQ(dump(reads.take(8, shown)), expected);
        EXPECT_EQ(shown.shown.size(), 1); // 8's alone: the damaged block of 5 was skipped
        reads.take(9, shown);
    }
    ASSERT_EQ(shown.shown.size(), 2);
    EXPECT_TRUE(shown.shown[0].contains(QStringLiteral("to short")))
        << shown.shown[0].toStdString();
}

// One file is read on the caller's own thread, as the reader alone reads it.
TEST_F(TagReadAheadTest, OneFileIsReadInPlace)
{
    const QStringList paths = test::writeTailCorpus(ahead(), 1);
    for (const QString &path : paths) {
        RecordedMessages alone(ahead());
        RecordedMessages shown(ahead());
        TagReadOptions plan;
        plan.keepAttributes = true;
        const std::string expected = dump(get_id3tag(path, alone, plan));
        const QStringList one{path};
        TagReadAhead reads(one, plan);
        EXPECT_EQ(dump(reads.take(0, shown)), expected) << path.toStdString();
        EXPECT_EQ(shown.shown, alone.shown);
    }
}

} // namespace
} // namespace zov
