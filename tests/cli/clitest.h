#pragma once

// zov-cli run as a program on files in a temporary directory, with a config and a work
// directory of its own.
#include "support/fixtures.h"
#include "support/oracles.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace zov::test {

class CliTest : public ::testing::Test {
protected:
    QString music() const { return dir.filePath("music"); }
    QStringList common() const
    {
        return {"--config-dir", dir.filePath("config"), "--work-dir", dir.filePath("work")};
    }
    ToolResult zov(const QStringList &arguments) const
    {
        return runTool(ZOV_CLI_PATH, common() + arguments);
    }
    // The JSON document of a run that ends with `exitCode`.
    QJsonObject json(const QStringList &arguments, int exitCode = 0) const
    {
        const ToolResult r = zov(QStringList{"--json"} + arguments);
        EXPECT_EQ(r.exitCode, exitCode) << r.err.toStdString() << r.out.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
    // A file of `music()`.
    QString put(const QString &name, const QByteArray &bytes) const
    {
        return writeFile(music() + "/" + name, bytes);
    }

    QTemporaryDir dir;
};

// Permission bits hold for every user but root. A test of what happens when they refuse runs
// as root and starts zov-cli as another user: `tree` (the test's directory) is given to that
// user first, the paths of `keptByRoot` are given back to root, out of the user's reach.
// setpriv needs no user namespace, so this works in a chroot too.
inline ToolResult runZovAsAnotherUser(const QString &tree, const QStringList &keptByRoot,
                                      const QStringList &arguments)
{
    const QString ids = QStringLiteral("12345");
    ToolResult given = runTool("chown", {"-R", ids + ':' + ids, tree});
    for (const QString &path : keptByRoot) {
        if (given.exitCode == 0) {
            given = runTool("chown", {"0:0", path});
        }
    }
    if (given.exitCode != 0) {
        ADD_FAILURE() << "chown: " << given.err.toStdString();
        return given;
    }
    return runTool("setpriv",
                   QStringList{"--reuid=" + ids, "--regid=" + ids, "--clear-groups", "--",
                               ZOV_CLI_PATH} +
                       arguments);
}

} // namespace zov::test

// Only root can start a program as another user (`runZovAsAnotherUser`).
#define ZOV_REQUIRE_ROOT()                                                                         \
    do {                                                                                           \
        if (::geteuid() != 0) {                                                                    \
            GTEST_SKIP() << "needs root to run zov-cli as another user";                          \
        }                                                                                          \
        ZOV_REQUIRE_TOOL("setpriv");                                                               \
    } while (false)
