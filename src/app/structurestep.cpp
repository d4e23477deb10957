#include "app/structurestep.h"

#include "app/session.h"

namespace zov {

SessionStructureStep::SessionStructureStep(Session &session, Host &host, Progress &progress,
                                           QString directory, QStringList files,
                                           std::function<bool()> confirm)
    : m_session(session), m_host(host), m_progress(progress), m_directory(std::move(directory)),
      m_files(std::move(files)), m_confirm(std::move(confirm))
{
}

bool SessionStructureStep::run(bool reorganize)
{
    if (m_confirm && !m_confirm()) {
        return false;
    }
    StructureCommandInputs in;
    in.directory = m_directory;
    in.files = m_files;
    in.settings = m_session.structureSettings();
    in.keepLocked = true;
    m_report = m_session.structure(reorganize ? Session::StructureCommand::Reorganize
                                              : Session::StructureCommand::Create,
                                   in, m_host, m_progress);
    return !m_report.cancelled && !m_report.ended && !m_report.busy;
}

} // namespace zov
