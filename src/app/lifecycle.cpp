#include "app/lifecycle.h"

#include "platform/fileops.h"
#include "platform/workfilenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(Lifecycle)
};

QStringList removeAll(const QString &workDir, std::initializer_list<const char *> names)
{
    QStringList failed;
    for (const char *name : names) {
        const QString path = workFilePath(workDir, name);
        if (QFileInfo::exists(path)) {
            (void)setAttributesNormal(path); // the removal below tells whether it mattered
            if (!QFile::remove(path)) {
                failed << path;
            }
        }
    }
    return failed;
}

} // namespace

SingleInstance::SingleInstance(const QString &lockDirectory)
{
    QDir().mkpath(lockDirectory);
    m_lock = std::make_unique<QLockFile>(lockDirectory + QStringLiteral("/ZOV.lock"));
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
    m_acquired = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::alreadyRunningMessage()
{
    return Texts::tr("  ZOV is already running!  ");
}

QString runtimeDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

bool workDirWritable(const QString &workDir)
{
    QDir().mkpath(workDir);
    QFile f(workFilePath(workDir, workfile::kWriteTest));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("\n") == 1 && f.flush();
}

QString notWritableMessage()
{
    return Texts::tr("ZOV will only run from HD!\n\nPlease install ZOV on HD.");
}

QString pathFromArguments(const QStringList &arguments)
{
    // Only the number of arguments and the second one count.
    if (arguments.size() != 2) {
        return {};
    }
    return QDir::cleanPath(QDir(arguments[1]).absolutePath());
}

QStringList removeStartLeftovers(const QString &workDir)
{
    return removeAll(workDir, {workfile::kSiblings, workfile::kUnknownSiblings,
                               workfile::kDirectories, workfile::kFiles});
}

QStringList removeShutdownFiles(const QString &workDir)
{
    return removeAll(workDir, {workfile::kSiblings, workfile::kUnknownSiblings,
                               workfile::kWriteTest, workfile::kPlaylist, workfile::kSendTo});
}

} // namespace zov
