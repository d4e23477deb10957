#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = decodeCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(encodeCp1252(text), all);
}

TEST(Cp1252, DecodesTheWindowsCharacters)
{
    const struct {
        char byte;
        char16_t expected;
    } cases[] = {
        {'\x80', u'€'}, {'\x8A', u'Š'}, {'\x93', u'“'}, {'\x96', u'–'},    {'\x9F', u'Ÿ'},
        {'\xE9', u'é'}, {'\xFC', u'ü'}, {'\xB4', u'´'}, {'\x81', u'\x81'}, {'A', u'A'},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(decodeCp1252(QByteArray(1, c.byte)), QString(QChar(c.expected)))
            << int(static_cast<unsigned char>(c.byte));
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    // A Cyrillic letter, a CJK character and one outside the BMP (a surrogate pair).
    EXPECT_EQ(encodeCp1252(u"aЖb漢c😀d"), QByteArray("a?b?c?d"));
    EXPECT_EQ(encodeCp1252(u"Grüße €5"), QByteArray("Gr\xFC\xDF"
                                                    "e \x80"
                                                    "5"));
}

} // namespace
} // namespace zov
