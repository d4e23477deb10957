#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

// Skips a test that this machine cannot run (a program or a second file system is missing),
// saying why; in CI (CI set), where ./test.sh has installed everything, that fails the test
// instead, so that no skipped test passes unnoticed there. Only for what CI provides: a limit
// that no machine can lift (a permission check that root passes) is a plain GTEST_SKIP.
#define ZOV_SKIP_OR_FAIL_IN_CI(why)                                                                \
    do {                                                                                           \
        if (!qEnvironmentVariableIsEmpty("CI")) {                                                  \
            FAIL() << why;                                                                         \
        }                                                                                          \
        GTEST_SKIP() << why;                                                                       \
    } while (false)
