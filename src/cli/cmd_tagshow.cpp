#include "cli/cliapp.h"

#include "platform/bytenames.h"
#include "platform/cp1252.h"
#include "platform/fileops.h"
#include "platform/jsontext.h"
#include "tag/genres.h"
#include "tag/readahead.h"
#include "tag/tagreader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>

namespace zov {
namespace {

// Appends `text` as UTF-8, with control characters as \uXXXX so that every field stays on
// its line. Tag text is mostly ASCII and is copied without a detour.
void appendEscaped(std::string &out, QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of printable ASCII, copied in one go.
        const qsizetype start = i;
        while (i < n && p[i] >= 0x20 && p[i] < 0x7F) {
            ++i;
        }
        if (i > start) {
            const std::size_t old = out.size();
            out.resize(old + std::size_t(i - start));
            char *to = out.data() + old;
            for (qsizetype k = start; k < i; ++k) {
                *to++ = char(p[k]);
            }
        }
        if (i == n) {
            break;
        }
        const char16_t c = p[i];
        if (c < 0x20 || c == 0x7F) {
            char escape[8];
            const int len = std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            out.append(escape, std::size_t(len));
            ++i;
        } else {
            // Anything else: the rest up to the next ASCII character, as UTF-8.
            qsizetype end = i;
            while (end < n && p[end] >= 0x7F) {
                ++end;
            }
            const QByteArray utf8 = text.mid(i, end - i).toUtf8();
            out.append(utf8.constData(), std::size_t(utf8.size()));
            i = end;
        }
    }
}

QStringView boolText(bool b)
{
    return b ? u"true" : u"false";
}

// The genre names, made once: each file's text names its genre.
const QString &genreNameOf(quint8 genre)
{
    static const std::array<QString, 256> names = [] {
        std::array<QString, 256> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = genreName(quint8(i));
        }
        return all;
    }();
    return names[genre];
}

void appendNumber(std::string &out, qint64 n)
{
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, std::size_t(end.ptr - digits));
}

void appendText(std::string &out, const QString &path, const TagInfo &t)
{
    const auto key = [&out](std::string_view name) {
        out += name;
        out += ": ";
    };
    const auto line = [&](std::string_view name, QStringView value) {
        key(name);
        appendEscaped(out, value);
        out.push_back('\n');
    };
    const auto number = [&](std::string_view name, qint64 value) {
        key(name);
        appendNumber(out, value);
        out.push_back('\n');
    };
    line("path", path);
    line("tagPresent", boolText(t.tagPresent));
    line("title", t.title);
    line("artist", t.artist);
    line("album", t.album);
    line("longTitle", t.longTitle);
    line("longArtist", t.longArtist);
    line("longAlbum", t.longAlbum);
    // The year as a person reads it: a year of NUL bytes (a writer's padding) is empty. The
    // JSON keeps the bytes.
    line("year", QStringView(t.year).left(t.year.indexOf(QChar(0))));
    line("comment", t.comment);
    line("trackText", t.trackText);
    number("track", t.trackByte);
    number("genre", t.genre);
    line("genreName", genreNameOf(t.genre));
    line("hasLyrics3", boolText(t.hasLyrics3));
    number("lyrics3Size", t.lyrics3Size);
    for (std::size_t k = 0; k < kKeptFieldIds.size(); ++k) {
        if (!t.keptFields[k].isEmpty()) {
            out += "keptFields.";
            line(kKeptFieldIds[k], decodeCp1252(t.keptFields[k]));
        }
    }
    line("hasArtistOrAlbum", boolText(t.hasArtistOrAlbum));
    number("fileSize", t.fileSize);
    out.push_back('\n');
}

// The JSON object of one file as an element of the document's list, written as Qt writes a
// QJsonObject of the values there (keys in Qt's sorted order, four blanks a level; the
// sizes are doubles), without the last line break.
void appendJsonElement(std::string &out, const QString &path, const TagInfo &t)
{
    const auto key = [&out](std::string_view name) {
        out += ",\n";
        appendJsonKey(out, name, 2);
    };
    const auto text = [&](std::string_view name, QStringView value) {
        key(name);
        appendJsonString(out, value);
    };
    const auto boolean = [&](std::string_view name, bool value) {
        key(name);
        out += value ? "true" : "false";
    };
    const auto number = [&](std::string_view name, qint64 value) {
        key(name);
        appendNumber(out, value);
    };
    const auto size = [&](std::string_view name, qint64 value) {
        key(name);
        appendJsonDouble(out, value);
    };
    out += "    {\n";
    appendJsonKey(out, "album", 2);
    appendJsonString(out, t.album);
    text("artist", t.artist);
    text("comment", t.comment);
    size("fileSize", t.fileSize);
    number("genre", t.genre);
    text("genreName", genreNameOf(t.genre));
    boolean("hasArtistOrAlbum", t.hasArtistOrAlbum);
    boolean("hasLyrics3", t.hasLyrics3);
    key("keptFields");
    out += "{";
    // Sorted as Qt sorts them.
    static const std::array<std::size_t, kKeptFieldIds.size()> kSorted = [] {
        std::array<std::size_t, kKeptFieldIds.size()> order{};
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
            return std::string_view(kKeptFieldIds[a]) < std::string_view(kKeptFieldIds[b]);
        });
        return order;
    }();
    bool first = true;
    for (const std::size_t k : kSorted) {
        if (!t.keptFields[k].isEmpty()) {
            out += first ? "\n" : ",\n";
            first = false;
            appendJsonKey(out, kKeptFieldIds[k], 3);
            appendJsonString(out, decodeCp1252(t.keptFields[k]));
        }
    }
    out += "\n        }";
    text("longAlbum", t.longAlbum);
    text("longArtist", t.longArtist);
    text("longTitle", t.longTitle);
    size("lyrics3Size", t.lyrics3Size);
    text("path", path);
    boolean("tagPresent", t.tagPresent);
    text("title", t.title);
    number("track", t.trackByte);
    text("trackText", t.trackText);
    text("year", t.year);
    out += "\n    }";
}

// A read changes nothing on disk: a read-only file stays so.
TagReadOptions showOptions()
{
    TagReadOptions options;
    options.keepAttributes = true;
    return options;
}

// The output is written as the results come, in file order: each file's text (or its JSON
// element) is made on the reading threads. The reads start while the directories are still
// being listed.
int runTagShow(Invocation &inv)
{
    if (inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("tag show needs at least one file or directory"));
    }
    const bool json = inv.json;
    QStringList files;
    std::vector<qsizetype> foundOrder;
    TagReadAhead reads(showOptions(),
                       [json](qsizetype, const QString &path, const TagInfo &tag, std::string &out) {
                           if (json) {
                               appendJsonElement(out, path, tag);
                           } else {
                               appendText(out, path, tag);
                           }
                       });
    bool ok = collectFiles(
        inv.arguments, &files, [&reads](const QString &path) { reads.found(path); }, &foundOrder);
    reads.setList(files, foundOrder);
    constexpr std::size_t kFlushAt = 1 << 16;
    std::string out = json ? "[\n" : "";
    for (qsizetype i = 0; i < files.size(); ++i) {
        reads.take(i, *inv.interaction, [&](const TagInfo &tag, std::string_view prepared) {
            if (tag.fileSize < 0) {
                failure(QStringLiteral("cannot read %1").arg(files[i]));
                ok = false;
            }
            if (json && i > 0) {
                out += ",\n";
            }
            out += prepared;
        });
        if (out.size() > kFlushAt) {
            writeOut(out);
            out.clear();
        }
    }
    if (json) {
        out += files.isEmpty() ? "]\n" : "\n]\n";
    }
    writeOut(out);
    return ok ? kExitOk : kExitFailed;
}

} // namespace

bool collectFiles(const QStringList &arguments, QStringList *files)
{
    return collectFiles(arguments, files, {}, nullptr);
}

bool collectFiles(const QStringList &arguments, QStringList *files,
                  const std::function<void(const QString &path)> &found,
                  std::vector<qsizetype> *foundOrder)
{
    bool ok = true;
    qsizetype foundSoFar = 0;
    const auto add = [&](QStringList paths, std::vector<qsizetype> order) {
        if (foundOrder && foundOrder->empty()) {
            *foundOrder = std::move(order); // the first: found from 0 on
        } else if (foundOrder) {
            for (const qsizetype k : order) {
                foundOrder->push_back(foundSoFar + k);
            }
        }
        foundSoFar += paths.size();
        *files += std::move(paths);
    };
    for (const QString &arg : arguments) {
        const QFileInfo fi(arg);
        if (fi.isDir()) {
            const QString dir = fi.absoluteFilePath();
            QStringList paths;
            std::vector<qsizetype> order;
            // The files a listing handed on before an error cut it short are read already;
            // they stay in the list, in the order met, as every file handed on must.
            QStringList met;
            std::function<void(const QString &)> meet;
            if (found) {
                meet = [&met, &found](const QString &path) {
                    met.append(path);
                    found(path);
                };
            }
            QList<QByteArray> undecodable;
            const bool listed =
                listSortedPaths(dir, EntryKind::Mp3Files, &paths, meet, &order, &undecodable);
            for (const QByteArray &path : rawPaths(dir, undecodable)) {
                failure(undecodableMessage(path));
                ok = false;
            }
            if (!listed) {
                failure(QStringLiteral("cannot read the directory %1").arg(arg));
                ok = false;
                std::vector<qsizetype> metOrder(std::size_t(met.size()));
                std::iota(metOrder.begin(), metOrder.end(), qsizetype(0));
                add(std::move(met), std::move(metOrder));
                continue;
            }
            add(std::move(paths), std::move(order));
        } else if (fi.exists()) {
            const QString path = fi.absoluteFilePath();
            if (found) {
                found(path);
            }
            add({path}, {0});
        } else {
            failure(QStringLiteral("no such file or directory: %1").arg(arg));
            ok = false;
        }
    }
    return ok;
}

CommandSpec tagShowCommand()
{
    return {"tag show", "PATH...", "print the ID3v1 tag and Lyrics3 block of files", {}, runTagShow,
            false,      ""};
}

} // namespace zov
