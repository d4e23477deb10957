// Feeds arbitrary bytes to the reader of the tag-write journal (tagundo.zov), the one work file
// that every start of zov and zov-cli reads to put back the old tails of a tag write a crash cut
// off. The input is read as it is and, since a changed journal never carries the checksum of its
// body, once more with the right checksum in its "END " line. What the reader takes is a whole
// journal that the writer writes back into the same entries; the writer's journal of those
// entries reads back whole, cut short anywhere it is incomplete, and with a changed byte in an
// old tail or in the checksum it is damaged. For each journal the reader took, the rollback then
// runs on the writer's journal of the same tails, each for a file of its own that a crash left
// in one of the states it can: every file there ends in its old tail, no file is made, and a
// journal that is not whole touches no file.
//
// The reader takes every entry the layout allows, also ones the tag writer never writes:
// relative or empty paths, paths with ".." or a NUL byte in them, an old tail of any length and
// any bytes (not only nothing, a tag, or a Lyrics3 block and a tag), a cut far beyond any file,
// the same path twice, numbers with a sign, leading zeros or blanks. The rollback's checks of
// the file (its size) are all that stands between such an entry and a file. The properties here
// assert only what the reader guarantees, and the rollback runs on files of its own only.
#include "fuzzcheck.h"
#include "platform/workfilenames.h"
#include "tag/tailjournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using namespace zov;
using fuzz::CountingInteraction;

constexpr QByteArrayView kHead = "ZOV tag journal 1\n";
constexpr QByteArrayView kEnd = "END ";
// The most entries the rollback is tried with, each a file of its own.
constexpr qsizetype kMaxFiles = 8;
// The longest audio before a tail there: a cut further on is taken modulo this.
constexpr qint64 kMaxAudio = 4096;

struct Read {
    bool ok = false;
    bool complete = false;
    QList<JournaledTail> tails;
};

Read readBytes(const QByteArray &bytes)
{
    Read r;
    r.ok = parseTailJournal(bytes, &r.tails, &r.complete);
    FUZZ_CHECK(r.ok || r.tails.isEmpty());
    FUZZ_CHECK(!r.ok || r.complete);
    return r;
}

QByteArray checksum(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// The input with the right checksum in its last line that begins with "END ": the checksum of
// what stands before that line (of the whole input, with the line after it, when there is
// none). What follows that line stays after it.
QByteArray sealed(const QByteArray &input)
{
    qsizetype end = input.startsWith(kEnd) ? 0 : input.lastIndexOf("\nEND ");
    if (end < 0) {
        end = input.size();
    } else if (end > 0) {
        ++end;
    }
    const QByteArray body = input.left(end);
    const qsizetype lineEnd = input.indexOf('\n', end);
    const QByteArray after = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    return body + kEnd.toByteArray() + checksum(body) + '\n' + after;
}

bool validUtf8(const QString &path)
{
    return !path.contains(QChar::ReplacementCharacter);
}

// What the reader took is a whole journal, and what the writer writes back: the same entries,
// in as few bytes as the input (the writer spells every number the shortest way), the very
// bytes when as many.
void checkTaken(const QByteArray &bytes, const QList<JournaledTail> &tails)
{
    // It begins with the head line and ends in the checksum of everything before its last line.
    constexpr qsizetype kEndLine = 4 + 40 + 1;
    FUZZ_CHECK(bytes.startsWith(kHead) && bytes.size() >= kHead.size() + kEndLine);
    FUZZ_CHECK(bytes.right(kEndLine) ==
               kEnd.toByteArray() + checksum(bytes.first(bytes.size() - kEndLine)) + '\n');
    qint64 held = 0;
    for (const JournaledTail &t : tails) {
        FUZZ_CHECK(t.cut >= 0);
        held += t.old.size();
    }
    FUZZ_CHECK(held <= bytes.size());
    const QByteArray again = serializeTailJournal(tails);
    const Read back = readBytes(again);
    FUZZ_CHECK(back.ok && back.tails == tails);
    if (std::all_of(tails.begin(), tails.end(), [](auto &t) { return validUtf8(t.path); })) {
        FUZZ_CHECK(again.size() <= bytes.size());
        FUZZ_CHECK(again.size() < bytes.size() || again == bytes);
    }
}

// Where each entry's old tail stands in the writer's journal of `tails`.
QList<qsizetype> oldTailOffsets(const QList<JournaledTail> &tails)
{
    QList<qsizetype> offsets;
    qsizetype at = kHead.size() + QByteArray::number(tails.size()).size() + 1;
    for (const JournaledTail &t : tails) {
        const qsizetype pathSize = t.path.toUtf8().size();
        at += QByteArray::number(t.cut).size() + QByteArray::number(pathSize).size() +
              QByteArray::number(t.old.size()).size() + 3 + pathSize;
        offsets << at;
        at += t.old.size() + 1;
    }
    return offsets;
}

// The writer's journal reads back whole; cut short at any point (a crash while it was being
// written) it is incomplete, and with a byte of an old tail or of the checksum changed it is
// whole but damaged.
void checkWritten(const QList<JournaledTail> &tails, uint8_t pick)
{
    const QByteArray written = serializeTailJournal(tails);
    const Read whole = readBytes(written);
    FUZZ_CHECK(whole.ok && whole.tails == tails);
    FUZZ_CHECK(serializeTailJournal(whole.tails) == written);

    const qsizetype size = written.size();
    const qsizetype step = std::max<qsizetype>(1, size / 64);
    for (qsizetype n = pick % step; n < size; n += step) {
        const Read part = readBytes(written.left(n));
        FUZZ_CHECK(!part.ok && !part.complete);
    }
    for (qsizetype n = std::max<qsizetype>(0, size - 46); n < size; ++n) {
        FUZZ_CHECK(!readBytes(written.left(n)).complete);
    }

    QByteArray wrongSum = written;
    wrongSum[size - 2 - pick % 40] ^= 1; // a hex digit becomes another character
    const Read sum = readBytes(wrongSum);
    FUZZ_CHECK(!sum.ok && sum.complete);

    const QList<qsizetype> offsets = oldTailOffsets(tails);
    for (qsizetype i = 0; i < tails.size(); ++i) {
        FUZZ_CHECK(written.mid(offsets[i], tails[i].old.size()) == tails[i].old);
        if (!tails[i].old.isEmpty()) {
            QByteArray changed = written;
            changed[offsets[i] + pick % tails[i].old.size()] ^= char(1 + pick % 255);
            const Read damaged = readBytes(changed);
            FUZZ_CHECK(!damaged.ok && damaged.complete);
        }
    }
}

// The file name an entry's file gets: its number and what the journal named it (its last part,
// without the characters a name cannot hold, at most 40 characters and no half of a pair).
QString fileNameFor(qsizetype index, const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.size() > 40) {
        name.truncate(name[39].isHighSurrogate() ? 39 : 40);
    }
    name.remove(QChar(u'\0'));
    return QString::number(index) + QLatin1Char(' ') + name;
}

// The states a crash can leave a journaled file in, and the rollback's outcome for each.
enum class Left {
    Gone,         // removed since: nothing to put back, and nothing is made
    Shorter,      // now shorter than where its tail began: left as it is
    Stripped,     // the audio alone: the old tail is put back
    NewTail,      // another tail written: the old one takes its place
    OldTail,      // the write never came: nothing to change
    PartlyWritten // the old tail and more: cut back to it
};

struct Scene {
    Scene()
    {
        FUZZ_CHECK(QDir(root.path()).mkpath(QStringLiteral("work")));
        FUZZ_CHECK(QDir(root.path()).mkpath(QStringLiteral("music")));
    }
    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString music() const { return root.filePath(QStringLiteral("music")); }
    QString journal() const { return workFilePath(work(), workfile::kTagJournal); }
    QTemporaryDir root;
};

struct Planted {
    JournaledTail tail;
    Left left = Left::Gone;
    QByteArray bytes; // what the file holds before the rollback
};

QByteArray audio(qsizetype index, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        bytes[i] = char(i % 4 == 0 ? 0xFF : 0x20 + (i + index) % 90);
    }
    return bytes;
}

std::optional<QByteArray> contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

// Each tail gets a file in music/ in the state its index and sizes pick.
QList<Planted> plant(const Scene &scene, const QList<JournaledTail> &tails)
{
    for (const QString &name : QDir(scene.music()).entryList(QDir::Files | QDir::Hidden)) {
        FUZZ_CHECK(QFile::remove(scene.music() + QLatin1Char('/') + name));
    }
    QList<Planted> planted;
    for (qsizetype i = 0; i < tails.size() && i < kMaxFiles; ++i) {
        Planted p;
        const JournaledTail &t = tails[i];
        p.tail = {scene.music() + QLatin1Char('/') + fileNameFor(i, t.path), t.cut % kMaxAudio,
                  t.old};
        p.left = Left((i + t.old.size() + p.tail.cut) % 6);
        if (p.left == Left::Shorter && p.tail.cut == 0) {
            p.left = Left::Stripped;
        }
        const QByteArray front = audio(i, p.tail.cut);
        switch (p.left) {
        case Left::Gone:
            break;
        case Left::Shorter:
            p.bytes = front.left(p.tail.cut - 1);
            break;
        case Left::Stripped:
            p.bytes = front;
            break;
        case Left::NewTail:
            p.bytes = front + "TAG" + QByteArray(125, char(i));
            break;
        case Left::OldTail:
            p.bytes = front + t.old;
            break;
        case Left::PartlyWritten:
            p.bytes = front + t.old + "LYRICSBEGIN";
            break;
        }
        if (p.left != Left::Gone) {
            put(p.tail.path, p.bytes);
        }
        planted << p;
    }
    return planted;
}

void checkUntouched(const QList<Planted> &planted)
{
    for (const Planted &p : planted) {
        const std::optional<QByteArray> now = contents(p.tail.path);
        FUZZ_CHECK(p.left == Left::Gone ? !now.has_value() : now == p.bytes);
    }
}

// A journal that is not whole touches no file: damaged, it stays for the next start as it is;
// cut short, it is removed.
void checkNotWhole(const Scene &scene, const QList<Planted> &planted, const QByteArray &written,
                   uint8_t pick)
{
    QByteArray damaged = written;
    damaged[written.size() - 2 - pick % 40] ^= 1;
    put(scene.journal(), damaged);
    const TailRollback r = rollBackTailJournal(scene.work());
    FUZZ_CHECK(r.status == TailRollback::Status::Failed && r.restored.isEmpty());
    FUZZ_CHECK(r.failed.size() == 1 && r.failed[0].path.isEmpty());
    FUZZ_CHECK(contents(scene.journal()) == damaged);
    checkUntouched(planted);

    put(scene.journal(), written.left(pick % written.size()));
    FUZZ_CHECK(rollBackTailJournal(scene.work()).status == TailRollback::Status::Incomplete);
    FUZZ_CHECK(!QFile::exists(scene.journal()));
    checkUntouched(planted);
}

// The journal as the tag writer leaves it when the process is killed after recording it; the
// next start puts every old tail back, names the files it could not, and removes the journal.
// A second start finds nothing to do.
void checkRollBack(const Scene &scene, const QList<Planted> &planted)
{
    QList<JournaledTail> tails;
    for (const Planted &p : planted) {
        tails << p.tail;
    }
    {
        TailJournal journal(scene.work());
        CountingInteraction ui;
        QString error;
        FUZZ_CHECK(journal.begin(ui, &error) && ui.boxes == 0);
        FUZZ_CHECK(journal.record(tails, &error));
    }
    const TailRollback r = rollBackTailJournal(scene.work());
    FUZZ_CHECK(r.status == TailRollback::Status::RolledBack);
    FUZZ_CHECK(!QFile::exists(scene.journal()));
    QStringList restored;
    QStringList failed;
    for (qsizetype i = 0; i < planted.size(); ++i) {
        const Planted &p = planted[i];
        const std::optional<QByteArray> now = contents(p.tail.path);
        switch (p.left) {
        case Left::Gone:
            FUZZ_CHECK(!now.has_value());
            failed << p.tail.path;
            break;
        case Left::Shorter:
            FUZZ_CHECK(now == p.bytes);
            failed << p.tail.path;
            break;
        default:
            FUZZ_CHECK(now == audio(i, p.tail.cut) + p.tail.old);
            restored << p.tail.path;
            break;
        }
    }
    FUZZ_CHECK(r.restored == restored);
    QStringList named;
    for (const FailedFile &f : r.failed) {
        named << f.path;
    }
    FUZZ_CHECK(named == failed);
    FUZZ_CHECK(rollBackTailJournal(scene.work()).status == TailRollback::Status::NoJournal);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const Scene scene;
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const uint8_t pick = size == 0 ? 0 : data[size / 2];

    const Read asIs = readBytes(input);
    const QByteArray bytes = asIs.ok ? input : sealed(input);
    const Read read = asIs.ok ? asIs : readBytes(bytes);
    if (!read.ok) {
        return 0;
    }
    checkTaken(bytes, read.tails);
    checkWritten(read.tails, pick);
    const QList<Planted> planted = plant(scene, read.tails);
    QList<JournaledTail> plantedTails;
    for (const Planted &p : planted) {
        plantedTails << p.tail;
    }
    checkNotWhole(scene, planted, serializeTailJournal(plantedTails), pick);
    checkRollBack(scene, planted);
    return 0;
}
