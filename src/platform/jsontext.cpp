#include "platform/jsontext.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>

namespace zov {

void appendJsonString(std::string &out, QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    // A surrogate (a character past the first plane, or half of one) is left to Qt, with the
    // whole text, so that its UTF-8 or its escape is Qt's own; all else is written here as Qt
    // writes it.
    if (std::any_of(p, p + n, [](char16_t c) { return c >= 0xD800 && c < 0xE000; })) {
        const QByteArray list =
            QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
        // `["..."]`: the string is all but the brackets.
        out.append(list.constData() + 1, std::size_t(list.size() - 2));
        return;
    }
    out.push_back('"');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\') {
            out.push_back(char(c));
        } else if (c >= 0x80) {
            if (c < 0x800) {
                out.push_back(char(0xC0 | (c >> 6)));
            } else {
                out.push_back(char(0xE0 | (c >> 12)));
                out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            }
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back('\\');
            switch (c) {
            case u'"': out.push_back('"'); break;
            case u'\\': out.push_back('\\'); break;
            case u'\b': out.push_back('b'); break;
            case u'\f': out.push_back('f'); break;
            case u'\n': out.push_back('n'); break;
            case u'\r': out.push_back('r'); break;
            case u'\t': out.push_back('t'); break;
            default:
                out += "u00";
                out.push_back("0123456789abcdef"[c >> 4]);
                out.push_back("0123456789abcdef"[c & 0xF]);
            }
        }
    }
    out.push_back('"');
}

void appendJsonDouble(std::string &out, qint64 value)
{
    // Qt writes a double that holds an integer exactly as that integer; larger values are left
    // to Qt.
    constexpr qint64 kExact = qint64(1) << 53;
    if (value > -kExact && value < kExact) {
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
        out.append(digits, std::size_t(end.ptr - digits));
        return;
    }
    const QByteArray list =
        QJsonDocument(QJsonArray{double(value)}).toJson(QJsonDocument::Compact);
    out.append(list.constData() + 1, std::size_t(list.size() - 2));
}

void appendJsonValue(std::string &out, const QJsonValue &value, int level)
{
    if (!value.isArray() && !value.isObject()) {
        const QByteArray list = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        out.append(list.constData() + 1, std::size_t(list.size() - 2));
        return;
    }
    const QByteArray doc = value.isArray() ? QJsonDocument(value.toArray()).toJson()
                                           : QJsonDocument(value.toObject()).toJson();
    qsizetype start = 0;
    while (start < doc.size()) {
        const qsizetype lineEnd = doc.indexOf('\n', start);
        const qsizetype end = lineEnd < 0 ? doc.size() : lineEnd;
        if (start > 0) {
            out.push_back('\n');
            appendJsonIndent(out, level);
        }
        out.append(doc.constData() + start, std::size_t(end - start));
        start = end + 1;
    }
}

void appendJsonIndent(std::string &out, int level)
{
    out.append(std::size_t(4 * level), ' ');
}

void appendJsonKey(std::string &out, std::string_view key, int level)
{
    appendJsonIndent(out, level);
    out.push_back('"');
    out += key;
    out += "\": ";
}

} // namespace zov
