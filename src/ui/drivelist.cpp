#include "ui/drivelist.h"

#include "platform/drives.h"

#include <QComboBox>

namespace zov {

void fillDriveList(QComboBox *drives)
{
    for (const Drive &drive : mountedDrives()) {
        drives->addItem(drive.rootPath + QStringLiteral("  ") + drive.name, drive.rootPath);
    }
}

} // namespace zov
