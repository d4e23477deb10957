#include "platform/sortedlisting.h"

#include "platform/fileops.h"

#include <QFile>

#include <functional>
#include <optional>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The sorted listings of a directory: a collection's directory holds tens of thousands of
// names, and every batch starts by listing it.
namespace zov {

namespace {

// A name of a listing as the file system gives it, in one buffer of all names.
struct RawName {
    std::size_t offset;
    std::size_t size;
    std::uint64_t key; // the first bytes, ranked (utf16Rank): most names differ there
    qsizetype found;   // its place in the listing
};

using Found = std::function<void(const QString &)>;

// The rank of a byte where two valid UTF-8 names first differ. Up to that byte both hold
// the same characters, so the two bytes lead characters of their own or are continuation
// bytes of characters with the same lead. Byte order is the order of the code points, while
// QString compares UTF-16 code units: a character past U+FFFF (lead bytes F0 to F4, a
// surrogate pair in UTF-16) comes before U+E000 to U+FFFF (lead bytes EE and EF) there.
// The ranks move EE EF F0 F1 F2 F3 F4 to F3 F4 EE EF F0 F1 F2, every other byte stays.
unsigned utf16Rank(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0xEE || byte == 0xEF) {
        return byte + 5u;
    }
    return byte >= 0xF0 && byte <= 0xF4 ? byte - 2u : byte;
}

bool encodedInQStringOrder(std::string_view a, std::string_view b)
{
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (ia == a.end() || ib == b.end()) {
        return ib != b.end();
    }
    return utf16Rank(*ia) < utf16Rank(*ib);
}

// The first bytes of a name ranked, as one number that compares as they do (a name holds no
// NUL byte, so a shorter name's padding comes first as its end does).
constexpr std::size_t kKeyBytes = sizeof(std::uint64_t);
std::uint64_t rankedKey(std::string_view name)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        key = (key << 8) | (i < name.size() ? utf16Rank(name[i]) : 0u);
    }
    return key;
}

// Whether a name of the file system is one of `kind`, told by its bytes alone.
bool nameFits(std::string_view name, EntryKind kind)
{
    switch (kind) {
    case EntryKind::Mp3Files:
        return isMp3Name(name);
    case EntryKind::NotMp3Files:
        return matchesFileMask(name, FileMask::InverseMp3);
    case EntryKind::Files:
    case EntryKind::Subdirectories:
        break;
    }
    return true;
}

// Whether the last bytes of `name` are `ending` in any letter case (`ending` in lower case).
bool endsIgnoringAsciiCase(std::string_view name, std::string_view ending)
{
    if (name.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? char(a | 0x20) : a) == b;
    });
}

// The names of `kind` in `dir` in one buffer, each name valid in the file name encoding, and
// each name after `prefix` as a QString, in the order the file system gives them. Each string
// is made once and handed to `found` at once: a collection's listing holds tens of thousands.
// The names of `kind` that are not valid in the encoding go to `undecodable`, when given.
bool readNames(const QString &dir, EntryKind kind, const QString &prefix, const Found &found,
               std::string *buffer, std::vector<RawName> *raw, QStringList *made,
               QList<QByteArray> *undecodable)
{
    const bool directories = kind == EntryKind::Subdirectories;
    return forEachDirEntry(dir, [&](const RawDirEntry &e) {
        // The name first: it costs no system call where the listing does not tell the type.
        if (!nameFits(e.name, kind) || e.isDirectory() != directories) {
            return;
        }
        QString entry;
        if (e.isAscii()) {
            entry.reserve(prefix.size() + qsizetype(e.name.size()));
            entry += prefix;
            entry += QLatin1StringView(e.name.data(), qsizetype(e.name.size()));
        } else if (std::optional<QString> name = e.decodedName()) {
            entry = prefix + *name;
        } else {
            // Not valid in the file name encoding: no QString path reaches it.
            if (undecodable) {
                undecodable->append(QByteArray(e.name.data(), qsizetype(e.name.size())));
            }
            return;
        }
        raw->push_back({buffer->size(), e.name.size(), rankedKey(e.name), qsizetype(raw->size())});
        buffer->append(e.name);
        if (found) {
            found(entry);
        }
        made->append(std::move(entry));
    });
}

// The names of `kind` in `dir` sorted as QStrings, each after `prefix`. The names are sorted
// as the bytes the file system gives, in the order their QStrings have.
bool listSorted(const QString &dir, EntryKind kind, const QString &prefix, const Found &found,
                QStringList *out, std::vector<qsizetype> *foundOrder,
                QList<QByteArray> *undecodable)
{
    out->clear();
    if (undecodable) {
        undecodable->clear();
    }
    std::string buffer;
    std::vector<RawName> raw;
    QStringList made;
    if (!readNames(dir, kind, prefix, found, &buffer, &raw, &made, undecodable)) {
        if (undecodable) {
            undecodable->clear();
        }
        return false;
    }
    if (undecodable) {
        std::sort(undecodable->begin(), undecodable->end());
    }
    const auto view = [&buffer](const RawName &r) {
        return std::string_view(buffer.data() + r.offset, r.size);
    };
    std::sort(raw.begin(), raw.end(), [&view](const RawName &a, const RawName &b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        const auto rest = [&view](const RawName &r) {
            return view(r).substr(std::min(r.size, kKeyBytes));
        };
        return encodedInQStringOrder(rest(a), rest(b));
    });
    // The names' bytes are let go before the list is made: a collection's listing is large.
    std::vector<qsizetype> order(raw.size());
    std::transform(raw.begin(), raw.end(), order.begin(), [](const RawName &r) { return r.found; });
    std::string().swap(buffer);
    std::vector<RawName>().swap(raw);
    out->reserve(made.size());
    for (const qsizetype i : order) {
        out->append(std::move(made[i]));
    }
    if (foundOrder) {
        *foundOrder = std::move(order);
    }
    return true;
}

} // namespace

bool isMp3Name(QStringView name)
{
    return name.size() > kMp3Extension.size() && name.endsWith(kMp3Extension, Qt::CaseInsensitive);
}

bool isMp3Name(std::string_view bytes)
{
    // The extension is ASCII: its bytes are its characters, whatever comes before.
    return bytes.size() > 4 && endsIgnoringAsciiCase(bytes, ".mp3");
}

QString fileMaskName(FileMask mask)
{
    switch (mask) {
    case FileMask::Mp3:
        return QStringLiteral("*.mp3");
    case FileMask::InverseMp3:
        return QStringLiteral("inv (*.mp3)");
    case FileMask::All:
        break;
    }
    return QStringLiteral("*.*");
}

bool matchesFileMask(QStringView name, FileMask mask)
{
    switch (mask) {
    case FileMask::Mp3:
        return isMp3Name(name);
    case FileMask::InverseMp3:
        return name.size() < 3 || name.right(3).toString().toUpper() != QLatin1String("MP3");
    case FileMask::All:
        break;
    }
    return true;
}

bool matchesFileMask(std::string_view bytes, FileMask mask)
{
    switch (mask) {
    case FileMask::Mp3:
        return isMp3Name(bytes);
    case FileMask::InverseMp3:
        return !endsIgnoringAsciiCase(bytes, "mp3");
    case FileMask::All:
        break;
    }
    return true;
}

EntryKind entryKindOf(FileMask mask)
{
    switch (mask) {
    case FileMask::Mp3:
        return EntryKind::Mp3Files;
    case FileMask::InverseMp3:
        return EntryKind::NotMp3Files;
    case FileMask::All:
        break;
    }
    return EntryKind::Files;
}

bool listSortedEntries(const QString &dir, EntryKind kind, QStringList *names,
                       QList<QByteArray> *undecodable)
{
    return listSorted(dir, kind, QString(), {}, names, nullptr, undecodable);
}

bool listSortedPaths(const QString &dir, EntryKind kind, QStringList *paths,
                     QList<QByteArray> *undecodable)
{
    return listSorted(dir, kind, withSlash(dir), {}, paths, nullptr, undecodable);
}

bool listSortedPaths(const QString &dir, EntryKind kind, QStringList *paths,
                     const std::function<void(const QString &path)> &found,
                     std::vector<qsizetype> *foundOrder, QList<QByteArray> *undecodable)
{
    return listSorted(dir, kind, withSlash(dir), found, paths, foundOrder, undecodable);
}

} // namespace zov
