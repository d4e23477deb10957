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

} // namespace zov::test

// As root, a file of another owner is one seen from a user namespace of its own, where its
// permission bits hold. Skips where there is no such namespace (fails in CI).
#define ZOV_REQUIRE_USER_NAMESPACE()                                                               \
    do {                                                                                           \
        ZOV_REQUIRE_TOOL("unshare");                                                               \
        if (::zov::test::runTool("unshare", {"--user", "true"}).exitCode != 0) {                   \
            if (!qEnvironmentVariableIsEmpty("CI")) {                                              \
                FAIL() << "no user namespace";                                                     \
            }                                                                                      \
            GTEST_SKIP() << "no user namespace";                                                   \
        }                                                                                          \
    } while (false)
