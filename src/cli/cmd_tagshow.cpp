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

namespace zov {
namespace {

// Control characters are shown as \uXXXX in the text output, so that every field stays on
// its line.
QString escapedForText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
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

void appendText(QString &out, const QString &path, const TagInfo &t)
{
    const auto line = [&out](const char *key, const QString &value) {
        out += QLatin1String(key);
        out += QLatin1String(": ");
        out += escapedForText(value);
        out += QLatin1Char('\n');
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
            out += QLatin1String("keptFields.") + QLatin1String(kKeptFieldIds[k]) +
                   QLatin1String(": ") + escapedForText(decodeCp1252(t.keptFields[k])) +
                   QLatin1Char('\n');
        }
    }
    line("hasArtistOrAlbum", boolText(t.hasArtistOrAlbum));
    line("fileSize", QString::number(t.fileSize));
    out += QLatin1Char('\n');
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

int runTagShow(Invocation &inv)
{
    if (inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("tag show needs at least one file or directory"));
    }
    QStringList files;
    bool ok = collectFiles(inv.arguments, &files);

    QJsonArray json;
    QString text;
    for (const QString &path : files) {
        const TagInfo tag = get_id3tag(path, *inv.interaction);
        if (tag.fileSize < 0) {
            failure(QStringLiteral("cannot read %1").arg(path));
            ok = false;
        }
        if (inv.json) {
            json.append(toJson(path, tag));
        } else {
            appendText(text, path, tag);
            if (text.size() > (1 << 16)) {
                writeOut(text.toUtf8());
                text.clear();
            }
        }
    }
    if (inv.json) {
        writeJson(json);
    } else {
        writeOut(text.toUtf8());
    }
    return ok ? kExitOk : kExitFailed;
}

} // namespace

CommandSpec tagShowCommand()
{
    return {"tag show", "PATH...", "print the ID3v1 tag and Lyrics3 block of files", {},
            runTagShow, false};
}

} // namespace zov
