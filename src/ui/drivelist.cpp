#include "ui/drivelist.h"

#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <QStorageInfo>

namespace zov {
namespace {

// File systems that hold no files of a user's.
bool isPseudoFileSystem(const QByteArray &type)
{
    static const QList<QByteArray> pseudo = {
        "proc",    "sysfs",   "devtmpfs",    "devpts",     "cgroup", "cgroup2",   "securityfs",
        "debugfs", "tracefs", "pstore",      "bpf",        "mqueue", "hugetlbfs", "configfs",
        "fusectl", "autofs",  "binfmt_misc", "rpc_pipefs", "nsfs",   "efivarfs",  "ramfs"};
    return pseudo.contains(type);
}

} // namespace

void fillDriveList(QComboBox *drives)
{
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady() && !isPseudoFileSystem(volume.fileSystemType())) {
            drives->addItem(volume.rootPath() + QStringLiteral("  ") + volume.displayName(),
                            volume.rootPath());
        }
    }
}

} // namespace zov
