#pragma once

#include <QString>

namespace zov {

// The multi-CD subdirectory a comment names, as "CD 1", "CD 2", "CD12" or "CD 12"; empty when
// it names none, or when multi-CD directories are off. The comment must end in "CD" and a
// number ("Greatest Hits CD1", "cd  2"); "Disc 2" or "2000" name none. An empty comment is
// taken as " ".
QString multiCdName(const QString &comment, bool multiCdOn);

// The comment with such a tail written as its directory name ("Hits cd1" gives "Hits CD 1");
// other comments as they are, the empty one as " ".
QString normalizedMultiCdComment(const QString &comment);

} // namespace zov
