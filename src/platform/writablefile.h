#pragma once

#include "platform/fileops.h" // FileIdentity

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zov {

// The identity of the regular file at `path`, the path not followed when it is a link. Returns
// 0, the errno, or for what is not a regular file: ELOOP for a symbolic link, EISDIR for a
// directory, ENXIO for anything else (a pipe, a device, a socket).
[[nodiscard]] int regularFileIdentity(const QString &path, FileIdentity *identity);

// A file opened for reading and writing, for replacing its end in place: the bytes before the
// place are never touched. Only a regular file is opened, and a link is not followed: the open
// gives ELOOP for a symbolic link, EISDIR for a directory and ENXIO for anything else, and it
// never waits (a pipe without a reader or writer does not hold it up). Every call returns 0 or
// the errno of the failing step; the fault seam (fileops.h) is asked before each step (Open,
// Write, Truncate, Sync).
class WritableFile {
public:
    enum class Mode {
        Existing, // the file must exist
        Create,   // created when missing, emptied when there
    };
    explicit WritableFile(const QString &path, Mode mode = Mode::Existing);
    ~WritableFile(); // closes without a check: call close() to learn its result
    WritableFile(const WritableFile &) = delete;
    WritableFile &operator=(const WritableFile &) = delete;

    int openError() const { return m_error; }
    // At the open, and as changed through this object: a write that fails part way counts the
    // bytes that reached the file.
    qint64 size() const { return m_size; }
    FileIdentity identity() const { return m_identity; }

    // The `length` bytes at `offset`; EIO when the file holds fewer.
    [[nodiscard]] int readAt(qint64 offset, qint64 length, QByteArray *bytes) const;
    [[nodiscard]] int writeAt(qint64 offset, const QByteArray &bytes);
    [[nodiscard]] int truncate(qint64 size);
    // Writes `tail` at `offset` and cuts the file right after it: the new end of the file.
    [[nodiscard]] int replaceEnd(qint64 offset, const QByteArray &tail);
    // Brings back the end `old` from `offset` on after a change that failed part way: the file
    // is cut to its old size first when it is longer (so that putting the old bytes back never
    // needs more room than the file had), the old bytes are written, and the end is read back.
    // 0 only when the file holds exactly `old` from `offset` to its end; EIO when it does not.
    [[nodiscard]] int putBackEnd(qint64 offset, const QByteArray &old);
    [[nodiscard]] int sync();
    // fdatasync: the file's bytes and size on the disk, not its times. The fault seam is asked
    // for a Sync of its path.
    [[nodiscard]] int syncData();
    // Starts writing the file's changed bytes to the disk without waiting for them: a sync of
    // its file system later (FileSystemSyncs) has less left to wait for. Errors show there.
    void startWriteback();
    [[nodiscard]] int close();

private:
    // The size as the file system has it now.
    [[nodiscard]] int examine(qint64 *size) const;

    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    qint64 m_size = -1;
    FileIdentity m_identity;
};

// Makes the directory entries of `path`'s directory durable (fsync of the directory): a file
// made, renamed or removed there stays so after a power loss. The fault seam is asked for a
// Sync of the directory's path. Returns 0 or the errno.
[[nodiscard]] int syncDirectoryOf(const QString &path);

// The file systems that a batch's files lie on, each synced once when the batch is done
// (syncfs): one sync per file system instead of one per file. A file system is watched through
// one of its files, opened before the batch writes, so that the sync reports every write error
// of the batch on it.
class FileSystemSyncs {
public:
    FileSystemSyncs() = default;
    ~FileSystemSyncs();
    FileSystemSyncs(const FileSystemSyncs &) = delete;
    FileSystemSyncs &operator=(const FileSystemSyncs &) = delete;

    // Watches the file system of device `device` through `path`, unless one of its files is
    // watched already. False when the file cannot be opened (another file may do then).
    bool watch(quint64 device, const QString &path);
    bool watches(quint64 device) const { return m_watched.contains(device); }
    // Syncs the file system of `device` (watched, else not synced: EBADF). 0 or the errno; the
    // fault seam is asked for a Sync of the path it is watched through.
    [[nodiscard]] int sync(quint64 device);

private:
    struct Watched {
        int fd = -1;
        QString path;
    };
    QHash<quint64, Watched> m_watched;
};

} // namespace zov
