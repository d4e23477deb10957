#include "platform/systemerror.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace zov {
namespace {

struct Reason {
    int error;
    const char *text; // as the C library says it in English
};

// The reasons a file operation of ZOV meets in practice.
constexpr Reason kReasons[] = {
    {EEXIST, QT_TRANSLATE_NOOP("SystemError", "File exists")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemError", "No such file or directory")},
    {EACCES, QT_TRANSLATE_NOOP("SystemError", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("SystemError", "Operation not permitted")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemError", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemError", "Disk quota exceeded")},
    {EROFS, QT_TRANSLATE_NOOP("SystemError", "Read-only file system")},
    {EXDEV, QT_TRANSLATE_NOOP("SystemError", "Invalid cross-device link")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemError", "Directory not empty")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemError", "Is a directory")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemError", "Not a directory")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemError", "File name too long")},
    {EIO, QT_TRANSLATE_NOOP("SystemError", "Input/output error")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemError", "Device or resource busy")},
    {ETXTBSY, QT_TRANSLATE_NOOP("SystemError", "Text file busy")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemError", "Too many levels of symbolic links")},
};

QString translated(const char *text)
{
    return QCoreApplication::translate("SystemError", text);
}

} // namespace

QString systemErrorText(int error)
{
    for (const Reason &r : kReasons) {
        if (r.error == error) {
            return translated(r.text);
        }
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

QString translatedSystemReason(const QString &reason)
{
    for (const Reason &r : kReasons) {
        // Qt has German texts of its own for a few of them ("QIODevice").
        if (reason == QLatin1String(r.text) ||
            reason == QCoreApplication::translate("QIODevice", r.text)) {
            return translated(r.text);
        }
    }
    return reason;
}

} // namespace zov
