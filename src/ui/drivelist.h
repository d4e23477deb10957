#pragma once

class QComboBox;

namespace zov {

// Fills a drive list: the mounted, ready file systems that can hold a user's files (no
// pseudo file systems), each shown by its root path and name, the root path as item data.
void fillDriveList(QComboBox *drives);

} // namespace zov
