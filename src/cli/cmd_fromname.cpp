#include "cli/cliapp.h"

#include "fromname/extraction.h"
#include "fromname/extractionloader.h"
#include "fromname/keepchanges.h"
#include "platform/fileops.h"
#include "platform/jsontext.h"
#include "tag/genres.h"
#include "tag/tagreader.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace zov {
namespace {

// A pair of switches of one box: an error text when both are given.
QString takeSwitch(const Invocation &inv, const char *on, const char *off, bool *into)
{
    if (inv.has(on) && inv.has(off)) {
        return QStringLiteral("%1 and %2 exclude each other")
            .arg(QLatin1String(on), QLatin1String(off));
    }
    if (inv.has(on) || inv.has(off)) {
        *into = inv.has(on);
    }
    return {};
}

// The year box: --year-from picks the source and ticks the box, --year types its text.
QString takeYear(const Invocation &inv, ExtractionSettings &s)
{
    if (inv.has("--year-from")) {
        const QString from = inv.value("--year-from");
        if (from == QLatin1String("file")) {
            s.yearSource = ExtractionSettings::YearSource::File;
        } else if (from == QLatin1String("system")) {
            s.yearSource = ExtractionSettings::YearSource::System;
        } else {
            return QStringLiteral("--year-from takes file or system, not '%1'").arg(from);
        }
        s.yearOn = true;
    }
    std::optional<QString> year;
    if (const QString e = takeTextOption(inv, "--year", 4, &year); !e.isEmpty()) {
        return e;
    }
    if (year) {
        s.yearOn = true;
        s.yearText = *year;
    }
    return {};
}

QString takeGenre(const Invocation &inv, ExtractionSettings &s)
{
    if (!inv.has("--genre")) {
        return {};
    }
    const QString name = inv.value("--genre");
    if (name.isEmpty() || !genreIndex(name)) {
        return QStringLiteral("'%1' is not a genre (see 'zov-cli genres')").arg(name);
    }
    s.genre = name;
    return {};
}

// The page's state at start with the options applied; an error text for a bad option.
QString parseSettings(const Invocation &inv, ExtractionSettings &s)
{
    if (inv.has("--pattern")) {
        s.pattern = inv.value("--pattern");
    }
    for (const QString &e :
         {takeSwitch(inv, "--underscore-to-space", "--no-underscore-to-space",
                     &s.underscoreToSpace),
          takeSwitch(inv, "--keep-existing", "--no-keep-existing", &s.existingTagFirst),
          takeTextOption(inv, "--title", 0, &s.title),
          takeTextOption(inv, "--artist", 0, &s.artist),
          takeTextOption(inv, "--album", 0, &s.album),
          takeTextOption(inv, "--comment", 30, &s.comment), takeYear(inv, s), takeGenre(inv, s)}) {
        if (!e.isEmpty()) {
            return e;
        }
    }
    return {};
}

// The files as the extraction takes them: name, date and tag, read as the grid reads them. A
// file that cannot be read keeps its row, made from its name as the grid shows it, and is
// named.
QList<ExtractionFile> readFiles(Invocation &inv, const QStringList &paths,
                                QList<FailedFile> &failed)
{
    TagReadOptions options;
    options.keepAttributes = true; // nothing changes before the store
    NoProgress quiet;
    LoadedFiles loaded = loadExtractionFiles(paths, options, *inv.interaction, quiet);
    for (const qsizetype i : std::as_const(loaded.unreadable)) {
        failure(QStringLiteral("cannot read %1").arg(paths[i]));
        failed.append({paths[i], QStringLiteral("cannot read")});
    }
    return std::move(loaded.files);
}

// What the run found and did.
struct FromNameRun {
    Extraction extraction;
    QStringList rowPaths;  // the file of each row
    QList<bool> tagOnDisk; // each row's status
    bool applied = false;
    KeepResult kept;
    QList<FailedFile> failed;
};

const QString kTagStatus = QStringLiteral("Tag!");

QJsonArray delimitersJson(const Extraction &e)
{
    QJsonArray out;
    for (qsizetype g = 1; g < e.groups.size(); ++g) {
        qsizetype files = 0;
        for (const GeneratedTagRow &r : e.rows) {
            files += r.delimiter == e.groups[g] ? 1 : 0;
        }
        out.append(QJsonObject{{QStringLiteral("delimiter"), e.groups[g]},
                               {QStringLiteral("files"), files}});
    }
    return out;
}

// A row's object as an element of the document's "rows", as QJsonDocument indents it: its
// keys in their sorted order, without the line break after it.
void appendRowJson(std::string &out, const GeneratedTagRow &r, const QString &path, bool tag)
{
    const QString empty;
    const std::pair<const char *, const QString *> fields[] = {
        {"album", &r.cells[Album]},
        {"artist", &r.cells[Artist]},
        {"comment", &r.cells[Comment]},
        {"delimiter", &r.delimiter},
        {"file", &r.cells[FileName]},
        {"genre", &r.cells[Genre]},
        {"number", nullptr},
        {"path", &path},
        {"status", tag ? &kTagStatus : &empty},
        {"title", &r.cells[Title]},
        {"track", &r.cells[Track]},
        {"year", &r.cells[Year]},
    };
    out += "        {\n";
    for (const auto &[key, value] : fields) {
        out += "            \"";
        out += key;
        out += "\": ";
        if (value != nullptr) {
            appendJsonString(out, *value);
        } else {
            out += std::to_string(r.cells[Number].toInt());
        }
        out += value == &r.cells[Year] ? "\n" : ",\n";
    }
    out += "        }";
}

QJsonObject jsonDocument(const Invocation &inv, const FromNameRun &run)
{
    QJsonArray failed;
    for (const FailedFile &f : run.failed) {
        failed.append(
            QJsonObject{{QStringLiteral("path"), f.path}, {QStringLiteral("error"), f.error}});
    }
    return QJsonObject{{QStringLiteral("applied"), run.applied},
                       {QStringLiteral("delimiters"), delimitersJson(run.extraction)},
                       {QStringLiteral("rows"), QJsonArray()}, // see jsonText
                       {QStringLiteral("written"), QJsonArray::fromStringList(run.kept.stored)},
                       {QStringLiteral("failed"), failed},
                       {QStringLiteral("messages"), inv.interaction->messages()}};
}

// The document as Qt writes it, with its rows written into it here: Qt's "rows" stays empty,
// and its empty list is the one line of the document that opens and closes a list at the
// first level under that key.
std::string jsonText(const Invocation &inv, const FromNameRun &run)
{
    const QByteArray doc = QJsonDocument(jsonDocument(inv, run)).toJson(QJsonDocument::Indented);
    const QByteArray emptyRows = QByteArrayLiteral("\n    \"rows\": [\n    ]");
    const qsizetype at = doc.indexOf(emptyRows);
    if (run.extraction.rows.isEmpty() || at < 0) {
        return doc.toStdString();
    }
    const qsizetype close = at + emptyRows.size() - qsizetype(std::strlen("\n    ]"));
    std::string out(doc.constData(), std::size_t(close));
    for (qsizetype i = 0; i < run.extraction.rows.size(); ++i) {
        out += i == 0 ? "\n" : ",\n";
        appendRowJson(out, run.extraction.rows[i], run.rowPaths[i], run.tagOnDisk[i]);
    }
    out.append(doc.constData() + close, std::size_t(doc.size() - close));
    return out;
}

// A cell on its line: tabs, line breaks and other control characters as \uXXXX.
QString cellText(const QString &cell)
{
    QString out;
    for (const QChar c : cell) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString textDocument(const FromNameRun &run)
{
    QString text;
    for (qsizetype i = 0; i < run.extraction.rows.size(); ++i) {
        const GeneratedTagRow &r = run.extraction.rows[i];
        QStringList fields{r.cells[Number], run.tagOnDisk[i] ? kTagStatus : QString(),
                           r.cells[FileName], run.rowPaths[i]};
        for (int c = Track; c <= Genre; ++c) {
            fields << r.cells[std::size_t(c)];
        }
        fields << r.delimiter;
        for (QString &f : fields) {
            f = cellText(f);
        }
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    if (run.applied) {
        text += QStringLiteral("%1 written, %2 failed\n")
                    .arg(run.kept.stored.size())
                    .arg(run.failed.size());
    }
    return text;
}

// "Keep changes!" with All: every row stored, the rows that stopped it or failed named, and
// each row's status read anew.
void store(Invocation &inv, FromNameRun &run)
{
    run.kept =
        keepRowsAt(run.extraction.rows, run.rowPaths, inv.locations.workDir, *inv.interaction);
    for (qsizetype i = 0; i < run.extraction.rows.size(); ++i) {
        const GeneratedTagRow &r = run.extraction.rows[i];
        if (!run.kept.ran && !isStorableTrack(r.cells[Track])) {
            run.failed.append({run.rowPaths[i], QStringLiteral("track '%1' is not a number "
                                                               "from 0 to 255")
                                                    .arg(r.cells[Track])});
            failure(QStringLiteral("row %1 (%2): the track '%3' is not a number from 0 to 255")
                        .arg(r.cells[Number], run.rowPaths[i], r.cells[Track]));
        }
        run.tagOnDisk[i] = taginfo(run.rowPaths[i]).tagPresent;
    }
    // A file already named as unreadable is not named a second time for its store.
    QSet<QString> named;
    for (const FailedFile &f : std::as_const(run.failed)) {
        named.insert(f.path);
    }
    for (const FailedFile &f : run.kept.failures) {
        if (!named.contains(f.path)) {
            failure(QStringLiteral("could not store the tag of %1").arg(f.path));
            run.failed += f;
        }
    }
}

int runFromName(Invocation &inv)
{
    if (inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("fromname needs a directory or files"));
    }
    ExtractionSettings settings;
    if (const QString e = parseSettings(inv, settings); !e.isEmpty()) {
        return usageError(e);
    }
    FromNameRun run;
    QStringList paths;
    if (const QString e = collectCommandPaths(inv, EntryKind::Mp3Files, &paths, &run.failed);
        !e.isEmpty()) {
        return usageError(e);
    }
    const QList<ExtractionFile> files = readFiles(inv, paths, run.failed);
    run.extraction = extractTags(files, settings, QDate::currentDate());
    for (const GeneratedTagRow &r : run.extraction.rows) {
        run.rowPaths << paths[r.listed];
        run.tagOnDisk << files[r.listed].tag.tagFoundAtRead;
    }
    run.applied = inv.has("--apply");
    if (run.applied) {
        store(inv, run);
    }
    if (inv.json) {
        writeOut(jsonText(inv, run));
    } else {
        writeOut(textDocument(run).toUtf8());
    }
    return run.failed.isEmpty() && (!run.applied || run.kept.ran) ? kExitOk : kExitFailed;
}

} // namespace

CommandSpec fromNameCommand()
{
    return {"fromname",
            "DIR | FILE...",
            "tags from file names, as the grid shows them; stored with --apply",
            {
                {"--apply", nullptr, "store every row (\"Keep changes!\" with All)"},
                {"--pattern", "P", "the pattern, such as \"artist - title - album - comment\""},
                {"--underscore-to-space", nullptr, "\"_\" becomes a space (the default)"},
                {"--no-underscore-to-space", nullptr, "keep \"_\""},
                {"--title", "T", "the fixed title"},
                {"--artist", "A", "the fixed artist"},
                {"--album", "B", "the fixed album"},
                {"--comment", "C", "the fixed comment, at most 30 characters"},
                {"--year", "Y", "the fixed year, at most 4 characters"},
                {"--year-from", "file|system", "the year of the file's date or of today"},
                {"--genre", "NAME", "the fixed genre, a name of 'zov-cli genres'"},
                {"--keep-existing", nullptr, "a tag's values come first (the default)"},
                {"--no-keep-existing", nullptr, "a tag only fills the empty cells"},
            },
            runFromName,
            true,
            "Each row: number, status (\"Tag!\" when the file has a tag), file name, path,\n"
            "track, title, artist, album, comment, year, genre and delimiter, separated by\n"
            "tabs. A fixed field given is checked; the others keep the page's state at\n"
            "start. With --apply a track that is not a number from 0 to 255 stops the\n"
            "store before the first write; the status is then read anew.\n"};
}

} // namespace zov
