#include "cli/cliapp.h"

#include "platform/host.h"
#include "platform/progress.h"
#include "rename/nameconversion.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace zov {
namespace {

void nameFailures(const QList<NameConversionFailure> &failed)
{
    for (const NameConversionFailure &f : failed) {
        failure(QStringLiteral("not renamed: %1: %2").arg(f.path, f.error));
    }
}

int runNamesUndo(Invocation &inv)
{
    if (!inv.arguments.isEmpty() || inv.options.size() != 1) {
        return usageError(QStringLiteral("names utf8 --undo takes no other options or arguments"));
    }
    NoProgress progress;
    NoHost host;
    const NameUndoResult r =
        undoNameConversion(inv.locations.workDir, *inv.interaction, progress, host,
                           inv.waitForBatch);
    if (inv.json) {
        writeJson(QJsonObject{{QStringLiteral("restored"), movesJson(r.restored)},
                              {QStringLiteral("failed"), failedJson(r.failed)},
                              {QStringLiteral("messages"), inv.interaction->messages()}});
    } else {
        writeOut(movesText(r.restored).toUtf8());
    }
    // The messages said why when nothing could be done.
    return r.ran && !r.busy && r.failed.isEmpty() ? kExitOk : kExitFailed;
}

int runNamesUtf8(Invocation &inv)
{
    if (inv.has("--undo")) {
        return runNamesUndo(inv);
    }
    if (inv.arguments.size() != 1) {
        return usageError(QStringLiteral("give one directory"));
    }
    const QFileInfo dir(inv.arguments.first());
    if (!dir.isDir()) {
        return usageError(QStringLiteral("not a directory: %1").arg(inv.arguments.first()));
    }
    NameConversionInputs in;
    in.directory = dir.absoluteFilePath();
    in.recursive = inv.has("--recursive");
    in.apply = inv.has("--apply");
    in.workDir = inv.locations.workDir;
    in.waitForBatch = inv.waitForBatch;
    NoProgress progress;
    NoHost host;
    const NameConversionResult r = NameConversion(in, *inv.interaction, progress, host).run();
    if (!inv.json) {
        nameFailures(r.failed);
    }
    if (inv.json) {
        writeJson(QJsonObject{{QStringLiteral("applied"), in.apply},
                              {QStringLiteral("renamed"), movesJson(r.renamed)},
                              {QStringLiteral("failed"), failedJson(r.failed)},
                              {QStringLiteral("messages"), inv.interaction->messages()}});
    } else {
        writeOut(movesText(r.renamed).toUtf8());
    }
    return r.failed.isEmpty() && !r.stopped && !r.busy ? kExitOk : kExitFailed;
}

} // namespace

CommandSpec namesUtf8Command()
{
    return {"names utf8",
            "[--recursive] [--apply] DIR | --undo",
            "convert file names that are not UTF-8 from code page 1252 (a dry run unless --apply)",
            {
                {"--apply", nullptr, "rename the files"},
                {"--recursive", nullptr, "also in every directory below DIR"},
                {"--undo", nullptr, "give the files of the last conversion their former names"},
            },
            runNamesUtf8,
            true,
            "Each name in DIR that is not valid UTF-8 gets the name its bytes give read as\n"
            "code page 1252, \" (2)\", \" (3)\" ... added where that name is taken; a\n"
            "directory's own name is converted before the names below it. The renames are\n"
            "listed in names.zov in WorkDir before they happen (the old path with \\xNN\n"
            "escapes, a tab, the new path), and --undo gives the files their former names,\n"
            "also after a conversion that was cut off. In the output the old names carry\n"
            "the \\xNN escapes."};
}

} // namespace zov
