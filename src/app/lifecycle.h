#pragma once

#include "platform/locations.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace zov {

// The one instance of ZOV on this desktop: a lock file in the user's runtime directory, held
// for the life of the process. A stale lock of a dead process is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &lockDirectory);
    ~SingleInstance();
    bool acquired() const { return m_acquired; }
    static QString alreadyRunningMessage();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};

// The directory of the user's runtime files ($XDG_RUNTIME_DIR, else the temporary directory).
QString runtimeDirectory();

// The write test of the start: "~temp.zov" with one empty line in WorkDir.
[[nodiscard]] bool workDirWritable(const QString &workDir);
QString notWritableMessage();

// The path given on the command line as the shell entry passes it ("-open PATH"), absolute
// and clean, or empty. It names a directory to show, or a file to show and select.
QString pathFromArguments(const QStringList &arguments);

// The files a start leaves behind of an earlier run, and those a shutdown deletes. Each
// returns the paths that could not be removed.
[[nodiscard]] QStringList removeStartLeftovers(const QString &workDir);
[[nodiscard]] QStringList removeShutdownFiles(const QString &workDir);

} // namespace zov
