#pragma once

#include <QString>
#include <QStringList>

namespace zov {

// Starts `program` with `arguments`, detached, never through a shell, in `workingDirectory`
// (empty: the current one). Its standard input, output and error are the null device: a
// player or tool that ZOV starts must not keep a pipe of the caller open (a script reading
// zov-cli's output gets its answer when zov-cli ends, not when the player quits). False with
// the reason in `error` when it could not be started.
[[nodiscard]] bool startProgram(const QString &program, const QStringList &arguments = {},
                                const QString &workingDirectory = {}, QString *error = nullptr);

// A stored command line ("program --option 'a b'") split as QProcess::splitCommand does and
// started as above; an empty command line is an error.
[[nodiscard]] bool startCommandLine(const QString &commandLine,
                                    const QString &workingDirectory = {},
                                    QString *error = nullptr);

} // namespace zov
