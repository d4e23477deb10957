#pragma once

#include <QString>
#include <QStringList>

namespace zov::test {

// Independent programs the tests compare against. A missing one skips the test on a
// developer's machine and fails it in CI, where ./test.sh has installed it.
#define ZOV_REQUIRE_TOOL(program)                                                                  \
    do {                                                                                           \
        if (!::zov::test::toolAvailable(program)) {                                                \
            if (!qEnvironmentVariableIsEmpty("CI")) {                                              \
                FAIL() << (program) << " is not installed";                                        \
            }                                                                                      \
            GTEST_SKIP() << (program) << " is not installed";                                      \
        }                                                                                          \
    } while (false)

bool toolAvailable(const char *program);

// A program run to its end with `input` on its standard input, in `workingDirectory` when one
// is given.
struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ToolResult runTool(const QString &program, const QStringList &arguments,
                   const QByteArray &input = {}, const QString &workingDirectory = {});

// Debian's python with mutagen (not any other python on the PATH).
constexpr const char *kSystemPython = "/usr/bin/python3";

} // namespace zov::test
