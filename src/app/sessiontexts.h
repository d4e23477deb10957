#pragma once

#include <QCoreApplication>
#include <QString>

// The session's messages, in one translation context.
namespace zov::sessiontexts {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Session)
};

inline QString couldNotMessage(const QString &what, const QString &detail)
{
    return detail.isEmpty() ? what : what + QStringLiteral("\n\n") + detail;
}

} // namespace zov::sessiontexts
