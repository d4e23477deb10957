#include "cli/cliapp.h"

#include "cleanup/cleanuprun.h"
#include "platform/fileops.h"
#include "platform/host.h"
#include "platform/progress.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace zov {
namespace {

// A box's count option: given = its box ticked, the count from `low` to `high`.
QString takeCount(const Invocation &inv, const char *option, int high, bool *on, int *count)
{
    if (!inv.has(option)) {
        return {};
    }
    bool ok = false;
    const int v = inv.value(option).toInt(&ok);
    if (!ok || v < 1 || v > high) {
        return QStringLiteral("%1 takes a number from 1 to %2, not '%3'")
            .arg(QLatin1String(option))
            .arg(high)
            .arg(inv.value(option));
    }
    *on = true;
    *count = v;
    return {};
}

// The page's options as ZOV.INI left them, with the flags applied; an error text for a bad one.
QString parseOptions(const Invocation &inv, CleanupOptions &o)
{
    if (inv.has("--capitalize") && inv.has("--no-capitalize")) {
        return QStringLiteral("--capitalize and --no-capitalize exclude each other");
    }
    if (inv.has("--capitalize") || inv.has("--no-capitalize")) {
        o.capitalize = inv.has("--capitalize");
    }
    for (const QString &e :
         {takeCount(inv, "--from-position", 999, &o.fromPosition, &o.fromPositionCount),
          takeCount(inv, "--after-words", 99, &o.afterFirstWords, &o.afterFirstWordsCount),
          takeCount(inv, "--before-words", 99, &o.beforeLastWords, &o.beforeLastWordsCount)}) {
        if (!e.isEmpty()) {
            return e;
        }
    }
    return {};
}

int runCleanupUndo(Invocation &inv)
{
    if (!inv.arguments.isEmpty() || inv.options.size() != 1) {
        return usageError(QStringLiteral("cleanup --undo takes no other options or arguments"));
    }
    NoProgress progress;
    NoHost host;
    const CleanupUndoResult r =
        undoCleanup(inv.locations.workDir, *inv.interaction, progress, host, inv.waitForBatch);
    if (inv.json) {
        writeJson(QJsonObject{{QStringLiteral("restored"), movesJson(r.restored)},
                              {QStringLiteral("failed"), failedJson(r.failed)},
                              {QStringLiteral("left"), movesJson(r.left)},
                              {QStringLiteral("messages"), inv.interaction->messages()}});
    } else {
        writeOut(movesText(r.restored).toUtf8());
    }
    if (r.busy) {
        return kExitFailed; // the message said why
    }
    if (!r.ran) {
        return failure(QStringLiteral("there is no cleanup to undo"));
    }
    return r.failed.isEmpty() && r.left.isEmpty() ? kExitOk : kExitFailed;
}

void writeResult(const Invocation &inv, bool apply, const CleanupRunResult &r,
                 const QList<CleanupFailure> &failed)
{
    if (inv.json) {
        QJsonArray rows;
        for (const CleanupRow &row : r.rows) {
            rows.append(QJsonObject{{QStringLiteral("path"), row.path},
                                    {QStringLiteral("sample"), row.sample},
                                    {QStringLiteral("new"), row.newName}});
        }
        writeJson(QJsonObject{{QStringLiteral("applied"), apply},
                              {QStringLiteral("script"), r.script},
                              {QStringLiteral("rows"), rows},
                              {QStringLiteral("renamed"), movesJson(r.renamed)},
                              {QStringLiteral("failed"), failedJson(failed)},
                              {QStringLiteral("messages"), inv.interaction->messages()}});
        return;
    }
    QString text;
    if (apply) {
        text = movesText(r.renamed);
    } else {
        for (const CleanupRow &row : r.rows) {
            text += row.path + QStringLiteral(" -> ") + row.newName + QLatin1Char('\n');
        }
    }
    writeOut(text.toUtf8());
}

int runCleanup(Invocation &inv)
{
    if (inv.has("--undo")) {
        return runCleanupUndo(inv);
    }
    CleanupInputs in;
    in.options = inv.settings.cleanup;
    if (const QString e = parseOptions(inv, in.options); !e.isEmpty()) {
        return usageError(e);
    }
    if (inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("give a directory or files"));
    }
    QList<FailedFile> missing;
    if (const QString e = collectCommandPaths(inv, EntryKind::Files, &in.paths, &missing);
        !e.isEmpty()) {
        return usageError(e);
    }
    QList<CleanupFailure> failed;
    for (const FailedFile &f : std::as_const(missing)) {
        failed.append({f.path, f.error});
    }
    in.script = inv.value("--script");
    in.workDir = inv.locations.workDir;
    in.apply = inv.has("--apply");
    in.allFiles = inv.has("--all-files");
    in.waitForBatch = inv.waitForBatch;
    NoProgress progress;
    NoHost host;
    CleanupRunResult r = CleanupRun(in, *inv.interaction, progress, host).run();
    for (const CleanupFailure &f : std::as_const(r.failed)) {
        failure(QStringLiteral("not renamed: %1: %2").arg(f.path, f.error));
    }
    failed += r.failed;
    writeResult(inv, in.apply, r, failed);
    return failed.isEmpty() && !r.stopped && !r.busy ? kExitOk : kExitFailed;
}

} // namespace

CommandSpec cleanupCommand()
{
    return {"cleanup",
            "DIR | FILE...",
            "clean file names with a replacement script (a preview unless --apply)",
            {
                {"--apply", nullptr, "rename the files (\"&Go!\")"},
                {"--script", "S", "the script field's text"},
                {"--capitalize", nullptr, "capitalize the first character (the default)"},
                {"--no-capitalize", nullptr, "leave the first character as it is"},
                {"--from-position", "N", "the rules work from character N on (1-999)"},
                {"--after-words", "N", "the rules work after the first N words (1-99)"},
                {"--before-words", "N", "the rules work before the last N words (1-99)"},
                {"--all-files", nullptr, "rename files that are not MP3 files too"},
                {"--undo", nullptr, "give the files of the last cleanup their former names"},
            },
            runCleanup,
            true,
            "A directory stands for all its files, sorted by name. Without --all-files\n"
            "only the MP3 files are renamed."};
}

} // namespace zov
