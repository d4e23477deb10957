#pragma once

#include "platform/host.h"
#include "platform/progress.h"
#include "rename/renamerun.h"
#include "structure/structurereport.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zov {

class Session;

// The structure step of a rename run with "create" or "reorganize": the build (after a break)
// of the directory shown, with the window kept locked for the renames that follow.
class SessionStructureStep final : public StructureStep {
public:
    // `confirm`, when given, runs first (the window shows the structure properties there when
    // they ask for it); false cancels the whole run. `files`: the file list's names.
    SessionStructureStep(Session &session, Host &host, Progress &progress, QString directory,
                         QStringList files, std::function<bool()> confirm = {});
    bool run(bool reorganize) override;
    const StructureReport &report() const { return m_report; }

private:
    Session &m_session;
    Host &m_host;
    Progress &m_progress;
    QString m_directory;
    QStringList m_files;
    std::function<bool()> m_confirm;
    StructureReport m_report;
};

} // namespace zov
