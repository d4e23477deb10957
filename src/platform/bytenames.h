#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace zov {

// A name (or path) as the file system gives its bytes, for the user and for the work files:
// what is valid UTF-8 stays as it is, every other byte is written "\xNN" (two upper-case hex
// digits). A backslash and the control characters below 0x20 are written so too: the result
// holds no tab and no line break, and unescapedName reads back exactly the bytes escaped.
QString escapedName(QByteArrayView bytes);
// The bytes of an escaped name; nullopt when a backslash starts no "\xNN".
std::optional<QByteArray> unescapedName(QStringView text);

} // namespace zov
