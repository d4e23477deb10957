#pragma once

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace zov {

// Fills a drive list: the mounted, ready file systems that can hold a user's files (no
// pseudo file systems), each shown by its root path and name, the root path as item data.
void fillDriveList(QComboBox *drives);

// Puts `model` into `tree` as a tree of every directory from "/": directories only, by name
// alone, without a header.
void showDirectoryTree(QTreeView *tree, QFileSystemModel *model);

} // namespace zov
