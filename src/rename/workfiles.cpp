#include "rename/workfiles.h"

#include "platform/fileops.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zov {

WorkFiles::WorkFiles(QString workDir) : m_dir(std::move(workDir)) {}

QString WorkFiles::path(const char *name) const
{
    return m_dir + QLatin1Char('/') + QLatin1String(name);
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
    QDir().mkpath(m_dir);
    QSaveFile file(path(name));
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray bytes;
        for (const QString &line : lines) {
            bytes += line.toUtf8();
            bytes += '\n';
        }
        file.write(bytes);
        if (file.commit()) {
            return true;
        }
    }
    if (error) {
        *error = file.errorString() + QStringLiteral(": ") + path(name);
    }
    return false;
}

QStringList WorkFiles::read(const char *name, bool *exists, QString *error) const
{
    const QString p = path(name);
    QFile file(p);
    if (exists) {
        *exists = file.exists();
    }
    if (!file.exists()) {
        return {};
    }
    setAttributesNormal(p);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = file.errorString() + QStringLiteral(": ") + p;
        }
        return {};
    }
    QStringList lines;
    const QByteArray all = file.readAll();
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) {
            end = all.size();
        }
        qsizetype stop = end;
        if (stop > start && all[stop - 1] == '\r') {
            --stop;
        }
        lines.append(QString::fromUtf8(all.constData() + start, stop - start));
        start = end + 1;
    }
    return lines;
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
