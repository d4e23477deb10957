#include "platform/fileops.h"

#include <QFile>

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
    bool ascii;
    std::uint64_t key = 0; // the first bytes, ranked (utf16Rank): most names differ there
};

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

bool hasMp3Ending(std::string_view name)
{
    if (name.size() <= 4) {
        return false;
    }
    const char *e = name.data() + name.size() - 4;
    return e[0] == '.' && (e[1] | 0x20) == 'm' && (e[2] | 0x20) == 'p' && e[3] == '3';
}

// The names of `kind` in `dir` in one buffer, each name valid in the file name encoding.
bool readNames(const QString &dir, EntryKind kind, std::string *buffer, std::vector<RawName> *raw)
{
    const bool directories = kind == EntryKind::Subdirectories;
    return forEachDirEntry(dir, [&](const RawDirEntry &e) {
        // The name first: it costs no system call where the listing does not tell the type.
        if ((kind == EntryKind::Mp3Files && !hasMp3Ending(e.name)) ||
            e.isDirectory() != directories) {
            return;
        }
        const bool ascii = e.isAscii();
        if (!ascii && !e.decodedName()) {
            return; // not valid in the file name encoding: no QString path reaches it
        }
        raw->push_back({buffer->size(), e.name.size(), ascii});
        buffer->append(e.name);
    });
}

// The names of `kind` in `dir` sorted as QStrings, each after `prefix`. The names are sorted
// as the bytes the file system gives, in the order their QStrings have, and each becomes a
// QString once: a collection's listing holds tens of thousands of them.
bool listSorted(const QString &dir, EntryKind kind, const QString &prefix, QStringList *out)
{
    out->clear();
    std::string buffer;
    std::vector<RawName> raw;
    if (!readNames(dir, kind, &buffer, &raw)) {
        return false;
    }
    const auto view = [&buffer](const RawName &r) {
        return std::string_view(buffer.data() + r.offset, r.size);
    };
    for (RawName &r : raw) {
        r.key = rankedKey(view(r));
    }
    std::sort(raw.begin(), raw.end(), [&view](const RawName &a, const RawName &b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        const auto rest = [&view](const RawName &r) {
            return view(r).substr(std::min(r.size, kKeyBytes));
        };
        return encodedInQStringOrder(rest(a), rest(b));
    });
    out->reserve(qsizetype(raw.size()));
    for (const RawName &r : raw) {
        const char *name = buffer.data() + r.offset;
        const auto size = qsizetype(r.size);
        if (!r.ascii) {
            out->append(prefix + QFile::decodeName(QByteArray(name, size)));
            continue;
        }
        QString entry;
        entry.reserve(prefix.size() + size);
        entry += prefix;
        entry += QLatin1StringView(name, size);
        out->append(std::move(entry));
    }
    return true;
}

} // namespace

bool listSortedEntries(const QString &dir, EntryKind kind, QStringList *names)
{
    return listSorted(dir, kind, QString(), names);
}

bool listSortedPaths(const QString &dir, EntryKind kind, QStringList *paths)
{
    return listSorted(dir, kind, withSlash(dir), paths);
}

} // namespace zov
