#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// File names as the bytes the file system holds, for names that are not valid UTF-8 (old
// collections copied from Windows disks hold names in code page 1252): no QString path reaches
// such a file, but every listing names what it leaves out, and the conversion journals them.
namespace zov {

// The bytes as text: every valid UTF-8 sequence as its character; every byte that is not part
// of one, and also "\", the control characters (below 0x20) and DEL, as "\xNN" (two upper-case
// hexadecimal digits). So "caf\xE9.mp3" for the code page 1252 name of "café.mp3". The text
// is one line without tabs, and unescapedName gives the bytes back from it.
QString escapedName(QByteArrayView bytes);

// The bytes of a text that escapedName made; nullopt when a "\" starts no "\xNN".
std::optional<QByteArray> unescapedName(QStringView text);

// The bytes of the path of `name` in `dir`, for a name that no QString holds.
QByteArray rawPath(const QString &dir, QByteArrayView name);
// The same for each of `names` (as a listing gives those it left out).
QList<QByteArray> rawPaths(const QString &dir, const QList<QByteArray> &names);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(QByteArrayView bytes);

} // namespace zov
