#include "platform/filelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

// Whether `fd` is still the file that `path` names: a holder that removes its lock file
// removes it before it lets the lock go.
bool stillNamed(int fd, const char *path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path, &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

FileLock::FileLock(const QString &path, Wait wait, Removal removal)
    : m_path(QFile::encodeName(path)), m_removal(removal)
{
    const int operation = LOCK_EX | (wait == Wait::No ? LOCK_NB : 0);
    for (;;) {
        const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        int result;
        while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
        }
        if (result != 0) {
            if (errno == EWOULDBLOCK) {
                m_heldElsewhere = true;
            } else {
                m_error = errno;
            }
            ::close(fd);
            return;
        }
        if (stillNamed(fd, m_path.constData())) {
            m_fd = fd;
            return;
        }
        ::close(fd); // its holder removed it when done: the lock is free, on a new file
    }
}

FileLock::~FileLock()
{
    unlock();
}

void FileLock::unlock()
{
    if (m_fd >= 0) {
        if (m_removal == Removal::OnUnlock) {
            ::unlink(m_path.constData()); // still held: nobody takes the file being removed
        }
        ::close(m_fd); // closing the last descriptor releases the lock
        m_fd = -1;
    }
}

} // namespace zov
