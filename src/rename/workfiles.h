#pragma once

#include "platform/workfilenames.h"

#include <QString>
#include <QStringList>

namespace zov {


class WorkFiles {
public:
    explicit WorkFiles(QString workDir);

    const QString &directory() const { return m_dir; }
    QString path(const char *name) const;
    bool exists(const char *name) const;
    void remove(const char *name) const;

    // Whole-file operations. On failure `error` (when given) holds the platform's message.
    bool write(const char *name, const QStringList &lines, QString *error = nullptr) const;
    // Sets the file's attributes to normal first; a missing file gives an empty list and
    // `*exists` false.
    QStringList read(const char *name, bool *exists = nullptr, QString *error = nullptr) const;
    bool rename(const char *from, const char *to, QString *error = nullptr) const;

private:
    QString m_dir;
};

} // namespace zov
