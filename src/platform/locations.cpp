#include "platform/locations.h"

#include <QDir>
#include <QStandardPaths>

namespace zov {
namespace {

QString fromEnvOr(const char *variable, QStandardPaths::StandardLocation fallback)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty()) {
        return QDir::cleanPath(QDir(value).absolutePath());
    }
    return QStandardPaths::writableLocation(fallback) + QStringLiteral("/zov");
}

} // namespace

Locations Locations::fromEnvironment()
{
    return {fromEnvOr("ZOV_CONFIG_DIR", QStandardPaths::GenericConfigLocation),
            fromEnvOr("ZOV_WORK_DIR", QStandardPaths::GenericDataLocation)};
}

} // namespace zov
