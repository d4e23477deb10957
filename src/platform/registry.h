#pragma once

#include <QString>

namespace zov {

// The registry values of ZOV ("ZOV Directory", "Language"), kept in registry.ini in the
// config directory under the group SOFTWARE/ZOV.
class Registry {
public:
    explicit Registry(const QString &configDir);
    QString value(const QString &name) const; // empty when not set
    [[nodiscard]] bool setValue(const QString &name, const QString &value);

private:
    QString m_file;
};

} // namespace zov
