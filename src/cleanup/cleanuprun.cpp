// A first run: it renames nothing yet; the renames and their journal follow.
#include "cleanup/cleanuprun.h"

#include <QCoreApplication>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(CleanupRun)
};

} // namespace

CleanupRun::CleanupRun(CleanupInputs inputs, Interaction &interaction, Progress &progress,
                       Host &host)
    : m_in(std::move(inputs)), m_ui(interaction), m_progress(progress), m_host(host)
{
}

CleanupRunResult CleanupRun::run()
{
    CleanupRunResult r;
    r.script = m_in.script;
    m_progress.setFiles(0, 0);
    m_host.refreshLists();
    (void)m_ui;
    return r;
}

QString CleanupRun::refusalMessage()
{
    return Texts::tr("Sorry, you´re not allowed to eliminate the whole filename!");
}

QString CleanupRun::notMp3Question(int count)
{
    return QString::number(count) +
           (count == 1 ? Texts::tr(" file is not a mp3-file!\n\nShould ZOV only cleanup your "
                                   "mp3-files?")
                       : Texts::tr(" files are not mp3-files!\n\nShould ZOV only cleanup your "
                                   "mp3-files?"));
}

bool cleanupUndoAvailable(const QString &)
{
    return false;
}

CleanupUndoResult undoCleanup(const QString &, Interaction &, Progress &, Host &)
{
    return {};
}

} // namespace zov
