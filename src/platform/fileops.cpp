#include "platform/fileops.h"

#include "platform/parallel.h"
#include "platform/systemerror.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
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

FaultInjector *g_injector = nullptr;

// Closes `fd` and keeps `error` (the first failure wins).
int closeKeeping(int fd, int error)
{
    const int closed = ::close(fd) == 0 ? 0 : errno;
    return error != 0 ? error : closed;
}

// Copies `in` to the open new file `out` chunk by chunk.
int copyContents(int in, int out, const QString &to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) {
            return 0;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (const int e = writeAll(out, buffer, n, to); e != 0) {
            return e;
        }
    }
}

// The record of the move to another file system that runs now (see setMoveRecord).
QString g_moveRecord;

constexpr char kCopyMarker[] = ".zov-copy";

// A new temporary file's name beside `to`: hidden, and telling what it is for.
QString temporaryCopyName(const QString &to, int attempt)
{
    return directoryOf(to) + QLatin1Char('.') + fileNameOf(to) + QLatin1String(kCopyMarker) +
           QString::number(::getpid()) + QLatin1Char('-') + QString::number(attempt);
}

// Writes lines to the move record: anew, or after what it holds (a kill then leaves what was
// there). Synced when `sync`.
enum class RecordWrite { Anew, Append };
int writeMoveRecord(const QString &record, RecordWrite how, const QStringList &lines, bool sync)
{
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    const int fd = ::open(
        QFile::encodeName(record).constData(),
        O_WRONLY | O_CREAT | O_CLOEXEC | (how == RecordWrite::Anew ? O_TRUNC : O_APPEND), 0644);
    if (fd < 0) {
        return errno;
    }
    int e = writeAll(fd, text.constData(), text.size(), record);
    if (e == 0 && sync) {
        e = syncFile(fd, record);
    }
    return closeKeeping(fd, e);
}

// Copies the open `in` (the file at `from`) to `to`'s directory under a new temporary name
// (into `temporary`) and syncs it, with the mode and times of `st`; its identity goes to
// `copy`. The fault seam and the messages name the copy `to`, the file it is to become. With
// `record` the move is recorded before the temporary file is made, and the copy's identity
// before a byte is copied. A copy that fails is removed again.
int copyToTemporary(int in, const struct stat &st, const QString &from, const QString &to,
                    const QString &record, QString *temporary, FileIdentity *copy)
{
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        *temporary = temporaryCopyName(to, attempt);
        if (!record.isEmpty()) {
            // Written before the file is made: a record always names its temporary copy.
            if (const int e =
                    writeMoveRecord(record, RecordWrite::Anew, {from, to, *temporary}, false);
                e != 0) {
                return e;
            }
        }
        out = ::open(QFile::encodeName(*temporary).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST) {
            return errno;
        }
    }
    if (out < 0) {
        return EEXIST;
    }
    const QByteArray target = QFile::encodeName(*temporary);
    struct stat made {};
    int result = ::fstat(out, &made) == 0 ? 0 : errno;
    *copy = {quint64(made.st_dev), quint64(made.st_ino)};
    if (result == 0 && !record.isEmpty()) {
        result = writeMoveRecord(
            record, RecordWrite::Append,
            {QString::number(copy->device) + QLatin1Char(' ') + QString::number(copy->inode)},
            true);
    }
    if (result == 0) {
        result = copyContents(in, out, to);
    }
    if (result == 0) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::fchmod(out, st.st_mode & 07777) != 0 || ::futimens(out, times) != 0) {
            result = errno;
        }
    }
    if (result == 0) {
        result = syncFile(out, to);
    }
    result = closeKeeping(out, result);
    if (result != 0) {
        ::unlink(target.constData());
    }
    return result;
}

// Opens `from` for a copy and examines it.
int openSource(const QString &from, struct stat *st)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return -errno;
    }
    if (::fstat(in, st) != 0) {
        return -closeKeeping(in, errno);
    }
    return in;
}

int nameWithoutReplace(const QString &fromPath, const QString &toPath);

// The fault seam's answer for giving a temporary copy its name. That rename stays in one
// directory: an EXDEV meant for the moves of a test does not apply to it.
int namingFault(const QString &temporary, const QString &to)
{
    const int e = injectedFault(FileStep::Rename, temporary, to);
    return e == EXDEV ? 0 : e;
}

int moveAcrossFileSystems(const QString &from, const QString &to, const CopyNamed &copyNamed)
{
    // A name that is taken is told before the copy (the naming below refuses it all the same).
    if (struct stat existing {}; ::lstat(QFile::encodeName(to).constData(), &existing) == 0) {
        return EEXIST;
    }
    const QString record = g_moveRecord;
    struct stat st {};
    const int in = openSource(from, &st);
    if (in < 0) {
        return -in;
    }
    QString temporary;
    FileIdentity copy;
    int e = copyToTemporary(in, st, from, to, record, &temporary, &copy);
    (void)closeKeeping(in, 0); // read only: nothing of it can be lost
    const QByteArray target = QFile::encodeName(to);
    if (e == 0) {
        e = namingFault(temporary, to);
        if (e == 0) {
            e = nameWithoutReplace(temporary, to);
        }
        if (e != 0) {
            ::unlink(QFile::encodeName(temporary).constData());
        } else {
            // The copy's name is durable before the source goes; a copy that cannot stay
            // goes again, and the source stays where it was.
            e = syncDirectory(directoryOf(to));
            if (e == 0 && copyNamed) {
                e = copyNamed(copy);
            }
            if (e == 0) {
                e = deleteFile(from);
            }
            if (e != 0) {
                ::unlink(target.constData());
            } else {
                (void)syncDirectory(directoryOf(from)); // the move is done either way
            }
        }
    }
    if (!record.isEmpty()) {
        ::unlink(QFile::encodeName(record).constData());
    }
    return e;
}

// The hard link way, for file systems that do not know the no-replace flag.
int linkAndUnlink(const QByteArray &from, const QByteArray &to)
{
    if (::link(from.constData(), to.constData()) != 0) {
        return errno;
    }
    if (::unlink(from.constData()) != 0) {
        const int e = errno;
        ::unlink(to.constData());
        return e;
    }
    return 0;
}

// Renames without replacing, however the file system allows it; EXDEV when `to` is on
// another file system.
int nameWithoutReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return errno;
    }
    const int linked = linkAndUnlink(from, to);
    if (linked != EPERM && linked != EOPNOTSUPP && linked != EMLINK) {
        return linked;
    }
    // No hard links either (FAT and similar): check, then rename.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) {
        return EEXIST;
    }
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int nameWithoutReplace(const QString &fromPath, const QString &toPath)
{
    return nameWithoutReplace(QFile::encodeName(fromPath), QFile::encodeName(toPath));
}

int renameWithoutReplace(const QString &fromPath, const QString &toPath, const CopyNamed &copyNamed)
{
    int e = injectedFault(FileStep::Rename, fromPath, toPath);
    if (e == 0) {
        e = nameWithoutReplace(fromPath, toPath);
    }
    return e == EXDEV ? moveAcrossFileSystems(fromPath, toPath, copyNamed) : e;
}

bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) {
        return false;
    }
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 16);
        if (x.isEmpty() || x != fb.read(x.size())) {
            return false;
        }
    }
    return true;
}

bool isAscii(QByteArrayView bytes)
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
    return error == 0 ? QString() : systemErrorText(error);
}

RenameOutcome renameNoReplace(const QString &from, const QString &to, const CopyNamed &copyNamed)
{
    return outcomeFromErrno(renameWithoutReplace(from, to, copyNamed));
}

RenameOutcome renameBytesNoReplace(const QByteArray &from, const QByteArray &to)
{
    int e = injectedFault(FileStep::Rename, QFile::decodeName(from), QFile::decodeName(to));
    if (e == 0) {
        e = nameWithoutReplace(from, to);
    }
    return outcomeFromErrno(e);
}

bool pathBytesExist(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

RenameOutcome copyFile(const QString &from, const QString &to, CopyMode mode)
{
    struct stat st {};
    const int in = openSource(from, &st);
    if (in < 0) {
        return outcomeFromErrno(-in);
    }
    QString temporary;
    FileIdentity copy;
    int e = copyToTemporary(in, st, from, to, QString(), &temporary, &copy);
    (void)closeKeeping(in, 0);
    if (e != 0) {
        return outcomeFromErrno(e);
    }
    if (mode == CopyMode::Replace) {
        e = replaceFile(temporary, to);
    } else if ((e = namingFault(temporary, to)) == 0) {
        e = nameWithoutReplace(temporary, to);
    }
    if (e != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
    }
    return outcomeFromErrno(e);
}

void setMoveRecord(const QString &path)
{
    g_moveRecord = path;
}

int settleInterruptedMove(const QString &record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly)) {
        return file.exists() ? EACCES : 0;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    const QString from = lines.value(0);
    const QString to = lines.value(1);
    const QString temporary = lines.value(2);
    const QStringList id = lines.value(3).split(QLatin1Char(' '));
    std::optional<FileIdentity> copy;
    if (id.size() == 2) {
        bool deviceOk = false;
        bool inodeOk = false;
        const FileIdentity read{id[0].toULongLong(&deviceOk), id[1].toULongLong(&inodeOk)};
        if (deviceOk && inodeOk) {
            copy = read;
        }
    }
    int e = 0;
    // Only a temporary copy beside `to` goes, and only the one made (when it was recorded).
    const bool ours = !to.isEmpty() && directoryOf(temporary) == directoryOf(to) &&
                      isTemporaryCopyName(fileNameOf(temporary));
    if (ours && fileIdentity(temporary) && (!copy || fileIdentity(temporary) == copy)) {
        e = deleteFile(temporary);
    }
    // A copy that has its name while the source is still there: the source stays, the copy
    // goes. It is removed only when it holds the source's very bytes.
    if (e == 0 && copy && !from.isEmpty() && fileIdentity(to) == copy && fileIdentity(from) &&
        fileIdentity(from) != copy && sameBytes(from, to)) {
        e = deleteFile(to);
    }
    return e == 0 ? deleteFile(record) : e;
}

bool isTemporaryCopyName(QStringView name)
{
    return name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(kCopyMarker));
}

static int syncDirectoryItself(const QString &dir);
static int syncDirectoryBytesItself(const QByteArray &dir);

int syncDirectories(const QSet<QString> &dirs)
{
    // By file system: one that holds many of them is synced whole, once (a sync of each of
    // thousands of album directories would commit the file system's journal thousands of
    // times); the few of another are synced one by one, several at once.
    constexpr qsizetype kSyncedWhole = 16;
    std::map<dev_t, QStringList> byDevice;
    for (const QString &d : dirs) {
        struct stat st {};
        if (::stat(QFile::encodeName(d).constData(), &st) == 0) {
            byDevice[st.st_dev].append(d);
        }
    }
    QStringList oneByOne;
    int error = 0;
    for (const auto &[device, list] : byDevice) {
        if (list.size() < kSyncedWhole) {
            oneByOne += list;
            continue;
        }
        int e = injectedFault(FileStep::Sync, list.first());
        if (e == 0) {
            const int fd = ::open(QFile::encodeName(list.first()).constData(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            e = fd < 0 ? errno : closeKeeping(fd, ::syncfs(fd) == 0 ? 0 : errno);
        }
        error = error != 0 ? error : e;
    }
    // The fault seam is asked on this thread, the syncs run on several.
    std::vector<int> errors(size_t(oneByOne.size()), 0);
    for (qsizetype i = 0; i < oneByOne.size(); ++i) {
        errors[size_t(i)] = injectedFault(FileStep::Sync, oneByOne[i]);
    }
    forEachInParallel(0, oneByOne.size(), [&](qsizetype i) {
        if (errors[size_t(i)] == 0) {
            errors[size_t(i)] = syncDirectoryItself(oneByOne[i]);
        }
    });
    for (const int e : errors) {
        error = error != 0 ? error : e;
    }
    return error;
}

int syncDirectory(const QString &dir)
{
    if (const int e = injectedFault(FileStep::Sync, dir); e != 0) {
        return e;
    }
    return syncDirectoryItself(dir);
}

int syncDirectoryBytes(const QByteArray &dir)
{
    if (const int e = injectedFault(FileStep::Sync, QFile::decodeName(dir)); e != 0) {
        return e;
    }
    return syncDirectoryBytesItself(dir);
}

static int syncDirectoryItself(const QString &dir)
{
    return syncDirectoryBytesItself(QFile::encodeName(dir));
}

static int syncDirectoryBytesItself(const QByteArray &dir)
{
    const int fd = ::open(dir.isEmpty() ? "." : dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int e = ::fsync(fd) == 0 ? 0 : errno;
    if (e == EINVAL) {
        e = 0; // a file system whose directories cannot be synced keeps no entry to sync
    }
    return closeKeeping(fd, e);
}

int replaceFile(const QString &from, const QString &to)
{
    if (const int e = injectedFault(FileStep::Rename, from, to); e != 0) {
        return e;
    }
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
               ? 0
               : errno;
}

int deleteFile(const QString &path)
{
    if (const int e = injectedFault(FileStep::Remove, path); e != 0) {
        return e;
    }
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) {
        return 0;
    }
    return errno;
}

int writeAll(int fd, const char *data, qint64 size, const QString &path)
{
    if (const int e = injectedFault(FileStep::Write, path); e != 0) {
        return e;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += n;
    }
    return 0;
}

int syncFile(int fd, const QString &path)
{
    if (const int e = injectedFault(FileStep::Sync, path); e != 0) {
        return e;
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

int seekToEnd(int fd, const QString &path, qint64 *end)
{
    if (const int e = injectedFault(FileStep::Seek, path); e != 0) {
        return e;
    }
    const off_t at = ::lseek(fd, 0, SEEK_END);
    if (at < 0) {
        return errno;
    }
    *end = static_cast<qint64>(at);
    return 0;
}

QString fileErrorText(int error, const QString &path)
{
    return systemErrorText(error) + QStringLiteral(": ") + path;
}

int injectedFault(FileStep step, const QString &path, const QString &target)
{
    return g_injector ? (*g_injector)(FileCall{step, path, target, nullptr}) : 0;
}

int injectedWriteFault(const QString &path, qint64 *landed)
{
    *landed = 0;
    return g_injector ? (*g_injector)(FileCall{FileStep::Write, path, QString(), landed}) : 0;
}

ScopedFaultInjector::ScopedFaultInjector(FaultInjector injector)
{
    g_injector = new FaultInjector(std::move(injector));
}

ScopedFaultInjector::~ScopedFaultInjector()
{
    delete g_injector;
    g_injector = nullptr;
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

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    return fileIdentityBytes(QFile::encodeName(path));
}

std::optional<FileIdentity> fileIdentityBytes(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        return std::nullopt;
    }
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

bool isRegularFileOrDirectory(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
           (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

QDate modificationDate(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        return {};
    }
    // QFileInfo counts milliseconds and takes a time of 0 for no time.
    if (qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000 == 0) {
        return {};
    }
    struct tm local {};
    if (::localtime_r(&st.st_mtim.tv_sec, &local) == nullptr) {
        return {};
    }
    return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool RawDirEntry::isDirectory() const
{
    if (type != DT_UNKNOWN) {
        return type == DT_DIR;
    }
    struct stat st {};
    return ::fstatat(directoryFd, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(st.st_mode);
}

bool RawDirEntry::isAscii() const
{
    return zov::isAscii(QByteArrayView(name.data(), qsizetype(name.size())));
}

std::optional<QString> RawDirEntry::decodedName() const
{
    if (isAscii()) {
        return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    const QByteArray bytes(name.data(), qsizetype(name.size()));
    QString decoded = QFile::decodeName(bytes);
    if (QFile::encodeName(decoded) != bytes) {
        return std::nullopt;
    }
    return decoded;
}

bool forEachDirEntry(const QString &dir, const std::function<void(const RawDirEntry &)> &visit)
{
    if (const int e = injectedFault(FileStep::ReadDirectory, dir); e != 0) {
        errno = e;
        return false;
    }
    DIR *d = ::opendir(QFile::encodeName(dir).constData());
    if (d == nullptr) {
        return false;
    }
    const int dfd = ::dirfd(d);
    for (;;) {
        // readdir gives no entry both at the end and on an error; only errno tells them
        // apart, so it is cleared before each call. A listing cut short is one that failed.
        int error = injectedFault(FileStep::ReadEntry, dir);
        errno = 0;
        const dirent *e = error == 0 ? ::readdir(d) : nullptr;
        if (e == nullptr) {
            error = error != 0 ? error : errno;
            ::closedir(d);
            errno = error;
            return error == 0;
        }
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) {
            continue;
        }
        // A move's temporary copy is no file of the user's.
        if (n[0] == '.' && std::strstr(n, kCopyMarker) != nullptr) {
            continue;
        }
        visit(RawDirEntry{std::string_view(n), dfd, e->d_type});
    }
}

bool listDirectoryBytes(const QByteArray &dir, QList<QByteArray> *files,
                        QList<QByteArray> *directories)
{
    files->clear();
    directories->clear();
    DIR *d = ::opendir(dir.constData());
    if (d == nullptr) {
        return false;
    }
    const int dfd = ::dirfd(d);
    for (;;) {
        errno = 0;
        const dirent *e = ::readdir(d);
        if (e == nullptr) {
            const int error = errno;
            ::closedir(d);
            errno = error;
            std::sort(files->begin(), files->end());
            std::sort(directories->begin(), directories->end());
            return error == 0;
        }
        const char *n = e->d_name;
        if (n[0] == '.' && ((n[1] == '\0' || (n[1] == '.' && n[2] == '\0')) ||
                            std::strstr(n, kCopyMarker) != nullptr)) {
            continue;
        }
        const RawDirEntry entry{std::string_view(n), dfd, e->d_type};
        (entry.isDirectory() ? directories : files)->append(QByteArray(n));
    }
}

bool listDirectory(const QString &dir, QList<DirEntry> *entries)
{
    entries->clear();
    return forEachDirEntry(dir, [entries](const RawDirEntry &e) {
        if (std::optional<QString> name = e.decodedName()) {
            entries->append({std::move(*name), e.isDirectory()});
        }
    });
}

QString joinPath(const QString &dir, const QString &name)
{
    // One allocation: a collection's listing joins every one of its names.
    const bool slash = dir.endsWith(QLatin1Char('/'));
    QString path;
    path.reserve(dir.size() + (slash ? 0 : 1) + name.size());
    path += dir;
    if (!slash) {
        path += QLatin1Char('/');
    }
    path += name;
    return path;
}

namespace {

// Opens `path` for reading. A path of ASCII characters, as most are, is encoded on the stack:
// a batch opens tens of thousands of them. The open does not wait: a pipe without a writer
// would block it for ever, and only a regular file is kept open (ReadOnlyFile). The flag stays
// set on the regular file: it does not change how a regular file is read, and clearing it
// would cost every read of a collection another call.
int openForReading(const QString &path)
{
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    constexpr qsizetype kOnStack = 512;
    const qsizetype n = path.size();
    if (n < kOnStack) {
        char bytes[kOnStack];
        const QChar *p = path.constData();
        qsizetype i = 0;
        while (i < n && p[i].unicode() != 0 && p[i].unicode() < 0x80) {
            bytes[i] = char(p[i].unicode());
            ++i;
        }
        if (i == n) {
            bytes[n] = '\0';
            return ::open(bytes, kFlags);
        }
    }
    return ::open(QFile::encodeName(path).constData(), kFlags);
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString &path)
{
    m_fd = openForReading(path);
    if (m_fd < 0) {
        return;
    }
    struct stat st {};
    const bool examined = ::fstat(m_fd, &st) == 0;
    if (!examined || !S_ISREG(st.st_mode)) {
        if (examined) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO; // a pipe, a device or a socket
        }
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
