#include "cli/cliapp.h"

#include "app/structurestep.h"

#include "platform/fileops.h"
#include "platform/host.h"
#include "platform/jsontext.h"
#include "platform/namerules.h"
#include "platform/progress.h"
#include "rename/preview.h"
#include "rename/renamerun.h"
#include "rename/selectionboxes.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zov {
namespace {

bool parseField(const QString &text, bool allowNone, Field *field)
{
    const QString t = text.toLower();
    const struct {
        const char *name;
        Field field;
    } names[] = {{"artist", Field::Artist},
                 {"album", Field::Album},
                 {"title", Field::Title},
                 {"none", Field::None}};
    for (const auto &n : names) {
        if (t == QLatin1String(n.name) && (allowNone || n.field != Field::None)) {
            *field = n.field;
            return true;
        }
    }
    return false;
}

// The code that `text` gives, from `low` to `high`, as the value `toValue` (one of the
// ...FromCode functions) makes of it.
template <typename T>
bool parseCode(const QString &text, int low, int high, std::optional<T> (*toValue)(int), T *value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high || !toValue(v)) {
        return false;
    }
    *value = *toValue(v);
    return true;
}

// The options of the number's place; an error text for a bad one.
QString applyNumberOptions(const Invocation &inv, RenameSettings &s)
{
    if (inv.has("--fixed-position") && inv.has("--relative-position")) {
        return QStringLiteral("--fixed-position and --relative-position exclude each other");
    }
    if (inv.has("--fixed-position")) {
        if (!parseCode(inv.value("--fixed-position"), codeOf(FixedPosition::Beginning),
                       codeOf(FixedPosition::End), fixedPositionFromCode, &s.numberFixedPosition)) {
            return QStringLiteral("--fixed-position takes 0 to 4");
        }
        s.numberRelativePosition = RelativePosition::None;
    }
    if (inv.has("--relative-position")) {
        if (!parseCode(inv.value("--relative-position"), codeOf(RelativePosition::BeforeArtist),
                       codeOf(RelativePosition::BeforeComment), relativePositionFromCode,
                       &s.numberRelativePosition)) {
            return QStringLiteral("--relative-position takes 0 to 3");
        }
        s.numberFixedPosition = FixedPosition::None;
    }
    if (inv.has("--brackets") &&
        !parseCode(inv.value("--brackets"), codeOf(NumberBrackets::None),
                   codeOf(NumberBrackets::Round), numberBracketsFromCode, &s.numberBrackets)) {
        return QStringLiteral("--brackets takes 0 to 3");
    }
    return {};
}

// The rename settings with the command's options applied; an error text for a bad option.
QString applyOptions(const Invocation &inv, RenameSettings &s)
{
    const struct {
        const char *option;
        Field *field;
        bool allowNone;
    } fields[] = {{"--first", &s.firstSelection, false},
                  {"--second", &s.secondSelection, true},
                  {"--auto", &s.autoSelection, true}};
    for (const auto &f : fields) {
        if (inv.has(f.option) && !parseField(inv.value(f.option), f.allowNone, f.field)) {
            return QStringLiteral("%1 takes artist, album or title%2")
                .arg(QLatin1String(f.option), f.allowNone ? QStringLiteral(" or none") : QString());
        }
    }
    if (inv.has("--delimiter")) {
        s.delimiter = inv.value("--delimiter");
        if (s.delimiter.isEmpty() || s.delimiter.size() > 3) {
            return QStringLiteral("--delimiter takes 1 to 3 characters");
        }
        for (const QChar c : s.delimiter) {
            if (isForbiddenNameChar(c.unicode())) {
                return QStringLiteral("--delimiter may not hold any of %1")
                    .arg(forbiddenNameCharsText());
            }
        }
    }
    if (inv.has("--keep-numbers") && inv.has("--no-keep-numbers")) {
        return QStringLiteral("--keep-numbers and --no-keep-numbers exclude each other");
    }
    if (inv.has("--no-keep-numbers")) {
        s.keepNumbers = false;
    }
    s.appendComment = inv.has("--append-comment");
    if (s.joliet || inv.has("--joliet")) {
        Field remembered = Field::None;
        switchJoliet(s, true, remembered);
    }
    if (const QString e = applyNumberOptions(inv, s); !e.isEmpty()) {
        return e;
    }
    if (inv.has("--user-defined")) {
        s.userDefined = true;
        s.userDefinedText = inv.value("--user-defined");
        if (s.userDefinedText.isEmpty()) {
            return QStringLiteral("--user-defined needs a text");
        }
    }
    return {};
}

// A directory, or files: the selection, by their full paths.
QString collectTargets(const Invocation &inv, RenameInputs &in)
{
    if (inv.arguments.size() == 1 && QFileInfo(inv.arguments.first()).isDir()) {
        in.directory = QFileInfo(inv.arguments.first()).absoluteFilePath();
        QStringList names;
        if (!listSortedEntries(in.directory, EntryKind::Mp3Files, &names)) {
            return QStringLiteral("cannot read the directory %1").arg(inv.arguments.first());
        }
        return {};
    }
    for (const QString &a : inv.arguments) {
        const QFileInfo fi(a);
        if (fi.isDir()) {
            return QStringLiteral("give one directory, or files");
        }
        if (!fi.exists()) {
            return QStringLiteral("no such file: %1").arg(a);
        }
        in.selection << fi.absoluteFilePath();
    }
    in.directory = QFileInfo(in.selection.first()).absolutePath();
    return {};
}

// Whether a file of the run went to its "! " name: the old name, unmarked, with the mark (and
// perhaps a collision suffix before the extension).
bool wentToMarkedName(const RenamedFile &f)
{
    const QString mark = QStringLiteral("! ");
    const QString to = QFileInfo(f.to).fileName();
    if (!to.startsWith(mark)) {
        return false;
    }
    const QString from = QFileInfo(f.from).fileName();
    const QString unmarked = from.startsWith(mark) ? from.mid(mark.size()) : from;
    const QString rest = to.mid(mark.size());
    if (rest == unmarked) {
        return true;
    }
    const qsizetype dot = unmarked.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? unmarked : unmarked.left(dot);
    const QString extension = dot < 0 ? QString() : unmarked.mid(dot);
    static const QRegularExpression suffix(QStringLiteral("^ \\([0-9]+\\)$"));
    return rest.size() > base.size() + extension.size() && rest.startsWith(base) &&
           rest.endsWith(extension) &&
           suffix.match(rest.mid(base.size(), rest.size() - base.size() - extension.size()))
               .hasMatch();
}

// The output is written as it is made, a chunk at a time: a preview of a large collection
// has a row per file, too many to build as a QJsonDocument (or one string) first.
class ChunkedOut {
public:
    std::string &text() { return m_out; }
    void flushWhenFull()
    {
        if (m_out.size() >= kFlushAt) {
            flush();
        }
    }
    void flush()
    {
        writeOut(m_out);
        m_out.clear();
    }

private:
    static constexpr std::size_t kFlushAt = std::size_t(1) << 16;
    std::string m_out;
};

// One row at nesting level 2, with its keys sorted as QJsonObject sorts them.
void appendJsonRow(std::string &out, const PreviewRow &r)
{
    out += '{';
    const auto text = [&out](std::string_view key, QStringView value, bool first = false) {
        out += first ? "\n" : ",\n";
        appendJsonKey(out, key, 3);
        appendJsonString(out, value);
    };
    text("current", r.current(), true);
    text("info", r.info);
    out += ",\n";
    appendJsonKey(out, "missing", 3);
    out += "[\n";
    const QStringList missing = r.missing.keys();
    for (qsizetype k = 0; k < missing.size(); ++k) {
        appendJsonIndent(out, 4);
        appendJsonString(out, missing[k]);
        out += k + 1 < missing.size() ? ",\n" : "\n";
    }
    appendJsonIndent(out, 3);
    out += ']';
    text("new", r.newName);
    text("path", r.path);
    text("status", previewStatusKey(r.status));
    out += '\n';
    appendJsonIndent(out, 2);
    out += '}';
}

// The document as QJsonDocument::toJson(Indented) writes it, keys sorted.
void writeJsonDocument(const Invocation &inv, bool preview, const RenameRunResult &result,
                       const PreviewTable &table)
{
    QJsonArray renamed;
    for (const RenamedFile &f : result.renamed) {
        renamed.append(QJsonObject{{QStringLiteral("from"), f.from}, {QStringLiteral("to"), f.to}});
    }
    // A preview renames nothing: what it cannot take is skipped, not failed.
    const QJsonArray leftOut = QJsonArray::fromStringList(result.failed);
    ChunkedOut chunks;
    std::string &out = chunks.text();
    const auto member = [&out](std::string_view key, const QJsonValue &value, bool last = false) {
        appendJsonKey(out, key, 1);
        appendJsonValue(out, value, 1);
        out += last ? "\n" : ",\n";
    };
    out += "{\n";
    member("applied", !preview && !result.busy);
    member("failed", preview ? QJsonArray() : leftOut);
    member("messages", inv.interaction->messages());
    member("notRenamed", result.notRenamedCount);
    member("renamed", renamed);
    appendJsonKey(out, "rows", 1);
    out += "[\n";
    const QList<PreviewRow> &rows = table.rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        appendJsonIndent(out, 2);
        appendJsonRow(out, rows[i]);
        out += i + 1 < rows.size() ? ",\n" : "\n";
        chunks.flushWhenFull();
    }
    appendJsonIndent(out, 1);
    out += "],\n";
    member("skipped", preview ? leftOut : QJsonArray(), true);
    out += "}\n";
    chunks.flush();
}

void writePreviewText(const PreviewTable &table)
{
    ChunkedOut chunks;
    std::string &out = chunks.text();
    QString line;
    for (const PreviewRow &r : table.rows()) {
        line.clear();
        line += previewStatusText(r.status);
        const QString current = r.current();
        for (const QString *field : {&r.info, &current, &r.newName, &r.path}) {
            line += QLatin1Char('\t');
            line += *field;
        }
        line += QLatin1Char('\n');
        const QByteArray bytes = line.toUtf8();
        out.append(bytes.constData(), std::size_t(bytes.size()));
        chunks.flushWhenFull();
    }
    chunks.flush();
}

QString appliedText(const RenameRunResult &result)
{
    QString text;
    qsizetype markedMoves = 0;
    for (const RenamedFile &f : result.renamed) {
        text += f.from + QStringLiteral(" -> ") + f.to + QLatin1Char('\n');
        markedMoves += wentToMarkedName(f) ? 1 : 0;
    }
    // The "! " files are counted once: as marked, not as renamed.
    text += QStringLiteral("%1 renamed, %2 marked \"! \" (tag contents missing)\n")
                .arg(result.renamed.size() - markedMoves)
                .arg(result.notRenamedCount);
    return text;
}

int runRename(Invocation &inv)
{
    if (inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("rename needs a directory or files"));
    }
    RenameInputs in;
    inv.settings.applyTo(in.settings, true);
    if (const QString e = applyOptions(inv, in.settings); !e.isEmpty()) {
        return usageError(e);
    }
    if (const QString e = collectTargets(inv, in); !e.isEmpty()) {
        return failure(e);
    }
    in.includeSubdirectories = inv.has("--recursive");
    const bool preview = !inv.has("--apply");
    in.create = inv.has("--create");
    in.reorganize = inv.has("--reorganize");
    if (in.create && in.reorganize) {
        return usageError(QStringLiteral("--create and --reorganize exclude each other"));
    }
    if ((in.create || in.reorganize) && !in.selection.isEmpty()) {
        return usageError(QStringLiteral("--create and --reorganize take a directory"));
    }
    // The tree is built first, then every file in it is renamed.
    in.includeSubdirectories = in.includeSubdirectories || in.create || in.reorganize;

    NoProgress progress;
    NoHost host;
    SessionStructureStep structure(*inv.session, host, progress, in.directory, {});
    RenameRunResult result = preview ? inv.session->previewRename(in, host, progress)
                                     : inv.session->rename(in, host, progress, &structure);

    for (const QString &f : result.failed) {
        // A preview renames nothing: these are files the run sets aside (a path that a line of
        // a work file cannot hold).
        failure(preview
                    ? QStringLiteral("%1 would keep its name: the run cannot take its path").arg(f)
                    : QStringLiteral("could not rename %1").arg(f));
    }
    // A file the listing left out is named, in the preview as in the run: neither reaches it.
    const bool leftOut = reportUndecodable(inv, result.undecodable);
    // The table takes the rows over: a second copy of a large preview would double its memory.
    const PreviewTable table(std::exchange(result.rows, {}), result.notRenamedCount);
    if (inv.json) {
        writeJsonDocument(inv, preview, result, table);
    } else if (preview && !result.busy) {
        writePreviewText(table);
    } else if (!result.busy) {
        writeOut(appliedText(result).toUtf8());
    }
    return result.completed && result.failed.isEmpty() && !leftOut ? kExitOk : kExitFailed;
}

} // namespace

CommandSpec renameCommand()
{
    return {"rename",
            "DIR | FILE...",
            "rename from the tags; a preview unless --apply",
            {
                {"--apply", nullptr, "rename; without it, show what would happen"},
                {"--recursive", nullptr, "include subdirectories"},
                {"--first", "FIELD", "1st selection: artist, album or title"},
                {"--second", "FIELD", "2nd selection: artist, album, title or none"},
                {"--auto", "FIELD", "automatic selection: artist, album, title or none"},
                {"--delimiter", "TEXT", "1 to 3 characters between the fields"},
                {"--keep-numbers", nullptr, "keep track numbers (the default)"},
                {"--no-keep-numbers", nullptr, "leave track numbers out"},
                {"--append-comment", nullptr, "append the comment"},
                {"--joliet", nullptr, "names of at most 64 characters"},
                {"--fixed-position", "N", "number at 0 start, 1-3 after that choice, 4 end"},
                {"--relative-position", "N", "number before 0 artist, 1 album, 2 title, 3 comment"},
                {"--brackets", "N", "0 none, 1 [ ], 2 { }, 3 ( )"},
                {"--user-defined", "TEXT", "counter + delimiter + TEXT instead of the tag"},
                {"--create", nullptr, "first sort the files into the directory structure"},
                {"--reorganize", nullptr, "first break the directory structure and build it anew"},
            },
            runRename,
            true,
            "The status of a previewed file, in JSON the same in every language:\n"
            "  \"\"                 renamed from its tag\n"
            "  \"marked\"           gets the \"! \" mark: the tag lacks a selected field\n"
            "  \"excluded\"         left out of the run (in the window's preview)\n"
            "  \"marked-excluded\"  marked and left out\n"
            "and \"missing\" names what the tag lacks: \"tag\", or \"artist\", \"album\",\n"
            "\"title\". The text form shows the window's status column instead. Files the\n"
            "run cannot take (a path with a line break or another control character,\n"
            "which the journal cannot hold) are named on standard error; a preview lists\n"
            "them under \"skipped\", a run under \"failed\".\n"};
}

} // namespace zov
