#include "cli/cliapp.h"

#include "platform/cp1252.h"
#include "platform/fileops.h"
#include "tag/genres.h"
#include "tag/tagreader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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
            for (qsizetype k = start; k < i; ++k) {
                out[old + std::size_t(k - start)] = char(p[k]);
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

QJsonObject toJson(const QString &path, const TagInfo &t)
{
    QJsonObject kept;
    for (std::size_t k = 0; k < kKeptFieldIds.size(); ++k) {
        if (!t.keptFields[k].isEmpty()) {
            kept.insert(QLatin1String(kKeptFieldIds[k]), decodeCp1252(t.keptFields[k]));
        }
    }
    return QJsonObject{
        {QStringLiteral("path"), path},
        {QStringLiteral("tagPresent"), t.tagPresent},
        {QStringLiteral("title"), t.title},
        {QStringLiteral("artist"), t.artist},
        {QStringLiteral("album"), t.album},
        {QStringLiteral("longTitle"), t.longTitle},
        {QStringLiteral("longArtist"), t.longArtist},
        {QStringLiteral("longAlbum"), t.longAlbum},
        {QStringLiteral("year"), t.year},
        {QStringLiteral("comment"), t.comment},
        {QStringLiteral("trackText"), t.trackText},
        {QStringLiteral("track"), int(t.trackByte)},
        {QStringLiteral("genre"), int(t.genre)},
        {QStringLiteral("genreName"), genreName(t.genre)},
        {QStringLiteral("hasLyrics3"), t.hasLyrics3},
        {QStringLiteral("lyrics3Size"), double(t.lyrics3Size)},
        {QStringLiteral("keptFields"), kept},
        {QStringLiteral("hasArtistOrAlbum"), t.hasArtistOrAlbum},
        {QStringLiteral("fileSize"), double(t.fileSize)},
    };
}

void appendText(std::string &out, const QString &path, const TagInfo &t)
{
    const auto line = [&out](const char *key, QStringView value) {
        out += key;
        out += ": ";
        appendEscaped(out, value);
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
    line("year", t.year);
    line("comment", t.comment);
    line("trackText", t.trackText);
    line("track", QString::number(t.trackByte));
    line("genre", QString::number(t.genre));
    line("genreName", genreName(t.genre));
    line("hasLyrics3", boolText(t.hasLyrics3));
    line("lyrics3Size", QString::number(t.lyrics3Size));
    for (std::size_t k = 0; k < kKeptFieldIds.size(); ++k) {
        if (!t.keptFields[k].isEmpty()) {
            out += "keptFields.";
            line(kKeptFieldIds[k], decodeCp1252(t.keptFields[k]));
        }
    }
    line("hasArtistOrAlbum", boolText(t.hasArtistOrAlbum));
    line("fileSize", QString::number(t.fileSize));
    out.push_back('\n');
}

// The files named on the command line; a directory stands for its MP3 files, by name.
bool collectFiles(const QStringList &arguments, QStringList *files)
{
    bool ok = true;
    for (const QString &arg : arguments) {
        const QFileInfo fi(arg);
        if (fi.isDir()) {
            QList<DirEntry> entries;
            const QString dir = fi.absoluteFilePath();
            if (!listDirectory(dir, &entries)) {
                failure(QStringLiteral("cannot read the directory %1").arg(arg));
                ok = false;
                continue;
            }
            QStringList names;
            for (const DirEntry &e : entries) {
                if (!e.isDirectory && hasMp3Extension(e.name)) {
                    names << e.name;
                }
            }
            std::sort(names.begin(), names.end());
            const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
            for (const QString &n : names) {
                files->append(prefix + n);
            }
        } else if (fi.exists()) {
            files->append(fi.absoluteFilePath());
        } else {
            failure(QStringLiteral("no such file or directory: %1").arg(arg));
            ok = false;
        }
    }
    return ok;
}

// The messages of one file's read, kept to be shown in file order. The reader only shows
// message boxes with an OK button.
class RecordingInteraction final : public Interaction {
public:
    struct Box {
        BoxKind kind;
        QString text;
        QList<Button> buttons;
    };
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override
    {
        boxes.append({kind, text, buttons});
        return buttons.first();
    }
    QList<Box> boxes;
};

struct FileRead {
    TagInfo tag;
    QList<RecordingInteraction::Box> boxes;
    std::string text; // the text output, when that is wanted
};

// Reads the files of [begin, end) on a few threads: the reads wait on the file system, and a
// large collection is read several files at a time.
void readBatch(const QStringList &files, qsizetype begin, qsizetype end, bool formatText,
               std::vector<FileRead> &out)
{
    out.assign(std::size_t(end - begin), {});
    std::atomic<qsizetype> next{begin};
    const auto work = [&] {
        for (qsizetype i = next++; i < end; i = next++) {
            FileRead &r = out[std::size_t(i - begin)];
            RecordingInteraction recorder;
            r.tag = get_id3tag(files[i], recorder);
            r.boxes = std::move(recorder.boxes);
            if (formatText) {
                appendText(r.text, files[i], r.tag);
            }
        }
    };
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && qsizetype(t) * 16 < end - begin; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread &t : pool) {
        t.join();
    }
}

int runTagShow(Invocation &inv)
{
    if (inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("tag show needs at least one file or directory"));
    }
    QStringList files;
    bool ok = collectFiles(inv.arguments, &files);

    constexpr qsizetype kBatch = 4096;
    QJsonArray json;
    std::vector<FileRead> batch;
    for (qsizetype begin = 0; begin < files.size(); begin += kBatch) {
        const qsizetype end = std::min(files.size(), begin + kBatch);
        readBatch(files, begin, end, !inv.json, batch);
        std::string text;
        for (qsizetype i = begin; i < end; ++i) {
            const FileRead &r = batch[std::size_t(i - begin)];
            for (const auto &box : r.boxes) {
                inv.interaction->ask(box.kind, box.text, box.buttons);
            }
            if (r.tag.fileSize < 0) {
                failure(QStringLiteral("cannot read %1").arg(files[i]));
                ok = false;
            }
            if (inv.json) {
                json.append(toJson(files[i], r.tag));
            } else {
                text += r.text;
            }
        }
        writeOut(text);
    }
    if (inv.json) {
        writeJson(json);
    }
    return ok ? kExitOk : kExitFailed;
}

} // namespace

CommandSpec tagShowCommand()
{
    return {"tag show", "PATH...",  "print the ID3v1 tag and Lyrics3 block of files",
            {},         runTagShow, false};
}

} // namespace zov
