#include "platform/batchlock.h"

#include "platform/fileops.h"
#include "platform/workfilenames.h"

#include <QCoreApplication>
#include <QDir>

#include <map>
#include <memory>
#include <mutex>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(BatchLock)
};

// The locks this process holds, by lock file, with the number of batches that share each.
struct Held {
    std::unique_ptr<FileLock> lock;
    int batches = 0;
};
std::mutex g_mutex;
std::map<QString, Held> g_held;

} // namespace

QString BatchLock::path(const QString &workDir)
{
    return workFilePath(workDir, workfile::kBatchLock);
}

BatchLock::BatchLock(const QString &workDir, FileLock::Wait wait) : m_workDir(workDir)
{
    const QString file = path(workDir);
    const std::lock_guard<std::mutex> guard(g_mutex);
    if (const auto it = g_held.find(file); it != g_held.end()) {
        ++it->second.batches;
        m_held = true;
        return;
    }
    QDir().mkpath(workDir); // a failure shows in the lock's open
    // The lock file goes with the lock: a work directory holds it only while a batch runs.
    auto lock = std::make_unique<FileLock>(file, wait, FileLock::Removal::OnUnlock);
    if (!lock->locked()) {
        m_busy = lock->heldElsewhere();
        m_error = lock->error();
        return;
    }
    g_held.emplace(file, Held{std::move(lock), 1});
    m_held = true;
    // A move to another file system that a kill cut short is settled before anything else
    // runs; the batch records its own such moves beside it.
    const QString record = workFilePath(workDir, workfile::kMoveRecord);
    (void)settleInterruptedMove(record); // a record that stays is settled the next time
    setMoveRecord(record);
}

BatchLock::~BatchLock()
{
    if (!m_held) {
        return;
    }
    const std::lock_guard<std::mutex> guard(g_mutex);
    const auto it = g_held.find(path(m_workDir));
    if (it != g_held.end() && --it->second.batches == 0) {
        g_held.erase(it); // the last batch of the process lets it go
        setMoveRecord({});
    }
}

QString BatchLock::refusal() const
{
    if (m_held) {
        return {};
    }
    if (m_busy) {
        return busyMessage(m_workDir);
    }
    return Texts::tr("The work directory could not be locked for the batch; nothing was "
                     "changed:\n\n") +
           fileErrorText(m_error, path(m_workDir));
}

QString BatchLock::busyMessage(const QString &workDir)
{
    return Texts::tr("Another batch (a rename, a directory structure command, a cleanup or an "
                     "Undo) is running on this work directory. Nothing was changed; try again "
                     "when it has ended.\n\n") +
           workDir;
}

} // namespace zov
