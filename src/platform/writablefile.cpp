#include "platform/writablefile.h"

#include "platform/fileops.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {
namespace {

// The errno for what is not a regular file, by its type.
int notRegular(mode_t mode)
{
    if (S_ISLNK(mode)) {
        return ELOOP;
    }
    return S_ISDIR(mode) ? EISDIR : ENXIO;
}

FileIdentity identityOf(const struct stat &st)
{
    return {static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

// pwrite of all of `bytes` at `offset`; `done` counts the bytes written, also on a failure.
int writeFully(int fd, const char *data, qint64 size, qint64 offset, qint64 *done)
{
    *done = 0;
    while (*done < size) {
        const ssize_t n = ::pwrite(fd, data + *done, static_cast<size_t>(size - *done),
                                   static_cast<off_t>(offset + *done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        *done += n;
    }
    return 0;
}

} // namespace

int regularFileIdentity(const QString &path, FileIdentity *identity)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        return errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return notRegular(st.st_mode);
    }
    *identity = identityOf(st);
    return 0;
}

WritableFile::WritableFile(const QString &path, Mode mode) : m_path(path)
{
    if (const int e = injectedFault(FileStep::Open, path); e != 0) {
        m_error = e;
        return;
    }
    // Not waiting and not following a link: a pipe or a device would block the open or answer
    // it, a link would lead the write elsewhere.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK |
                      (mode == Mode::Create ? O_CREAT | O_TRUNC : 0);
    m_fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    struct stat st {};
    const bool examined = ::fstat(m_fd, &st) == 0;
    int e = !examined ? errno : !S_ISREG(st.st_mode) ? notRegular(st.st_mode) : 0;
    // Then the writes wait for the disk, as they should. O_NONBLOCK is the only flag of those
    // F_SETFL sets that the open gave.
    if (e == 0 && ::fcntl(m_fd, F_SETFL, 0) != 0) {
        e = errno;
    }
    if (e != 0) {
        m_error = e;
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = static_cast<qint64>(st.st_size);
    m_identity = identityOf(st);
}

WritableFile::~WritableFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int WritableFile::readAt(qint64 offset, qint64 length, QByteArray *bytes) const
{
    if (m_fd < 0) {
        return m_error != 0 ? m_error : EBADF;
    }
    bytes->resize(length);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, bytes->data() + done, static_cast<size_t>(length - done),
                                  static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO; // the file ends before the bytes asked for
        }
        done += n;
    }
    return 0;
}

int WritableFile::writeAt(qint64 offset, const QByteArray &bytes)
{
    if (m_fd < 0) {
        return m_error != 0 ? m_error : EBADF;
    }
    qint64 landed = 0;
    qint64 done = 0;
    int e = injectedWriteFault(m_path, &landed);
    if (e != 0) {
        // The injected failure comes after the bytes it lets through, as on a full disk.
        const qint64 first = std::clamp<qint64>(landed, 0, bytes.size());
        if (const int written = writeFully(m_fd, bytes.constData(), first, offset, &done);
            written != 0) {
            e = written;
        }
    } else {
        e = writeFully(m_fd, bytes.constData(), bytes.size(), offset, &done);
    }
    // A write that failed part way may have made the file longer: that is its size now.
    m_size = std::max(m_size, offset + done);
    return e;
}

int WritableFile::truncate(qint64 size)
{
    if (m_fd < 0) {
        return m_error != 0 ? m_error : EBADF;
    }
    if (const int e = injectedFault(FileStep::Truncate, m_path); e != 0) {
        return e;
    }
    while (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    m_size = size;
    return 0;
}

int WritableFile::replaceEnd(qint64 offset, const QByteArray &tail)
{
    if (const int e = writeAt(offset, tail); e != 0) {
        return e;
    }
    const qint64 end = offset + tail.size();
    return m_size == end ? 0 : truncate(end);
}

int WritableFile::examine(qint64 *size) const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        return errno;
    }
    *size = static_cast<qint64>(st.st_size);
    return 0;
}

int WritableFile::putBackEnd(qint64 offset, const QByteArray &old)
{
    if (m_fd < 0) {
        return m_error != 0 ? m_error : EBADF;
    }
    const qint64 end = offset + old.size();
    // What the file system says, not what this object counted: a failed write may have left
    // more than it told.
    qint64 now = 0;
    if (const int e = examine(&now); e != 0) {
        return e;
    }
    m_size = now;
    QByteArray back;
    if (now == end && readAt(offset, old.size(), &back) == 0 && back == old) {
        return 0; // nothing of the change reached the file
    }
    if (now > end) {
        if (const int e = truncate(end); e != 0) {
            return e;
        }
    }
    // The file is no longer than its old end now: writing the old bytes makes it that long.
    if (!old.isEmpty()) {
        if (const int e = writeAt(offset, old); e != 0) {
            return e;
        }
    }
    if (const int e = examine(&now); e != 0) {
        return e;
    }
    if (now != end) {
        return EIO;
    }
    if (const int e = readAt(offset, old.size(), &back); e != 0) {
        return e;
    }
    return back == old ? 0 : EIO;
}

int WritableFile::sync()
{
    if (m_fd < 0) {
        return m_error != 0 ? m_error : EBADF;
    }
    return syncFile(m_fd, m_path);
}

int WritableFile::syncData()
{
    if (m_fd < 0) {
        return m_error != 0 ? m_error : EBADF;
    }
    if (const int e = injectedFault(FileStep::Sync, m_path); e != 0) {
        return e;
    }
    while (::fdatasync(m_fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

void WritableFile::startWriteback()
{
    if (m_fd >= 0) {
        (void)::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
}

int WritableFile::close()
{
    if (m_fd < 0) {
        return m_error;
    }
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int syncDirectoryOf(const QString &path)
{
    return syncDirectory(directoryOf(path));
}

FileSystemSyncs::~FileSystemSyncs()
{
    for (const Watched &w : std::as_const(m_watched)) {
        ::close(w.fd);
    }
}

bool FileSystemSyncs::watch(quint64 device, const QString &path)
{
    if (watches(device)) {
        return true;
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<quint64>(st.st_dev) != device) {
        ::close(fd);
        return false;
    }
    m_watched.insert(device, {fd, path});
    return true;
}

int FileSystemSyncs::sync(quint64 device)
{
    const auto w = m_watched.constFind(device);
    if (w == m_watched.cend()) {
        return EBADF;
    }
    if (const int e = injectedFault(FileStep::Sync, w->path); e != 0) {
        return e;
    }
    return ::syncfs(w->fd) == 0 ? 0 : errno;
}

} // namespace zov
