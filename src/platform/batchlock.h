#pragma once

#include "platform/filelock.h"

#include <QString>

namespace zov {

// The lock of a work directory that every journaled batch holds for its whole run: the rename
// run, the structure commands, the cleanup and both Undos, in the window and in zov-cli alike.
// Their journals live in WorkDir, and two batches at once would write over each other's. A
// batch that runs inside another one of the same process (the build before a rename run)
// shares the outer batch's lock.
class BatchLock {
public:
    // Takes the lock of `workDir` (made when missing); with FileLock::Wait::Yes it waits for
    // another process's batch to end, else it is not held then.
    BatchLock(const QString &workDir, FileLock::Wait wait);
    ~BatchLock();
    BatchLock(const BatchLock &) = delete;
    BatchLock &operator=(const BatchLock &) = delete;

    bool held() const { return m_held; }
    // Why it is not held, for the user: another batch runs, or the lock file's error.
    QString refusal() const;

    static QString busyMessage(const QString &workDir);
    static QString path(const QString &workDir);

private:
    QString m_workDir;
    bool m_held = false;
    bool m_busy = false;
    int m_error = 0;
};

} // namespace zov
