#pragma once

#include "platform/language.h"

#include <QString>

namespace zov {

// The entry "Rename contents of directory with ZOV" of the file managers' context menu for
// directories: a desktop entry for the MIME type inode/directory in the user's applications
// directory that starts the program with "-open" and the directory. There is one file per
// language; at most one of the two exists.
class ShellEntry {
public:
    explicit ShellEntry(const QString &applicationsDir);

    // $XDG_DATA_HOME/applications, or ~/.local/share/applications when XDG_DATA_HOME is unset
    // or not an absolute path.
    static QString defaultDirectory();
    // "zov-open-directory-en.desktop" or "zov-open-directory-de.desktop".
    static QString fileName(Language language);
    // The value of the Exec key that starts `programPath` on one directory.
    static QString execValue(const QString &programPath);

    QString path(Language language) const;
    bool enabled() const; // the file of either language exists
    // Removes the other language's file and writes this language's one (atomically).
    [[nodiscard]] bool write(Language language, const QString &programPath);
    [[nodiscard]] bool removeAll(); // true when neither file exists afterwards

private:
    QString m_dir;
};

} // namespace zov
