#include "support/testenvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    // Before Qt starts: the offscreen platform, a private bus and a home of the tests' own.
    const zov::test::TestEnvironment environment;
    if (!environment.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(environment.error()));
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
