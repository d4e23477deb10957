#include "platform/drives.h"

#include <QByteArray>
#include <QFile>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace zov {
namespace {

bool isPseudoFileSystem(const QByteArray &type)
{
    static const QList<QByteArray> pseudo = {
        "proc",    "sysfs",   "devtmpfs",    "devpts",     "cgroup", "cgroup2",   "securityfs",
        "debugfs", "tracefs", "pstore",      "bpf",        "mqueue", "hugetlbfs", "configfs",
        "fusectl", "autofs",  "binfmt_misc", "rpc_pipefs", "nsfs",   "efivarfs",  "ramfs"};
    return pseudo.contains(type);
}

} // namespace

QList<Drive> mountedDrives()
{
    QList<Drive> drives;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !isPseudoFileSystem(volume.fileSystemType())) {
            drives.append({volume.rootPath(), volume.displayName()});
        }
    }
    return drives;
}

QString driveOf(const QString &path)
{
    const QStorageInfo volume(path);
    return volume.isValid() ? volume.rootPath() : QString();
}

qint64 freeBytesOf(const QString &path)
{
    // Asked of the file system itself: QStorageInfo looks the path up in the list of mounts
    // first, which has no entry for it inside a chroot.
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(path).constData(), &volume) != 0) {
        return -1;
    }
    return static_cast<qint64>(volume.f_bavail) * static_cast<qint64>(volume.f_frsize);
}

bool onSameFileSystem(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

} // namespace zov
