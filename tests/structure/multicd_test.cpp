#include "structure/multicd.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(MultiCd, TheCommentNamesTheSubdirectory)
{
    const struct {
        const char *comment;
        const char *name; // "" for none
    } cases[] = {
        {"Greatest Hits CD1", "CD 1"},
        {"cd  2", "CD 2"},
        {"CD12", "CD12"},
        {"CD 12", "CD 12"},
        {"Live cd 3", "CD 3"},
        {"Disc 2", ""},
        {"2000", ""},
        {"CD", ""},
        {"", ""},
        {"CD1 bonus", ""},       // the number must end the comment
        {"ABCD99999999999", ""}, // past 32 bits the tail stops inside the digits
        {"CD-1", "CD-1"},        // a sign belongs to the number
        {"CD$11", "CD$11"},      // and so does a hexadecimal one
    };
    for (const auto &c : cases) {
        EXPECT_EQ(multiCdName(QString::fromLatin1(c.comment), true), QLatin1String(c.name))
            << c.comment;
    }
    EXPECT_EQ(multiCdName("Greatest Hits CD1", false), "") << "multi-CD directories off";
}

} // namespace
} // namespace zov
