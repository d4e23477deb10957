#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zov {

enum class RenameStatus {
    Ok,
    NameExists,   // the target name is taken; nothing was changed
    AccessDenied, // permission, or the file is busy (in use by another program)
    Failed,       // any other error; nothing was changed
};

struct RenameOutcome {
    RenameStatus status = RenameStatus::Ok;
    int error = 0; // errno of the failing call
    bool ok() const { return status == RenameStatus::Ok; }
    QString message() const;
};

// Renames or moves a file without ever replacing an existing one. A move to another file
// system copies, syncs, then removes the source.
RenameOutcome renameNoReplace(const QString &from, const QString &to);

// "Attributes to normal": gives the owner write permission where it is missing.
bool setAttributesNormal(const QString &path);

// Both at once, for walks over many files: the size (-1 when the file cannot be examined)
// after setting the attributes to normal.
qint64 setAttributesNormalAndGetSize(const QString &path);

bool truncateFile(const QString &path, qint64 size);

// The size in bytes, or -1 when the file does not exist or cannot be examined.
qint64 fileSize(const QString &path);

struct DirEntry {
    QString name;
    bool isDirectory = false; // a link to a directory is not one: walks never follow links
};

// The entries of a directory, "." and ".." left out, in the order the file system gives them.
// Names that are not valid in the platform's file name encoding are left out (no path could
// reach them). Returns false when the directory cannot be read.
bool listDirectory(const QString &dir, QList<DirEntry> *entries);

// Matches "*.mp3" ignoring letter case.
bool hasMp3Extension(const QString &name);

// The path of `name` in `dir`, with one "/" between them (also when `dir` is "/").
QString joinPath(const QString &dir, const QString &name);

// The names (not paths) of the MP3 files of a directory, or of its subdirectories, sorted as
// strings. Returns false when the directory cannot be read; `names` is then empty.
enum class EntryKind { Mp3Files, Subdirectories };
bool listSortedEntries(const QString &dir, EntryKind kind, QStringList *names);

// A file opened for reading, for random-access reads near its end.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const { return m_size; } // -1 when not open
    // Gives the owner write permission where it is missing (see setAttributesNormal).
    void makeOwnerWritable();
    // Reads up to `length` bytes at `offset`; returns the number read, -1 on error.
    qint64 readAt(qint64 offset, char *buffer, qint64 length) const;

private:
    int m_fd = -1;
    qint64 m_size = -1;
    unsigned m_mode = 0;
};

} // namespace zov
