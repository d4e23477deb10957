#include "platform/programstart.h"

#include <QCoreApplication>
#include <QProcess>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(ProgramStart)
};

} // namespace

bool startProgram(const QString &program, const QStringList &arguments,
                  const QString &workingDirectory, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty()) {
        process.setWorkingDirectory(workingDirectory);
    }
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (process.startDetached()) {
        return true;
    }
    if (error) {
        *error = process.errorString();
    }
    return false;
}

bool startCommandLine(const QString &commandLine, const QString &workingDirectory, QString *error)
{
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) {
        if (error) {
            *error = Texts::tr("No program is given.");
        }
        return false;
    }
    const QString program = words.takeFirst();
    return startProgram(program, words, workingDirectory, error);
}

} // namespace zov
