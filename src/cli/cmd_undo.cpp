#include "cli/cliapp.h"

#include "platform/host.h"
#include "platform/progress.h"
#include "rename/undo.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zov {
namespace {

void writeDocument(const Invocation &inv, const UndoResult &result)
{
    writeJson(QJsonObject{{QStringLiteral("restored"), movesJson(result.restored)},
                          {QStringLiteral("failed"), QJsonArray::fromStringList(result.failed)},
                          {QStringLiteral("left"), movesJson(result.left)},
                          {QStringLiteral("messages"), inv.interaction->messages()}});
}

int runUndo(Invocation &inv)
{
    if (!inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("undo takes no arguments"));
    }
    // A new session: the journal is from an earlier one, so Undo asks first.
    Session &session = *inv.session;
    session.updateUndoAvailability();
    if (!session.renameSession().undoEnabled) {
        if (inv.json) {
            writeDocument(inv, {}); // a script reads the document whatever happened
        }
        return failure(QStringLiteral("there is nothing to undo"));
    }
    NoProgress progress;
    NoHost host;
    const UndoResult result = session.undo(host, progress);

    if (inv.json) {
        writeDocument(inv, result);
    } else {
        QString text;
        for (const RenamedFile &f : result.restored) {
            text += f.from + QStringLiteral(" -> ") + f.to + QLatin1Char('\n');
        }
        if (result.ran && !result.damaged) {
            text += QStringLiteral("%1 files moved back, %2 not\n")
                        .arg(result.restored.size())
                        .arg(result.failed.size() + result.left.size());
        }
        writeOut(text.toUtf8());
    }
    if (result.busy) {
        return kExitFailed; // the message said why
    }
    if (!result.ran) {
        return failure(QStringLiteral("undo cancelled; the journal is kept"));
    }
    return result.damaged || !result.failed.isEmpty() || !result.left.isEmpty() ? kExitFailed
                                                                                : kExitOk;
}

} // namespace

CommandSpec undoCommand()
{
    return {"undo",
            "",
            "move the files of the last rename back (asks first)",
            {},
            runUndo,
            true,
            "A file goes back only when it is the one the batch moved; one that is not\n"
            "(another file in its place, a pair no batch wrote) stays and is listed under\n"
            "\"left\" (\"from\" where it is, \"to\" where it would go), exit status 1.\n"};
}

} // namespace zov
