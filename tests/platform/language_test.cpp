#include "platform/language.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(Language, SwitchesTranslatedTextsBothWays)
{
    const auto text = [] { return QCoreApplication::translate("RenameSettings", "Artist"); };
    setLanguage(Language::German);
    EXPECT_EQ(currentLanguage(), Language::German);
    EXPECT_EQ(text(), QStringLiteral("Interpret"));
    setLanguage(Language::English);
    EXPECT_EQ(text(), QStringLiteral("Artist"));
}

TEST(Language, ParsesCommandLineAndRegistryNames)
{
    const struct {
        const char *text;
        bool ok;
        Language expected;
    } cases[] = {
        {"en", true, Language::English},    {"english", true, Language::English},
        {"de", true, Language::German},     {"german", true, Language::German},
        {"German", true, Language::German}, {"fr", false, Language::English},
        {"", false, Language::English},
    };
    for (const auto &c : cases) {
        Language l = Language::English;
        EXPECT_EQ(parseLanguage(QString::fromLatin1(c.text), &l), c.ok) << c.text;
        EXPECT_EQ(l, c.expected) << c.text;
    }
    EXPECT_EQ(registryLanguageName(Language::German), QStringLiteral("german"));
}

} // namespace
} // namespace zov
