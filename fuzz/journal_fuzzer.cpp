// Feeds arbitrary bytes to the undo journal's reader: the input up to its first NUL byte is
// undo1.zov, the rest undo2.zov (missing when there is no NUL byte). The state must follow from
// the line counts and whether every pair is of absolute paths without control characters, and
// the pairs, written again by the
// journal's writer, must read back the same.
#include "fuzzcheck.h"
#include "platform/textlines.h"
#include "rename/journal.h"
#include "rename/workfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using namespace zov;

void writeOrRemove(const QString &path, const std::optional<QByteArray> &bytes)
{
    QFile::remove(path);
    if (bytes) {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly));
        FUZZ_CHECK(file.write(*bytes) == bytes->size());
    }
}

QStringList linesOf(const WorkFiles &files, const char *name)
{
    return readTextLines(files.path(name)).value_or(QStringList());
}

// A path as a run writes it: from the root, and without a control character (a NUL would cut
// it short, a line break split it).
bool runPath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) &&
           std::none_of(path.begin(), path.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Every pair names two places from the root, as a run writes them.
bool absolutePairs(const QStringList &oldLines, const QStringList &newLines)
{
    const qsizetype n = std::min(oldLines.size(), newLines.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (!runPath(oldLines[i]) || !runPath(newLines[i])) {
            return false;
        }
    }
    return true;
}

void checkState(const Journal &journal, const WorkFiles &files, bool bothThere)
{
    if (!bothThere) {
        FUZZ_CHECK(journal.state == Journal::State::Missing && journal.pairs.isEmpty());
        return;
    }
    const QStringList oldText = linesOf(files, workfile::kUndoOld);
    const QStringList newText = linesOf(files, workfile::kUndoNew);
    const qsizetype oldLines = oldText.size();
    const qsizetype newLines = newText.size();
    const qsizetype difference = std::abs(oldLines - newLines);
    const Journal::State expected = difference > 1 || !absolutePairs(oldText, newText)
                                        ? Journal::State::Damaged
                                    : difference == 0 ? Journal::State::Complete
                                                      : Journal::State::CutShort;
    FUZZ_CHECK(journal.state == expected);
    FUZZ_CHECK(journal.pairs.size() ==
               (expected == Journal::State::Damaged ? 0 : std::min(oldLines, newLines)));
}

bool samePairs(const QList<JournalPair> &a, const QList<JournalPair> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.oldPath == y.oldPath && x.newPath == y.newPath;
    });
}

// The writer's journal of the same pairs reads back as a complete journal of those pairs, also
// when a last pair was written and taken back (its move failed).
void checkRewrite(const QList<JournalPair> &pairs)
{
    static QTemporaryDir dir;
    const WorkFiles files(dir.path());
    QString error;
    {
        JournalWriter writer(files);
        FUZZ_CHECK(writer.create(&error));
        for (const JournalPair &p : pairs) {
            FUZZ_CHECK(writer.append(p.oldPath, p.newPath, &error));
        }
        FUZZ_CHECK(
            writer.append(QStringLiteral("/a/failed.mp3"), QStringLiteral("/a/b.mp3"), &error));
        FUZZ_CHECK(writer.takeBackLast(&error));
        FUZZ_CHECK(writer.finish(&error));
    }
    const Journal back = readJournal(files);
    FUZZ_CHECK(back.state == Journal::State::Complete);
    FUZZ_CHECK(samePairs(back.pairs, pairs));
}

// A path the rename run journals never holds a line break; one read from a line can still end
// in a carriage return (a line that ended in CR CR LF), which a line of the journal cannot hold.
bool fitsOnALine(const QString &path)
{
    return !path.contains(QLatin1Char('\n')) && !path.endsWith(QLatin1Char('\r'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const WorkFiles files(dir.path());
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\0');
    writeOrRemove(files.path(workfile::kUndoOld), split < 0 ? input : input.left(split));
    writeOrRemove(files.path(workfile::kUndoNew),
                  split < 0 ? std::nullopt : std::optional(input.mid(split + 1)));

    const Journal journal = readJournal(files);
    checkState(journal, files, split >= 0);
    const bool rewritable = std::all_of(journal.pairs.begin(), journal.pairs.end(), [](auto &p) {
        return fitsOnALine(p.oldPath) && fitsOnALine(p.newPath);
    });
    if (journal.state != Journal::State::Damaged && rewritable) {
        checkRewrite(journal.pairs);
    }
    return 0;
}
