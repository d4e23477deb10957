#pragma once

#include "platform/host.h"
#include "platform/interaction.h"
#include "platform/progress.h"
#include "rename/renamerunfiles.h"

namespace zov {

// The rename preview's computing run: the rows that a rename run of the same inputs would
// give, named exactly as the run names them (the same listing, tag reads and composition).
// It is a type of its own, not the rename run in a mode: it has no player, no journal and no
// step that renames, so nothing it does can move a file, change its attributes or write the
// journal. On disk it writes only its own lists in WorkDir (dl.zov while it runs, fl.zov for
// the preview's "&Rename") and drops a list approved in an earlier preview.
class RenamePreviewRun {
public:
    RenamePreviewRun(RenameInputs inputs, Interaction &interaction, Progress &progress,
                     Host &host);
    // The rows (unsorted), the count of files that would get the mark, and in `failed` the
    // files the run would set aside.
    RenameRunResult run();

private:
    bool collectFiles(RenameFileList *list);
    bool computeRows(const RenameFileList &list);
    void endWithError(const QString &message);

    RenameInputs m_in;
    Interaction &m_ui;
    Progress &m_progress;
    Host &m_host;
    RenameRunResult m_result;
    bool m_aborted = false;
};

} // namespace zov
