#include "platform/bytenames.h"

#include <QFile>

namespace zov {
namespace {

// The length of the valid UTF-8 sequence at `bytes[i]`, or 0 when no valid one starts there.
qsizetype sequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    unsigned char low = 0x80; // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // no overlong form
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (qsizetype k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool needsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F || byte == '\\';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    return -1;
}

} // namespace

QString escapedName(QByteArrayView bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0; // where the valid bytes not yet added start
    const auto flush = [&](qsizetype end) {
        text += QString::fromUtf8(bytes.sliced(run, end - run));
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const qsizetype length = sequenceLength(bytes, i);
        if (length > 0 && !(length == 1 && needsEscape(byte))) {
            i += length;
            continue;
        }
        flush(i);
        text += QLatin1String("\\x");
        text += QLatin1Char(kHex[byte >> 4]);
        text += QLatin1Char(kHex[byte & 0xF]);
        run = ++i;
    }
    flush(bytes.size());
    return text;
}

std::optional<QByteArray> unescapedName(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            continue;
        }
        if (i + 3 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 2]);
        const int low = hexValue(text[i + 3]);
        if (text[i + 1] != QLatin1Char('x') || high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += text.sliced(run, i - run).toUtf8();
        bytes += char(high * 16 + low);
        i += 3;
        run = i + 1;
    }
    bytes += text.sliced(run).toUtf8();
    return bytes;
}

QByteArray rawPath(const QString &dir, QByteArrayView name)
{
    QByteArray path = QFile::encodeName(dir);
    if (!path.endsWith('/')) {
        path += '/';
    }
    path += name;
    return path;
}

QList<QByteArray> rawPaths(const QString &dir, const QList<QByteArray> &names)
{
    QList<QByteArray> paths;
    paths.reserve(names.size());
    for (const QByteArray &name : names) {
        paths.append(rawPath(dir, name));
    }
    return paths;
}

bool isValidUtf8(QByteArrayView bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = sequenceLength(bytes, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace zov
