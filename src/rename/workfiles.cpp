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

bool WorkFiles::remove(const char *name, QString *error) const
{
    const int e = deleteFile(path(name));
    if (e != 0 && error) {
        *error = fileErrorText(e, path(name));
    }
    return e == 0;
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
    setAttributesNormal(p); // one that stays read-only can still be read
    return readTextLines(p, error).value_or(QStringList());
}

bool WorkFiles::rename(const char *from, const char *to, QString *error) const
{
    const int e = replaceFile(path(from), path(to));
    if (e != 0 && error) {
        *error = fileErrorText(e, path(from));
    }
    return e == 0;
}

} // namespace zov
