#include "app/lifecycle.h"
#include "app/session.h"
#include "app/sessiontexts.h"
#include "platform/instancechannel.h"

// The start as the one instance, apart from the rest of the session: only the window starts
// so, and only it needs the local socket (Qt Network) that hands a path to the running one.
namespace zov {

using sessiontexts::couldNotMessage;
using sessiontexts::Texts;

Session::Start Session::startInstance(const QStringList &arguments)
{
    m_instance = std::make_unique<SingleInstance>(runtimeDirectory());
    if (!m_instance->acquired()) {
        if (arguments.isEmpty()) {
            m_interaction.inform(BoxKind::Information, SingleInstance::alreadyRunningMessage());
        } else if (const QString path = pathFromArguments(arguments); !path.isEmpty()) {
            // Silent, as a start from the shell entry must be; the running window shows it.
            (void)InstanceChannel::send(runtimeDirectory(), path);
        }
        return Start::AlreadyRunning;
    }
    if (!workDirWritable(m_locations.workDir)) {
        m_interaction.inform(BoxKind::Error, notWritableMessage());
        return Start::NotWritable;
    }
    const QStringList left = removeStartLeftovers(m_locations.workDir);
    if (!left.isEmpty()) {
        report(couldNotMessage(Texts::tr("These work files of an earlier run could not be "
                                         "removed:"),
                               left.join(QLatin1Char('\n'))));
    }
    (void)rollBackTagWrites(); // told to the user; the window goes on as the journal stays
    return Start::Run;
}

} // namespace zov
