#pragma once

#include <QByteArray>
#include <QString>

namespace zov {

// An exclusive lock on a lock file, held while the object lives (or until unlock()). The
// operating system releases it when the process ends, however it ends, so a crash never leaves
// a lock behind. The lock file itself stays, unless the lock is taken with Removal::OnUnlock:
// then its holder removes it while still holding it. A lock is only taken on the file that the
// path names at that moment, so a process that waited on a file removed meanwhile tries again
// on the new one, and two holders never meet on two different files.
class FileLock {
public:
    enum class Wait { No, Yes };
    enum class Removal { Keep, OnUnlock };
    // Creates the lock file when missing and takes the lock; with Wait::No, a lock another
    // process holds is not waited for.
    FileLock(const QString &path, Wait wait, Removal removal = Removal::Keep);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool locked() const { return m_fd >= 0; }
    bool heldElsewhere() const { return m_heldElsewhere; } // with Wait::No
    int error() const { return m_error; }                  // errno when neither
    void unlock();

private:
    QByteArray m_path;
    Removal m_removal;
    int m_fd = -1;
    bool m_heldElsewhere = false;
    int m_error = 0;
};

} // namespace zov
