#include "platform/registry.h"

#include <QSettings>

namespace zov {
namespace {
const QString kGroup = QStringLiteral("SOFTWARE/ZOV/");
}

Registry::Registry(const QString &configDir) : m_file(configDir + QStringLiteral("/registry.ini"))
{
}

QString Registry::value(const QString &name) const
{
    const QSettings settings(m_file, QSettings::IniFormat);
    return settings.value(kGroup + name).toString();
}

bool Registry::setValue(const QString &name, const QString &value)
{
    QSettings settings(m_file, QSettings::IniFormat);
    settings.setValue(kGroup + name, value);
    settings.sync(); // written through a temporary file and renamed into place
    return settings.status() == QSettings::NoError;
}

} // namespace zov
