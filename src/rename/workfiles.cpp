#include "rename/workfiles.h"

#include "platform/fileops.h"
#include "platform/textlines.h"

#include <QDir>
#include <QFile>

namespace zov {

WorkFiles::WorkFiles(QString workDir) : m_dir(std::move(workDir)) {}

QString WorkFiles::path(const char *name) const
{
    return workFilePath(m_dir, name);
}

bool WorkFiles::exists(const char *name) const
{
    return QFile::exists(path(name));
}

void WorkFiles::remove(const char *name) const
{
    QFile::remove(path(name));
}

bool WorkFiles::write(const char *name, const QStringList &lines, QString *error) const
{
    return writeTextLines(path(name), lines, error);
}

QStringList WorkFiles::read(const char *name, bool *exists, QString *error) const
{
    const QString p = path(name);
    const bool there = QFile::exists(p);
    if (exists) {
        *exists = there;
    }
    if (!there) {
        return {};
    }
    setAttributesNormal(p);
    return readTextLines(p, error).value_or(QStringList());
}

bool WorkFiles::rename(const char *from, const char *to, QString *error) const
{
    QFile::remove(path(to));
    if (QFile::rename(path(from), path(to))) {
        return true;
    }
    if (error) {
        *error = QStringLiteral("cannot rename %1 to %2").arg(path(from), path(to));
    }
    return false;
}

} // namespace zov
