#include "platform/writablefile.h"

#include "platform/fileops.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

WritableFile::WritableFile(const QString &path, Mode mode) : m_path(path)
{
    if (const int e = injectedFault(FileStep::Open, path); e != 0) {
        m_error = e;
        return;
    }
    const int flags = O_RDWR | O_CLOEXEC | (mode == Mode::Create ? O_CREAT | O_TRUNC : 0);
    m_fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (m_fd < 0) {
        m_error = errno;
        return;
    }
    struct stat st {};
    const bool examined = ::fstat(m_fd, &st) == 0;
    if (!examined || !S_ISREG(st.st_mode)) {
        m_error = examined ? EISDIR : errno; // no file whose end could be replaced
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = static_cast<qint64>(st.st_size);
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
    if (const int e = injectedFault(FileStep::Write, m_path); e != 0) {
        return e;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(m_fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                     static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += n;
    }
    m_size = std::max(m_size, offset + done);
    return 0;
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

int WritableFile::sync()
{
    if (m_fd < 0) {
        return m_error != 0 ? m_error : EBADF;
    }
    return syncFile(m_fd, m_path);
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

} // namespace zov
