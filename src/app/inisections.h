#pragma once

#include <QString>

namespace zov {

// The headers of the lists after ZOV.INI's positional lines, and the value of a "key=value"
// line, for every reader and writer of the file.
namespace inisection {
inline const QString kUserDirectories = QStringLiteral("[userdefined directories]");
inline const QString kPrograms = QStringLiteral("[external programs]");
inline const QString kStructure = QStringLiteral("[directory structure]");
inline const QString kExclusions = QStringLiteral("[exclude album-names]");
inline const QString kEnd = QStringLiteral("[END]");
} // namespace inisection

// Everything after the first "="; a line without one is its own value.
inline QString iniValueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.mid(eq + 1);
}

} // namespace zov
