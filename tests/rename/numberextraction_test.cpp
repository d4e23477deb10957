#include "rename/numberextraction.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(ExtractNumber, FromOldFileNames)
{
    const struct {
        const char *name;
        const char *number;
    } cases[] = {
        {"Song [05].mp3", "05"},
        {"Song (5).mp3", "05"},
        {"Song 05x.mp3", "05"},
        {"Song-05.mp3", ""},
        {"! 12 - Song.mp3", "12"},
        {"123.mp3", "123"},
        {"0.mp3", ""},
        {"05 Sommer.mp3", "05"},
        {"007 - Agent.mp3", "007"},
        {"[3] Intro.mp3", "03"},
        {"{14}Outro.mp3", "14"},
        {"Song {07}.mp3", "07"},
        {"Song (12).mp3", "12"},
        {"Song 05(Live).mp3", "05"},
        {"Song [05](Live).mp3", "05"},
        {"Song (Live).mp3", ""},
        {"Song 5).mp3", ""},
        {"Song.mp3", ""},
        {"!.mp3", ""},
        {"00 Intro.mp3", ""},
        {".mp3", ""},
        {"a", ""},
        {"12", ""},          // shorter than an extension
        {"Track ٣.mp3", ""}, // only the ASCII digits count
    };
    for (const auto &c : cases) {
        EXPECT_EQ(extractNumber(QString::fromUtf8(c.name)), QString::fromLatin1(c.number))
            << c.name;
    }
}

} // namespace
} // namespace zov
