#pragma once

#include <QString>

namespace zov {

// Why a call of the operating system failed, in the interface language: the common reasons
// (a name that exists, a missing file, no permission, a full or read-only disk...) come from
// the program's own texts, so that the German window says them in German whatever the
// system's locale; any other reason is the system's own text.
QString systemErrorText(int error);

// The same for a reason Qt gives (QFileDevice::errorString() says strerror's English text, or
// Qt's own German one): a common one in the interface language, any other as it is.
QString translatedSystemReason(const QString &reason);

} // namespace zov
