#pragma once

#include <QString>

namespace zov {

// An exclusive lock on a lock file, held while the object lives (or until unlock()). The
// operating system releases it when the process ends, however it ends, so a crash never leaves
// a lock behind. The lock file itself stays.
class FileLock {
public:
    enum class Wait { No, Yes };
    // Creates the lock file when missing and takes the lock; with Wait::No, a lock another
    // process holds is not waited for.
    FileLock(const QString &path, Wait wait);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool locked() const { return m_fd >= 0; }
    bool heldElsewhere() const { return m_heldElsewhere; } // with Wait::No
    int error() const { return m_error; }                  // errno when neither
    void unlock();

private:
    int m_fd = -1;
    bool m_heldElsewhere = false;
    int m_error = 0;
};

} // namespace zov
