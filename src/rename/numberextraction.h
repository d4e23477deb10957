#pragma once

#include <QString>

namespace zov {

// The track number held in an old file name (with its extension): "Song [05].mp3" gives "05",
// "! 12 - Song.mp3" gives "12". At least two digits; empty when there is none.
QString extractNumber(const QString &oldFileName);

} // namespace zov
