#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zov {

// The text files ZOV keeps (ZOV.INI, the .zov work files): UTF-8, one entry a line, written
// with LF and read with LF or CR LF. A line end after the last line makes no empty line.

// The lines of the file, or nullopt when it cannot be read (`error` then says why).
[[nodiscard]] std::optional<QStringList> readTextLines(const QString &path,
                                                       QString *error = nullptr);

// Writes the file whole, through a temporary file renamed into place, so that a crash never
// leaves half of it; creates its directory when missing.
[[nodiscard]] bool writeTextLines(const QString &path, const QStringList &lines,
                                  QString *error = nullptr);

} // namespace zov
