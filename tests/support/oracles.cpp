#include "support/oracles.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace zov::test {

bool toolAvailable(const char *program)
{
    const QString p = QString::fromLocal8Bit(program);
    if (p.startsWith(QLatin1Char('/'))) {
        return QFileInfo(p).isExecutable();
    }
    return !QStandardPaths::findExecutable(p).isEmpty();
}

ToolResult runTool(const QString &program, const QStringList &arguments, const QByteArray &input,
                   const QString &workingDirectory)
{
    QProcess process;
    if (!workingDirectory.isEmpty()) {
        process.setWorkingDirectory(workingDirectory);
    }
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(10000)) {
        result.err = "could not start " + program.toLocal8Bit();
        return result;
    }
    if (!input.isEmpty()) {
        process.write(input);
    }
    process.closeWriteChannel();
    process.waitForFinished(60000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace zov::test
