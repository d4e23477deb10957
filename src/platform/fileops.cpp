#include "platform/fileops.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {
namespace {

RenameOutcome outcomeFromErrno(int error)
{
    switch (error) {
    case 0:
        return {RenameStatus::Ok, 0};
    case EEXIST:
    case ENOTEMPTY:
        return {RenameStatus::NameExists, error};
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
        return {RenameStatus::AccessDenied, error};
    default:
        return {RenameStatus::Failed, error};
    }
}

int closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
}

// Copies `from` to the new file `to` (which must not exist), syncs it and keeps mode and times.
int copyNoReplace(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return errno;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int result = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result = errno;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) {
                    continue;
                }
                result = errno;
                break;
            }
            done += w;
        }
        if (result != 0) {
            break;
        }
    }
    if (result == 0) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::fchmod(out, st.st_mode & 07777);
        ::futimens(out, times);
        if (::fsync(out) != 0) {
            result = errno;
        }
    }
    if (::close(out) != 0 && result == 0) {
        result = errno;
    }
    ::close(in);
    if (result != 0) {
        ::unlink(to.constData());
    }
    return result;
}

int moveAcrossFileSystems(const QByteArray &from, const QByteArray &to)
{
    if (const int e = copyNoReplace(from, to); e != 0) {
        return e;
    }
    if (::unlink(from.constData()) != 0) {
        // The source stays where it was; the copy would be a second file, so it goes again.
        const int e = errno;
        ::unlink(to.constData());
        return e;
    }
    return 0;
}

int renameWithoutReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return errno == EXDEV ? moveAcrossFileSystems(from, to) : errno;
    }
    // The file system does not know the no-replace flag: a hard link cannot replace either.
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) != 0) {
            const int e = errno;
            ::unlink(to.constData());
            return e;
        }
        return 0;
    }
    if (errno == EXDEV) {
        return moveAcrossFileSystems(from, to);
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) {
        return errno;
    }
    // No hard links either (FAT and similar): check, then rename.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        return EEXIST;
    }
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

QString RenameOutcome::message() const
{
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

RenameOutcome renameNoReplace(const QString &from, const QString &to)
{
    return outcomeFromErrno(renameWithoutReplace(QFile::encodeName(from), QFile::encodeName(to)));
}

qint64 setAttributesNormalAndGetSize(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) {
        return -1;
    }
    if (!(st.st_mode & S_IWUSR)) {
        ::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR);
    }
    return static_cast<qint64>(st.st_size);
}

bool setAttributesNormal(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0) {
        return false;
    }
    if (st.st_mode & S_IWUSR) {
        return true;
    }
    return ::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool truncateFile(const QString &path, qint64 size)
{
    return ::truncate(QFile::encodeName(path).constData(), static_cast<off_t>(size)) == 0;
}

qint64 fileSize(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return -1;
    }
    return static_cast<qint64>(st.st_size);
}

bool listDirectory(const QString &dir, QList<DirEntry> *entries)
{
    entries->clear();
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (d == nullptr) {
        return false;
    }
    const int dfd = ::dirfd(d);
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) {
            continue;
        }
        const QByteArray raw(n);
        QString name;
        if (isAscii(raw)) {
            name = QString::fromLatin1(raw);
        } else {
            name = QFile::decodeName(raw);
            if (QFile::encodeName(name) != raw) {
                continue; // not valid in the file name encoding: no QString path reaches it
            }
        }
        bool isDir = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDir = ::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        entries->append({std::move(name), isDir});
    }
    ::closedir(d);
    return true;
}

bool hasMp3Extension(const QString &name)
{
    return name.size() > 4 && name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
}

QString joinPath(const QString &dir, const QString &name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

bool listSortedEntries(const QString &dir, EntryKind kind, QStringList *names)
{
    names->clear();
    QList<DirEntry> entries;
    if (!listDirectory(dir, &entries)) {
        return false;
    }
    const bool directories = kind == EntryKind::Subdirectories;
    for (DirEntry &e : entries) {
        if (e.isDirectory == directories && (directories || hasMp3Extension(e.name))) {
            names->append(std::move(e.name));
        }
    }
    std::sort(names->begin(), names->end());
    return true;
}

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        closeKeepingErrno(m_fd);
        m_fd = -1;
        return;
    }
    m_size = static_cast<qint64>(st.st_size);
    m_mode = st.st_mode & 07777;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void ReadOnlyFile::makeOwnerWritable()
{
    if (m_fd >= 0 && !(m_mode & S_IWUSR) && ::fchmod(m_fd, m_mode | S_IWUSR) == 0) {
        m_mode |= S_IWUSR;
    }
}

qint64 ReadOnlyFile::readAt(qint64 offset, char *buffer, qint64 length) const
{
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(m_fd, buffer + done, static_cast<size_t>(length - done),
                                  static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    return done;
}

} // namespace zov
