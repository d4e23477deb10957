#include "cli/cliapp.h"

#include "platform/host.h"
#include "platform/playerplaylist.h"
#include "platform/progress.h"
#include "rename/preview.h"
#include "rename/renamerun.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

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

bool parseNumber(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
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
            if (forbiddenFileNameChars().contains(c)) {
                return QStringLiteral("--delimiter may not hold any of %1")
                    .arg(forbiddenFileNameChars());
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
    s.joliet = s.joliet || inv.has("--joliet");
    if (s.joliet) {
        s.autoSelection = Field::None; // as switching "Joliet files" on does
    }
    if (inv.has("--fixed-position") && inv.has("--relative-position")) {
        return QStringLiteral("--fixed-position and --relative-position exclude each other");
    }
    if (inv.has("--fixed-position")) {
        if (!parseNumber(inv.value("--fixed-position"), 0, 4, &s.numberFixedPosition)) {
            return QStringLiteral("--fixed-position takes 0 to 4");
        }
        s.numberRelativePosition = -1;
    }
    if (inv.has("--relative-position")) {
        if (!parseNumber(inv.value("--relative-position"), 0, 3, &s.numberRelativePosition)) {
            return QStringLiteral("--relative-position takes 0 to 3");
        }
        s.numberFixedPosition = -1;
    }
    if (inv.has("--brackets") && !parseNumber(inv.value("--brackets"), 0, 3, &s.numberBrackets)) {
        return QStringLiteral("--brackets takes 0 to 3");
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
    in.preview = !inv.has("--apply");
    in.workDir = inv.locations.workDir;

    RenameSession session;
    NoProgress progress;
    NoHost host;
    std::unique_ptr<Player> player = playerFor(inv);
    PlayerPlaylist playlist(*player, in.workDir);
    RenameRun run(in, session, *inv.interaction, progress, host, *player, &playlist);
    const RenameRunResult result = run.run();

    for (const QString &f : result.failed) {
        failure(QStringLiteral("could not rename %1").arg(f));
    }
    const PreviewTable table(result.rows, result.notRenamedCount);
    if (inv.json) {
        QJsonArray rows;
        for (const PreviewRow &r : table.rows()) {
            rows.append(QJsonObject{{QStringLiteral("status"), r.status},
                                    {QStringLiteral("info"), r.info},
                                    {QStringLiteral("current"), r.current},
                                    {QStringLiteral("new"), r.newName},
                                    {QStringLiteral("path"), r.path}});
        }
        QJsonArray renamed;
        for (const RenamedFile &f : result.renamed) {
            renamed.append(
                QJsonObject{{QStringLiteral("from"), f.from}, {QStringLiteral("to"), f.to}});
        }
        writeJson(QJsonObject{{QStringLiteral("applied"), !in.preview},
                              {QStringLiteral("rows"), rows},
                              {QStringLiteral("renamed"), renamed},
                              {QStringLiteral("notRenamed"), result.notRenamedCount},
                              {QStringLiteral("failed"), QJsonArray::fromStringList(result.failed)},
                              {QStringLiteral("messages"), inv.interaction->messages()}});
    } else if (in.preview) {
        QString text;
        for (const PreviewRow &r : table.rows()) {
            text += QStringList{r.status, r.info, r.current, r.newName, r.path}.join(
                        QLatin1Char('\t')) +
                    QLatin1Char('\n');
        }
        writeOut(text.toUtf8());
    } else {
        QString text;
        for (const RenamedFile &f : result.renamed) {
            text += f.from + QStringLiteral(" -> ") + f.to + QLatin1Char('\n');
        }
        text += QStringLiteral("%1 files renamed, %2 not renamed\n")
                    .arg(result.renamed.size())
                    .arg(result.notRenamedCount);
        writeOut(text.toUtf8());
    }
    return result.completed && result.failed.isEmpty() ? kExitOk : kExitFailed;
}

} // namespace

CommandSpec renameCommand()
{
    return {"rename",
            "DIR | FILE...",
            "rename files from their tags (a preview unless --apply)",
            {
                {"--apply", false, "rename; without it, show what would happen"},
                {"--recursive", false, "include subdirectories"},
                {"--first", true, "1st selection: artist, album or title"},
                {"--second", true, "2nd selection: artist, album, title or none"},
                {"--auto", true, "automatic selection: artist, album, title or none"},
                {"--delimiter", true, "1 to 3 characters between the fields"},
                {"--keep-numbers", false, "keep track numbers (the default)"},
                {"--no-keep-numbers", false, "leave track numbers out"},
                {"--append-comment", false, "append the comment"},
                {"--joliet", false, "names of at most 64 characters"},
                {"--fixed-position", true, "number position 0-4: beginning, after 1st-3rd, end"},
                {"--relative-position", true, "number 0-3: before artist, album, title, comment"},
                {"--brackets", true, "0 none, 1 [ ], 2 { }, 3 ( )"},
                {"--user-defined", true, "counter + delimiter + TEXT instead of the tag"},
            },
            runRename,
            true};
}

} // namespace zov
