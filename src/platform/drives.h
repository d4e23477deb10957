#pragma once

#include <QList>
#include <QString>

namespace zov {

// A "drive": a mounted file system, by its mount point.
struct Drive {
    QString rootPath; // the mount point, "/" for the root file system
    QString name;     // what the system calls it (a label, or the device)
};

// The mounted, ready file systems that hold files, in the system's order; pseudo file
// systems (proc, sysfs, cgroups and the like) are left out.
QList<Drive> mountedDrives();

// The mount point of the file system that holds `path` ("" when it cannot be told).
QString driveOf(const QString &path);

// The bytes the user may still write on the file system that holds `path`, -1 when it
// cannot be told.
qint64 freeBytesOf(const QString &path);

// Both paths exist and are on one file system (one device): a move between them is a rename.
bool onSameFileSystem(const QString &a, const QString &b);

} // namespace zov
