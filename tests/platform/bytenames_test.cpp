#include "platform/bytenames.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

// The names as the file system holds them and the text every message and journal line shows:
// valid UTF-8 stays as it is, every other byte (and the escape character itself) is escaped,
// and the text always gives the same bytes back.
TEST(ByteNames, EscapesWhatIsNotUtf8AndGivesTheBytesBack)
{
    const struct {
        QByteArray bytes;
        const char *escaped; // UTF-8
        bool valid;
    } cases[] = {
        {"ok.mp3", "ok.mp3", true},
        {"caf\xe9.mp3", "caf\\xE9.mp3", false},
        {"caf\xc3\xa9.mp3", "caf\xc3\xa9.mp3", true},
        {"\xe9\xe8", "\\xE9\\xE8", false},
        {"a\\b", "a\\x5Cb", true},
        {"tab\there", "tab\\x09here", true},
        {"del\x7f", "del\\x7F", true},
        {"\xc3", "\\xC3", false},                       // a lead byte cut off at the end
        {"\xc3(", "\\xC3(", false},                     // a lead byte without its follower
        {"\xc0\xaf", "\\xC0\\xAF", false},              // an overlong "/"
        {"\xe0\x80\xaf", "\\xE0\\x80\\xAF", false},     // an overlong three-byte form
        {"\xed\xa0\x80", "\\xED\\xA0\\x80", false},     // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", false}, // past U+10FFFF
        {"\xf0\x9f\x8e\xb5.mp3", "\xf0\x9f\x8e\xb5.mp3", true}, // past U+FFFF
        {"\x80x", "\\x80x", false},                     // a follower without its lead
        {"", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.escaped);
        const QString text = escapedName(c.bytes);
        EXPECT_EQ(text, QString::fromUtf8(c.escaped));
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
        const std::optional<QByteArray> back = unescapedName(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.bytes);
        // The file name encoding agrees on what is valid: a valid name survives the round trip
        // through a QString, an invalid one does not.
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(QString::fromUtf8(c.bytes).toUtf8() == c.bytes, c.valid);
        }
    }
}

TEST(ByteNames, RefusesABackslashThatStartsNoEscape)
{
    for (const char *text : {"a\\", "a\\x", "a\\x4", "a\\xG0", "a\\y41", "\\\\"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(unescapedName(QString::fromUtf8(text)).has_value());
    }
    EXPECT_EQ(unescapedName(u"caf\\xe9"), QByteArray("caf\xe9"));
}

} // namespace
} // namespace zov
