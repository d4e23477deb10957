#pragma once

// The sorted listings and the MP3 name rule, which most callers of the file operations use.
#include "platform/sortedlisting.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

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

struct FileIdentity;

// Called by a move to another file system once the copy holds its final name and before the
// source goes, with the copy's identity: a journaled batch records it there, so that Undo
// knows the copy for the file it moved. An errno it returns takes the copy back and fails the
// move with it.
using CopyNamed = std::function<int(const FileIdentity &copy)>;

// Renames or moves a file without ever replacing an existing one. A move to another file
// system copies to a hidden temporary name beside `to` (see isTemporaryCopyName), syncs the
// copy, gives it the name `to` without replacing anything, syncs that directory, calls
// `copyNamed`, and only then removes the source. While a move record is set (see
// setMoveRecord) the steps are recorded there, so that a move cut short by a kill is settled
// by settleInterruptedMove: never a second copy, nor part of one.
[[nodiscard]] RenameOutcome renameNoReplace(const QString &from, const QString &to,
                                            const CopyNamed &copyNamed = {});

// The same on paths given as their bytes, for names that are not valid in the platform's file
// name encoding: a rename within a directory, never replacing an existing file. The fault seam
// is asked for a Rename of the paths as QFile decodes them.
[[nodiscard]] RenameOutcome renameBytesNoReplace(const QByteArray &from, const QByteArray &to);
// Whether anything (a link included) is at the path given as its bytes.
bool pathBytesExist(const QByteArray &path);

// The file that records a move to another file system while it runs (empty: none). A batch
// that holds its work directory's lock sets it (see BatchLock); one batch at a time.
void setMoveRecord(const QString &path);
// Settles the move that `record` names, when one was cut short: a temporary copy goes, and a
// finished copy whose source is still there (with the same bytes) goes as well, so the file is
// at its old path only. The record goes then. Returns 0, or the errno of a removal that failed
// (the record stays for the next time).
[[nodiscard]] int settleInterruptedMove(const QString &record);
// The names of the temporary copies of such moves (".song.mp3.zov-copy<pid>-<n>"): hidden,
// no MP3 file's name, and left out of every listing.
bool isTemporaryCopyName(QStringView name);

// Syncs a directory (its entries): after renames in it, so that they survive a power loss.
// Returns 0 or the errno.
[[nodiscard]] int syncDirectory(const QString &dir);
// The same for a directory given as its bytes; the fault seam is asked for a Sync of the path
// as QFile decodes it.
[[nodiscard]] int syncDirectoryBytes(const QByteArray &dir);
// Syncs the directories of a batch's chunk of moves, several at once (a file system commits
// the syncs that wait together in one go). Returns 0 or the first errno.
[[nodiscard]] int syncDirectories(const QSet<QString> &dirs);

// Copies `from` to `to` through a temporary file in `to`'s directory that is renamed to `to`
// only once it is complete and synced: a copy that fails or breaks off never leaves part of a
// file under `to`, nor destroys the file that was there. With Replace an existing `to` is
// replaced; with NoReplace one that exists is left alone (NameExists). The copy keeps the
// mode and times of `from`; the temporary file is removed again after a failure.
enum class CopyMode { NoReplace, Replace };
[[nodiscard]] RenameOutcome copyFile(const QString &from, const QString &to, CopyMode mode);

// Renames a work file over `to`, replacing it in one step. Returns 0 or the errno.
[[nodiscard]] int replaceFile(const QString &from, const QString &to);

// Deletes a file; one that is not there counts as deleted. Returns 0 or the errno.
[[nodiscard]] int deleteFile(const QString &path);

// Writes all `size` bytes at `data` to `fd`, going on after short writes. `path` names the
// file for messages and the fault seam. Returns 0 or the errno of the failing write.
[[nodiscard]] int writeAll(int fd, const char *data, qint64 size, const QString &path);
// fsync, and the end of the file (lseek): 0 or the errno.
[[nodiscard]] int syncFile(int fd, const QString &path);
[[nodiscard]] int seekToEnd(int fd, const QString &path, qint64 *end);

// Why `error` happened (in the interface language, systemerror.h), then the path: "No space
// left on device: /x/undo1.zov".
QString fileErrorText(int error, const QString &path);

// "Attributes to normal": gives the owner write permission where it is missing.
bool setAttributesNormal(const QString &path);

// Both at once, for walks over many files: the size (-1 when the file cannot be examined)
// after setting the attributes to normal.
qint64 setAttributesNormalAndGetSize(const QString &path);

[[nodiscard]] bool truncateFile(const QString &path, qint64 size);

// The size in bytes, or -1 when the file does not exist or cannot be examined.
qint64 fileSize(const QString &path);

// Which file a path names: its device and inode, as lstat gives them (a link is the link
// itself). A rename keeps them; a copy to another file system gets new ones.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
// nullopt when nothing is there (or it cannot be examined).
std::optional<FileIdentity> fileIdentity(const QString &path);
// The same for a path given as its bytes (a name that is not valid in the platform's file name
// encoding).
std::optional<FileIdentity> fileIdentityBytes(const QByteArray &path);
// The path names a regular file or a directory itself, no link and nothing else.
bool isRegularFileOrDirectory(const QString &path);

// The date, in local time, of the file's last modification (the date QFileInfo::lastModified
// gives), or an invalid date when the file does not exist or cannot be examined, or is dated
// within the first millisecond of 1970 (UTC), which QFileInfo takes for no date. Unlike
// QFileInfo it does not look for a change of the system's time zone on every call, so it is
// fit for every file of a long list.
QDate modificationDate(const QString &path);

struct DirEntry {
    QString name;
    bool isDirectory = false; // a link to a directory is not one: walks never follow links
};

// The entries of a directory, "." and ".." left out, in the order the file system gives them.
// Names that are not valid in the platform's file name encoding are left out (no path could
// reach them). Returns false when the directory cannot be read (errno tells why).
[[nodiscard]] bool listDirectory(const QString &dir, QList<DirEntry> *entries);

// The names of a directory's entries as their bytes, whatever they are, for a directory whose
// own path may not be valid in the file name encoding: its subdirectories (no links) in
// `directories`, everything else in `files`, each sorted by its bytes; "." and "..", and
// moves' temporary copies, left out. Returns false when the directory cannot be read.
[[nodiscard]] bool listDirectoryBytes(const QByteArray &dir, QList<QByteArray> *files,
                                      QList<QByteArray> *directories);

// One entry of a directory as the file system gives it, for the listings that work on the
// raw names.
struct RawDirEntry {
    std::string_view name;    // the bytes of the name, no "/" and no NUL in them
    bool isDirectory() const; // asks the file system only where the listing did not tell
    bool isAscii() const;
    // The name as a QString; nullopt when the bytes are not valid in the platform's file name
    // encoding (no QString path could reach the entry).
    std::optional<QString> decodedName() const;

    int directoryFd;
    unsigned char type; // d_type
};
// Calls `visit` for every entry of `dir` but "." and "..", in the order the file system gives
// them. Returns false when the directory cannot be read, also when an error cuts the listing
// short after some entries were visited (errno tells why).
[[nodiscard]] bool forEachDirEntry(const QString &dir,
                                   const std::function<void(const RawDirEntry &)> &visit);

// The path of `name` in `dir`, with one "/" between them (also when `dir` is "/").
QString joinPath(const QString &dir, const QString &name);
// The parts of a path: its directory with the trailing "/", and the name after it.
inline QString directoryOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}
inline QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
// A directory with exactly one trailing "/".
inline QString withSlash(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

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

// The fault seam: the failures that tests cannot provoke as root (a permission error, a full
// disk, a copy that breaks off half way) are injected into the calls above. The injector is
// asked before each step runs and returns the errno the step fails with, or 0 to let it run.
// EXDEV for a Rename sends it down the copy path of a move to another file system.
enum class FileStep {
    Rename,        // renameNoReplace, replaceFile: `path` is the source, `target` the target
    Write,         // one writeAll (a chunk of a copy, a journal line), one writeTextLines
    Sync,          // syncFile, and the sync at the end of a copy
    Seek,          // seekToEnd
    Remove,        // deleteFile, and the removal of a moved file's source
    ReadDirectory, // listDirectory: the directory opened (`path`)
    ReadEntry,     // each entry of a listing read: fails like readdir, cutting the listing short
    Open,          // WritableFile: a file opened for writing
    Truncate,      // WritableFile::truncate
};
struct FileCall {
    FileStep step;
    const QString &path;
    const QString &target;
    // For a Write that can land part of its bytes (WritableFile::writeAt): the injector may
    // put here how many bytes reach the file before the step fails with its errno, as a write
    // to a full disk does. Left alone, none do.
    qint64 *landed = nullptr;
};
using FaultInjector = std::function<int(const FileCall &)>;

// The errno the injector has for this step, 0 when none is installed.
int injectedFault(FileStep step, const QString &path, const QString &target = {});
// The same for a Write of which part may land first: `*landed` gets how many bytes (0 unless
// the injector says otherwise).
int injectedWriteFault(const QString &path, qint64 *landed);

// Installs an injector for the whole process while it lives (tests only; install it while no
// operation runs, and only one at a time).
class ScopedFaultInjector {
public:
    explicit ScopedFaultInjector(FaultInjector injector);
    ~ScopedFaultInjector();
    ScopedFaultInjector(const ScopedFaultInjector &) = delete;
    ScopedFaultInjector &operator=(const ScopedFaultInjector &) = delete;
};

} // namespace zov
