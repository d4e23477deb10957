#include "platform/textlines.h"

#include "platform/fileops.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zov {

std::optional<QStringList> readTextLines(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = translatedSystemReason(file.errorString()) + QStringLiteral(": ") + path;
        }
        return std::nullopt;
    }
    const QByteArray all = file.readAll();
    QStringList lines;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) {
            end = all.size();
        }
        const qsizetype stop = end > start && all[end - 1] == '\r' ? end - 1 : end;
        lines.append(QString::fromUtf8(all.constData() + start, stop - start));
        start = end + 1;
    }
    return lines;
}

bool writeTextLines(const QString &path, const QStringList &lines, QString *error)
{
    if (const int e = injectedFault(FileStep::Write, path); e != 0) {
        if (error) {
            *error = fileErrorText(e, path);
        }
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath()); // a failure shows in the open below
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QByteArray bytes;
        for (const QString &line : lines) {
            bytes += line.toUtf8();
            bytes += '\n';
        }
        if (file.write(bytes) == bytes.size() && file.commit()) {
            return true;
        }
    }
    if (error) {
        *error = translatedSystemReason(file.errorString()) + QStringLiteral(": ") + path;
    }
    return false;
}

} // namespace zov
