#include "platform/bytenames.h"

namespace zov {
namespace {

// The length of the valid UTF-8 sequence at `at` (1 to 4), or 0 when the byte there starts
// none: overlong forms, surrogates and code points above U+10FFFF are not valid.
qsizetype utf8Length(QByteArrayView bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char b = byte(at);
    if (b < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    char32_t code = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        code = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        code = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        code = b & 0x07u;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) {
        return 0;
    }
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    return -1;
}

} // namespace

QString escapedName(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = utf8Length(bytes, at);
        if (length == 0 || bytes[at] == '\\' || static_cast<unsigned char>(bytes[at]) < 0x20) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(bytes[at]);
            out += QLatin1String("\\x");
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 0x0F]);
            ++at;
        } else {
            out += QString::fromUtf8(bytes.sliced(at, length));
            at += length;
        }
    }
    return out;
}

std::optional<QByteArray> unescapedName(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    qsizetype plain = 0; // the start of the text not yet copied
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] != QLatin1Char('\\')) {
            continue;
        }
        if (at + 4 > text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[at + 2]);
        const int low = hexValue(text[at + 3]);
        if (text[at + 1] != QLatin1Char('x') || high < 0 || low < 0) {
            return std::nullopt;
        }
        out += text.sliced(plain, at - plain).toUtf8();
        out += static_cast<char>(high * 16 + low);
        at += 3;
        plain = at + 1;
    }
    out += text.sliced(plain).toUtf8();
    return out;
}

} // namespace zov
