// Feeds arbitrary bytes to the reader of the tag-write journal (tagundo.zov), the one work file
// that every start of zov and zov-cli reads to put back the old tails of a tag write a crash cut
// off. The input is read as it is and, since a changed journal never carries the checksum of its
// body, once more with the right checksum in its "END " line. What the reader takes is a whole
// journal that the writer writes back into the very same bytes; the writer's journal of those
// entries reads back whole, cut short anywhere it is incomplete, and with a changed byte in a
// path, an old or a new tail or in the checksum it is damaged. For each journal the reader took,
// the rollback then runs on the writer's journal of the same tails, each put onto a file of its
// own with that file's identity, in one of the states a crash can leave it in or in one that no
// write leaves: a file the write could have left, and whose identity is the entry's, ends in its
// old tail; every other file is left as it is and named, and no file is made. A journal that is
// not whole, or whole but damaged, touches no file. A whole journal of the older format (version
// 1) is never taken: the rollback of one, written for files of its own, touches none of them and
// names each.
//
// The reader takes only entries a batch could have written: an absolute path without control
// characters, tails no longer than the longest tail, each file (device and inode) once. Still,
// a taken entry may name any path, a cut far beyond any file and tails of any bytes; the
// rollback's checks of the file (its identity, its size and bytes) are all that stands between
// such an entry and a file. The properties here assert only what the reader and the rollback
// guarantee, and the rollback runs on files of its own only, never on a path of the input.
#include "fuzzcheck.h"
#include "platform/workfilenames.h"
#include "platform/writablefile.h"
#include "tag/tailformat.h"
#include "tag/tailjournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

using namespace zov;
using fuzz::CountingInteraction;

constexpr QByteArrayView kHead = "ZOV tag journal 2\n";
constexpr QByteArrayView kOlderHead = "ZOV tag journal 1\n";
constexpr QByteArrayView kEnd = "END ";
// The most entries the rollback is tried with, each a file of its own.
constexpr qsizetype kMaxFiles = 8;
// The longest audio before a tail there: a cut further on is taken modulo this.
constexpr qint64 kMaxAudio = 4096;

struct Read {
    bool ok = false;
    bool complete = false;
    QList<JournaledTail> tails;
    QStringList older; // the paths of a whole journal of the older format
};

Read readBytes(const QByteArray &bytes)
{
    Read r;
    r.ok = parseTailJournal(bytes, &r.tails, &r.complete, &r.older);
    FUZZ_CHECK(r.ok || r.tails.isEmpty());
    FUZZ_CHECK(!r.ok || r.complete);
    FUZZ_CHECK(r.older.isEmpty() || (!r.ok && r.complete && bytes.startsWith(kOlderHead)));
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

// What the reader took is a whole journal of entries a batch could have written, and the writer
// writes it back byte for byte: every number has one spelling, every path one UTF-8 form.
void checkTaken(const QByteArray &bytes, const QList<JournaledTail> &tails)
{
    // It begins with the head line and ends in the checksum of everything before its last line.
    constexpr qsizetype kEndLine = 4 + 40 + 1;
    FUZZ_CHECK(bytes.startsWith(kHead) && bytes.size() >= kHead.size() + kEndLine);
    FUZZ_CHECK(bytes.right(kEndLine) ==
               kEnd.toByteArray() + checksum(bytes.first(bytes.size() - kEndLine)) + '\n');
    qint64 held = 0;
    QSet<std::pair<quint64, quint64>> files;
    for (const JournaledTail &t : tails) {
        FUZZ_CHECK(t.cut >= 0);
        FUZZ_CHECK(isJournalablePath(t.path));
        FUZZ_CHECK(t.old.size() <= tail::kMaxTailSize && t.tail.size() <= tail::kMaxTailSize);
        files.insert({t.identity.device, t.identity.inode});
        held += t.path.toUtf8().size() + t.old.size() + t.tail.size();
    }
    FUZZ_CHECK(files.size() == tails.size());
    FUZZ_CHECK(held <= bytes.size());
    const QByteArray again = serializeTailJournal(tails);
    FUZZ_CHECK(again == bytes);
    const Read back = readBytes(again);
    FUZZ_CHECK(back.ok && back.tails == tails);
}

// Where each entry's path stands in the writer's journal of `tails`; its old and its new tail
// follow it.
QList<qsizetype> pathOffsets(const QList<JournaledTail> &tails)
{
    QList<qsizetype> offsets;
    qsizetype at = kHead.size() + QByteArray::number(tails.size()).size() + 1;
    for (const JournaledTail &t : tails) {
        const qsizetype pathSize = t.path.toUtf8().size();
        at += QByteArray::number(t.cut).size() + QByteArray::number(t.identity.device).size() +
              QByteArray::number(t.identity.inode).size() + QByteArray::number(pathSize).size() +
              QByteArray::number(t.old.size()).size() + QByteArray::number(t.tail.size()).size() +
              6;
        offsets << at;
        at += pathSize + t.old.size() + t.tail.size() + 1;
    }
    return offsets;
}

// `bytes` with the byte at `at` changed (to another byte than a line end, so that no line
// changes where it ends).
QByteArray changedAt(QByteArray bytes, qsizetype at, uint8_t pick)
{
    char c = char(bytes[at] ^ char(1 + pick % 255));
    if (c == '\n') {
        c = char(bytes[at] == 'x' ? 'y' : 'x');
    }
    bytes[at] = c;
    return bytes;
}

// The writer's journal reads back whole; cut short at any point (a crash while it was being
// written) it is incomplete, and with a byte of a path, an old or a new tail or of the checksum
// changed it is whole but damaged.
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

    const QList<qsizetype> offsets = pathOffsets(tails);
    for (qsizetype i = 0; i < tails.size(); ++i) {
        const JournaledTail &t = tails[i];
        const QByteArray path = t.path.toUtf8();
        FUZZ_CHECK(written.mid(offsets[i], path.size()) == path);
        FUZZ_CHECK(written.mid(offsets[i] + path.size(), t.old.size()) == t.old);
        FUZZ_CHECK(written.mid(offsets[i] + path.size() + t.old.size(), t.tail.size()) == t.tail);
        const qsizetype held = path.size() + t.old.size() + t.tail.size();
        const Read damaged = readBytes(changedAt(written, offsets[i] + pick % held, pick));
        FUZZ_CHECK(!damaged.ok && damaged.complete);
    }
}

// The file name an entry's file gets: its number and what the journal named it (its last part,
// at most 40 characters and no half of a pair, a control character, which only a path of the
// older format can hold, made a '_'), so that every name is one the journal takes.
QString fileNameFor(qsizetype index, const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.size() > 40) {
        name.truncate(name[39].isHighSurrogate() ? 39 : 40);
    }
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) {
            c = QLatin1Char('_');
        }
    }
    return QString::number(index) + QLatin1Char(' ') + name;
}

// The states a file of the journal can be in at the next start, and the rollback's outcome for
// each: the first five a write or a rollback cut short can leave, the others no write leaves.
enum class Left {
    NewTail,       // the new tail written: the old one takes its place
    OldTail,       // the write never came: nothing to change
    Mixed,         // the new tail over part of the old one: the old one takes its place
    GrownZeros,    // grown, its new bytes lost in a power loss: cut back to the old tail
    Gone,          // removed since: nothing to put back, and nothing is made
    Shorter,       // now shorter than where its tail began: left as it is
    Longer,        // longer than the write could make it: left as it is
    ChangedByte,   // a byte neither tail has there: left as it is
    Replaced,      // another file with the new tail under its name: left as it is
    OtherIdentity, // the entry names another file's identity: left as it is
    Link,          // a link to a file with the new tail: neither is changed
};
constexpr int kStates = int(Left::Link) + 1;

enum class Outcome { Restored, Gone, Left };

struct Scene {
    Scene()
    {
        FUZZ_CHECK(QDir(root.path()).mkpath(QStringLiteral("work")));
    }
    QString work() const { return root.filePath(QStringLiteral("work")); }
    QString music() const { return root.filePath(QStringLiteral("music")); }
    // Files that no entry names: files moved away (which keep their identities in use, so that
    // no other file of the scene gets one of them), and the targets of links.
    QString attic() const { return root.filePath(QStringLiteral("attic")); }
    QString journal() const { return workFilePath(work(), workfile::kTagJournal); }
    QTemporaryDir root;
};

struct Planted {
    JournaledTail tail;
    Left left = Left::Gone;
    Outcome outcome = Outcome::Gone;
    QString watched;  // the file whose bytes the rollback must keep (the entry's, or the target)
    QByteArray bytes; // what `watched` holds before the rollback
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

FileIdentity identityOf(const QString &path)
{
    FileIdentity id;
    FUZZ_CHECK(regularFileIdentity(path, &id) == 0);
    return id;
}

// A byte that neither tail holds at `at` and that is no 0 there.
char foreignByte(const JournaledTail &t, qsizetype at)
{
    for (const char c : {'a', 'b', 'c'}) {
        if ((at >= t.old.size() || t.old[at] != c) && (at >= t.tail.size() || t.tail[at] != c)) {
            return c;
        }
    }
    return 'd'; // not reached: two tails exclude at most two of three
}

// Each tail gets a file in music/ in the state its index and sizes pick, and the identity of
// the file the batch would have changed.
QList<Planted> plant(const Scene &scene, const QList<JournaledTail> &tails, uint8_t pick)
{
    FUZZ_CHECK(QDir(scene.music()).removeRecursively() && QDir(scene.attic()).removeRecursively());
    FUZZ_CHECK(QDir().mkpath(scene.music()) && QDir().mkpath(scene.attic()));
    QList<Planted> planted;
    for (qsizetype i = 0; i < tails.size() && i < kMaxFiles; ++i) {
        const JournaledTail &t = tails[i];
        const QString name = fileNameFor(i, t.path);
        Planted p;
        p.tail = {scene.music() + QLatin1Char('/') + name, {}, t.cut % kMaxAudio, t.old, t.tail};
        const JournaledTail &e = p.tail;
        p.left = Left((i + e.old.size() + e.tail.size() + e.cut) % kStates);
        if (p.left == Left::Shorter && e.cut == 0) {
            p.left = Left::Longer;
        }
        if (p.left == Left::ChangedByte && e.old.isEmpty() && e.tail.isEmpty()) {
            p.left = Left::Longer;
        }
        const QByteArray front = audio(i, e.cut);
        const QString moved = scene.attic() + QLatin1Char('/') + name;
        const qsizetype k = e.tail.isEmpty() ? 0 : pick % (e.tail.size() + 1);
        const qsizetype inOld = std::min(k, e.old.size());
        p.watched = e.path;
        p.outcome = Outcome::Left;
        switch (p.left) {
        case Left::NewTail:
            p.bytes = front + e.tail;
            p.outcome = Outcome::Restored;
            break;
        case Left::OldTail:
            p.bytes = front + e.old;
            p.outcome = Outcome::Restored;
            break;
        case Left::Mixed:
            p.bytes = front + e.tail.left(k) + e.old.mid(k);
            p.outcome = Outcome::Restored;
            break;
        case Left::GrownZeros:
            p.bytes = front + e.tail.left(inOld) + e.old.mid(inOld) +
                      QByteArray(std::max<qsizetype>(0, e.tail.size() - e.old.size()), '\0');
            p.outcome = Outcome::Restored;
            break;
        case Left::Gone:
            p.bytes = front + e.tail;
            p.outcome = Outcome::Gone;
            break;
        case Left::Shorter:
            p.bytes = front.left(e.cut - 1);
            break;
        case Left::Longer:
            p.bytes = front + e.old + e.tail + 'x';
            break;
        case Left::ChangedByte: {
            p.bytes = front + (e.tail.size() >= e.old.size() ? e.tail : e.old);
            const qsizetype at = pick % (p.bytes.size() - e.cut);
            p.bytes[e.cut + at] = foreignByte(e, at);
            break;
        }
        case Left::Replaced:
        case Left::OtherIdentity:
        case Left::Link:
            p.bytes = front + e.tail;
            break;
        }
        put(e.path, p.bytes);
        p.tail.identity = identityOf(e.path);
        switch (p.left) {
        case Left::Gone:
            FUZZ_CHECK(QFile::rename(e.path, moved));
            break;
        case Left::Replaced:
            FUZZ_CHECK(QFile::rename(e.path, moved));
            put(moved + QStringLiteral(".new"), p.bytes);
            FUZZ_CHECK(QFile::rename(moved + QStringLiteral(".new"), e.path));
            break;
        case Left::OtherIdentity:
            put(moved, p.bytes);
            p.tail.identity = identityOf(moved);
            break;
        case Left::Link:
            FUZZ_CHECK(QFile::rename(e.path, moved));
            FUZZ_CHECK(QFile::link(moved, e.path));
            p.watched = moved;
            break;
        default:
            break;
        }
        planted << p;
    }
    return planted;
}

QList<JournaledTail> tailsOf(const QList<Planted> &planted)
{
    QList<JournaledTail> tails;
    for (const Planted &p : planted) {
        tails << p.tail;
    }
    return tails;
}

void checkUntouched(const QList<Planted> &planted)
{
    for (const Planted &p : planted) {
        const std::optional<QByteArray> now = contents(p.watched);
        FUZZ_CHECK(p.left == Left::Gone ? !now.has_value() : now == p.bytes);
        FUZZ_CHECK(QFileInfo(p.tail.path).isSymLink() == (p.left == Left::Link));
    }
}

// A whole journal that is damaged stays for the next start as it is and touches no file.
void checkDamaged(const Scene &scene, const QList<Planted> &planted, const QByteArray &journal)
{
    put(scene.journal(), journal);
    const TailRollback r = rollBackTailJournal(scene.work());
    FUZZ_CHECK(r.status == TailRollback::Status::Failed && r.restored.isEmpty());
    FUZZ_CHECK(r.failed.size() == 1 && r.failed[0].path.isEmpty() && r.left.isEmpty());
    FUZZ_CHECK(contents(scene.journal()) == journal);
    checkUntouched(planted);
}

// A journal that is not whole touches no file: damaged (its checksum wrong, a file twice in it,
// a path not absolute), it stays for the next start as it is; cut short, it is removed.
void checkNotWhole(const Scene &scene, const QList<Planted> &planted, uint8_t pick)
{
    const QList<JournaledTail> tails = tailsOf(planted);
    const QByteArray written = serializeTailJournal(tails);
    QByteArray damaged = written;
    damaged[written.size() - 2 - pick % 40] ^= 1;
    checkDamaged(scene, planted, damaged);
    if (!tails.isEmpty()) {
        QList<JournaledTail> twice = tails;
        twice.insert(pick % (tails.size() + 1), tails[pick % tails.size()]);
        checkDamaged(scene, planted, serializeTailJournal(twice));
        QList<JournaledTail> relative = tails;
        relative[pick % tails.size()].path = fileNameFor(pick % tails.size(), QString());
        checkDamaged(scene, planted, serializeTailJournal(relative));
    }

    put(scene.journal(), written.left(pick % written.size()));
    FUZZ_CHECK(rollBackTailJournal(scene.work()).status == TailRollback::Status::Incomplete);
    FUZZ_CHECK(!QFile::exists(scene.journal()));
    checkUntouched(planted);
}

// The journal as the tag writer leaves it when the process is killed after recording it; the
// next start puts back every old tail of a file the batch left, names the files that are gone
// and those that are not as it left them, and removes the journal. A second start finds
// nothing to do.
void checkRollBack(const Scene &scene, const QList<Planted> &planted)
{
    {
        TailJournal journal(scene.work());
        CountingInteraction ui;
        QString error;
        FUZZ_CHECK(journal.begin(ui, &error) && ui.boxes == 0);
        FUZZ_CHECK(journal.record(tailsOf(planted), &error));
    }
    const TailRollback r = rollBackTailJournal(scene.work());
    FUZZ_CHECK(r.status == TailRollback::Status::RolledBack);
    FUZZ_CHECK(!QFile::exists(scene.journal()));
    QStringList restored;
    QStringList gone;
    QStringList left;
    for (qsizetype i = 0; i < planted.size(); ++i) {
        const Planted &p = planted[i];
        switch (p.outcome) {
        case Outcome::Restored:
            FUZZ_CHECK(contents(p.tail.path) == audio(i, p.tail.cut) + p.tail.old);
            restored << p.tail.path;
            break;
        case Outcome::Gone:
            FUZZ_CHECK(!QFileInfo::exists(p.tail.path));
            gone << p.tail.path;
            break;
        case Outcome::Left:
            FUZZ_CHECK(contents(p.watched) == p.bytes);
            FUZZ_CHECK(QFileInfo(p.tail.path).isSymLink() == (p.left == Left::Link));
            left << p.tail.path;
            break;
        }
    }
    const auto paths = [](const QList<FailedFile> &files) {
        QStringList named;
        for (const FailedFile &f : files) {
            FUZZ_CHECK(f.error.contains(f.path));
            named << f.path;
        }
        return named;
    };
    FUZZ_CHECK(r.restored == restored);
    FUZZ_CHECK(paths(r.failed) == gone);
    FUZZ_CHECK(paths(r.left) == left);
    FUZZ_CHECK(rollBackTailJournal(scene.work()).status == TailRollback::Status::NoJournal);
}

// The journal of the older format, as its versions wrote it: no identities, no new tails.
QByteArray olderJournal(const QList<JournaledTail> &tails)
{
    QByteArray body = kOlderHead.toByteArray() + QByteArray::number(tails.size()) + '\n';
    for (const JournaledTail &t : tails) {
        const QByteArray path = t.path.toUtf8();
        body += QByteArray::number(t.cut) + ' ' + QByteArray::number(path.size()) + ' ' +
                QByteArray::number(t.old.size()) + '\n' + path + t.old + '\n';
    }
    return body + kEnd.toByteArray() + checksum(body) + '\n';
}

// A whole journal of the older format touches no file, names each of its files and stays.
void checkOlder(const Scene &scene, const QStringList &paths, uint8_t pick)
{
    QList<JournaledTail> tails;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        tails.append({paths[i], {}, qint64(i) * 417 + pick, QByteArray(128, char(i)),
                      "LYRICSBEGIN000011LYRICS200" + QByteArray(128, char(pick))});
    }
    const QList<Planted> planted = plant(scene, tails, pick);
    QList<JournaledTail> older = tailsOf(planted);
    const QByteArray journal = olderJournal(older);
    QList<JournaledTail> none;
    bool complete = false;
    QStringList named;
    FUZZ_CHECK(!parseTailJournal(journal, &none, &complete, &named) && complete);
    FUZZ_CHECK(named.size() == older.size());

    put(scene.journal(), journal);
    const TailRollback r = rollBackTailJournal(scene.work());
    FUZZ_CHECK(r.status == TailRollback::Status::Failed);
    FUZZ_CHECK(r.restored.isEmpty() && r.left.isEmpty());
    FUZZ_CHECK(r.failed.size() == older.size() + 1 && r.failed[0].path.isEmpty());
    for (qsizetype i = 0; i < older.size(); ++i) {
        FUZZ_CHECK(r.failed[i + 1].path == older[i].path);
    }
    FUZZ_CHECK(contents(scene.journal()) == journal);
    checkUntouched(planted);
    FUZZ_CHECK(QFile::remove(scene.journal()));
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
    const QStringList &older = asIs.older.isEmpty() ? read.older : asIs.older;
    if (!older.isEmpty()) {
        checkOlder(scene, older, pick);
    }
    if (!read.ok) {
        return 0;
    }
    checkTaken(bytes, read.tails);
    checkWritten(read.tails, pick);
    const QList<Planted> planted = plant(scene, read.tails, pick);
    checkNotWhole(scene, planted, pick);
    checkRollBack(scene, planted);
    return 0;
}
