#include "cli/cliapp.h"

#include "tag/genres.h"
#include "tag/readahead.h"
#include "tag/tagupdate.h"
#include "tag/tagwriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace zov {
namespace {

// The fields given on the command line; the others keep what the editor would show.
struct Overrides {
    std::optional<QString> title, artist, album, comment, year, track, genre;
};

// --genre: a name of the genre table (the empty name is 255) or a number from 0 to 255, as the
// name the editor's list would select.
QString takeGenre(const Invocation &inv, std::optional<QString> *into)
{
    if (!inv.has("--genre")) {
        return {};
    }
    const QString value = inv.value("--genre");
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (isNumber) {
        if (number < 0 || number > 255) {
            return QStringLiteral("--genre takes a number from 0 to 255, not %1").arg(value);
        }
        *into = genreName(quint8(number));
        return {};
    }
    if (!genreIndex(value)) {
        return QStringLiteral("'%1' is not a genre (see 'zov-cli genres')").arg(value);
    }
    *into = value;
    return {};
}

QString takeTrack(const Invocation &inv, std::optional<QString> *into)
{
    if (!inv.has("--track")) {
        return {};
    }
    const std::optional<quint8> track = trackByteOf(inv.value("--track"));
    if (!track) {
        return QStringLiteral("--track takes a number from 0 to 255, not '%1'")
            .arg(inv.value("--track"));
    }
    *into = QString::number(*track);
    return {};
}

// Returns an error text for a usage error.
QString parseOverrides(const Invocation &inv, Overrides *o)
{
    for (const QString &e : {takeTextOption(inv, "--title", 0, &o->title),
                             takeTextOption(inv, "--artist", 0, &o->artist),
                             takeTextOption(inv, "--album", 0, &o->album),
                             takeTextOption(inv, "--comment", 30, &o->comment),
                             takeTextOption(inv, "--year", 4, &o->year), takeTrack(inv, &o->track),
                             takeGenre(inv, &o->genre)}) {
        if (!e.isEmpty()) {
            return e;
        }
    }
    return {};
}

void apply(const Overrides &o, EditorValues &f)
{
    for (const auto &[given, field] :
         {std::pair{&o.title, &f.title}, std::pair{&o.artist, &f.artist},
          std::pair{&o.album, &f.album}, std::pair{&o.comment, &f.comment},
          std::pair{&o.year, &f.year}, std::pair{&o.track, &f.track},
          std::pair{&o.genre, &f.genre}}) {
        if (*given) {
            *field = **given;
        }
    }
}

QJsonArray failedJson(const QList<FailedFile> &failed)
{
    QJsonArray out;
    for (const FailedFile &f : failed) {
        out.append(
            QJsonObject{{QStringLiteral("path"), f.path}, {QStringLiteral("error"), f.error}});
    }
    return out;
}

// What a write or strip did, printed; the exit status.
int finish(Invocation &inv, const char *changedKey, const TagWriteResult &result,
           const QStringList &unchanged, QList<FailedFile> failed, bool ok)
{
    failed += result.failed;
    if (inv.json) {
        writeJson(
            QJsonObject{{QLatin1String(changedKey), QJsonArray::fromStringList(result.changed)},
                        {QStringLiteral("unchanged"), QJsonArray::fromStringList(unchanged)},
                        {QStringLiteral("failed"), failedJson(failed)},
                        {QStringLiteral("messages"), inv.interaction->messages()}});
    } else {
        QString text;
        for (const QString &p : result.changed) {
            text += QLatin1String(changedKey) + QStringLiteral(": ") + p + QLatin1Char('\n');
        }
        for (const QString &p : unchanged) {
            text += QStringLiteral("unchanged: ") + p + QLatin1Char('\n');
        }
        text += QStringLiteral("%1 %2, %3 unchanged, %4 failed\n")
                    .arg(result.changed.size())
                    .arg(QLatin1String(changedKey))
                    .arg(unchanged.size())
                    .arg(failed.size());
        writeOut(text.toUtf8());
    }
    return ok && failed.isEmpty() ? kExitOk : kExitFailed;
}

// Reads every file (keeping its old tail for the writer) and hands it to `take`, which queues
// its change or counts it unchanged. A file that cannot be read is named and fails.
template <typename Take>
void readEach(Invocation &inv, const QStringList &files, QList<FailedFile> &failed, Take take)
{
    TagReadOptions options;
    options.keepTail = true;
    TagReadAhead reads(files, options);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const TagInfo info = reads.take(i, *inv.interaction);
        if (info.fileSize < 0) {
            failure(QStringLiteral("cannot read %1").arg(files[i]));
            failed.append({files[i], QStringLiteral("cannot read")});
            continue;
        }
        take(files[i], info);
    }
}

// The batch both commands are: every file read, `queue` hands its change to the writer or
// answers that it has none (it stays unchanged), the writer runs, the result is printed.
template <typename Queue>
int runOnFiles(Invocation &inv, const char *command, const char *changedKey, Queue queue)
{
    if (inv.arguments.isEmpty()) {
        return usageError(
            QStringLiteral("%1 needs at least one file or directory").arg(QLatin1String(command)));
    }
    QStringList files;
    const bool ok = collectFiles(inv.arguments, &files);
    TagWriter writer(inv.locations.workDir, *inv.interaction);
    QStringList unchanged;
    QList<FailedFile> failed;
    readEach(inv, files, failed, [&](const QString &path, const TagInfo &info) {
        if (!queue(writer, path, info)) {
            unchanged << path;
        }
    });
    return finish(inv, changedKey, writer.run(), unchanged, failed, ok);
}

int runTagWrite(Invocation &inv)
{
    Overrides o;
    if (const QString e = parseOverrides(inv, &o); !e.isEmpty()) {
        return usageError(e);
    }
    return runOnFiles(inv, "tag write", "written",
                      [&o](TagWriter &writer, const QString &path, const TagInfo &info) {
                          EditorValues fields = editorValuesOf(info);
                          apply(o, fields);
                          const EditorSave save = tagUpdateFromEditor(fields);
                          if (!save.tagPresent) {
                              return false; // all five texts empty: the editor writes nothing
                          }
                          writer.write(path, info, save.update);
                          return true;
                      });
}

int runTagStrip(Invocation &inv)
{
    return runOnFiles(inv, "tag strip", "stripped",
                      [](TagWriter &writer, const QString &path, const TagInfo &info) {
                          if (!info.tagFoundAtRead) {
                              return false;
                          }
                          writer.strip(path, info);
                          return true;
                      });
}

} // namespace

CommandSpec tagWriteCommand()
{
    return {"tag write",
            "DIR | FILE...",
            "store a tag as the editor's Save does, changing the fields given",
            {
                {"--title", "T", "the title (over 30 characters: also in Lyrics3)"},
                {"--artist", "A", "the artist (likewise)"},
                {"--album", "B", "the album (likewise)"},
                {"--comment", "C", "the comment, at most 30 characters"},
                {"--year", "Y", "the year, at most 4 characters"},
                {"--track", "N", "the track number, 0 to 255; 0 for none"},
                {"--genre", "NAME|NUMBER", "a genre of 'zov-cli genres', or its number"},
            },
            runTagWrite,
            true,
            "Fields not given keep what the tag editor would show for the file: the\n"
            "extended title, artist and album, the record's comment, track and year, and\n"
            "the genre named by its byte (a byte without a name becomes 255). A file whose\n"
            "five texts end up empty is left unchanged. Every file keeps its audio bytes;\n"
            "a write interrupted by a crash is rolled back at the next start.\n"};
}

CommandSpec tagStripCommand()
{
    return {"tag strip", "DIR | FILE...", "remove the ID3v1 tag and the Lyrics3 block of files",
            {},          runTagStrip,     true,
            ""};
}

} // namespace zov
