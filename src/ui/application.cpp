#include "ui/application.h"

#include <QGuiApplication>

namespace zov {

void setUpApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("zov"));
    QGuiApplication::setApplicationVersion(QStringLiteral(ZOV_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("zov"));
}

QString programName()
{
    return QStringLiteral("ZOV");
}

} // namespace zov
