#include "ui/drivelist.h"

#include "platform/drives.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>

namespace zov {

void fillDriveList(QComboBox *drives)
{
    for (const Drive &drive : mountedDrives()) {
        drives->addItem(drive.rootPath + QStringLiteral("  ") + drive.name, drive.rootPath);
    }
}

void showDirectoryTree(QTreeView *tree, QFileSystemModel *model)
{
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(QStringLiteral("/"));
    tree->setModel(model);
    for (int column = 1; column < model->columnCount(); ++column) {
        tree->hideColumn(column);
    }
    tree->setHeaderHidden(true);
}

} // namespace zov
