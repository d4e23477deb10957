#include "platform/jsontext.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace zov {

void appendJsonString(std::string &out, QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    // Printable ASCII without a quote or a backslash is written as it is; any other text is
    // left to Qt, so that its escapes and its UTF-8 are Qt's own.
    const bool plain = std::all_of(
        p, p + n, [](char16_t c) { return c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\'; });
    if (!plain) {
        const QByteArray list =
            QJsonDocument(QJsonArray{text.toString()}).toJson(QJsonDocument::Compact);
        // `["..."]`: the string is all but the brackets.
        out.append(list.constData() + 1, std::size_t(list.size() - 2));
        return;
    }
    const std::size_t old = out.size();
    out.resize(old + std::size_t(n) + 2);
    char *to = out.data() + old;
    *to++ = '"';
    for (qsizetype i = 0; i < n; ++i) {
        *to++ = char(p[i]);
    }
    *to = '"';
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
