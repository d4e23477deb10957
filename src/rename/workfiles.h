#pragma once

#include <QString>
#include <QStringList>

namespace zov {

// The work files of the batch operations in WorkDir: UTF-8 text, one entry (a full path) a
// line, written with LF and read with LF or CR LF.
namespace workfile {
inline constexpr char kDirectories[] = "dl.zov";
inline constexpr char kFiles[] = "fl.zov";
inline constexpr char kTemporaryNames[] = "fl_.zov";
inline constexpr char kApprovedInPreview[] = "fl_pre.zov";
inline constexpr char kUndoOld[] = "undo1.zov";
inline constexpr char kUndoNew[] = "undo2.zov";
} // namespace workfile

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
