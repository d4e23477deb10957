#pragma once

#include "platform/workfilenames.h"

#include <QString>
#include <QStringList>

namespace zov {

// The work files of one WorkDir, by name.
class WorkFiles {
public:
    explicit WorkFiles(QString workDir);

    const QString &directory() const { return m_dir; }
    QString path(const char *name) const;
    bool exists(const char *name) const;

    // Whole-file operations. On failure `error` (when given) holds the platform's message.
    // A file that is not there counts as removed.
    [[nodiscard]] bool remove(const char *name, QString *error = nullptr) const;
    [[nodiscard]] bool write(const char *name, const QStringList &lines,
                             QString *error = nullptr) const;
    // Sets the file's attributes to normal first; a missing file gives an empty list and
    // `*exists` false.
    [[nodiscard]] QStringList read(const char *name, bool *exists = nullptr,
                                   QString *error = nullptr) const;
    // Replaces `to` in one step.
    [[nodiscard]] bool rename(const char *from, const char *to, QString *error = nullptr) const;

private:
    QString m_dir;
};

} // namespace zov
