#pragma once

#include <QJsonValue>
#include <QStringView>

#include <string>
#include <string_view>

namespace zov {

// Pieces of a JSON document written as QJsonDocument::toJson(Indented) writes it, byte for
// byte, for documents too large to build as a QJsonDocument first: keys in the order the
// caller gives them (QJsonObject sorts them), four blanks per level.

// `text` as a JSON string, in quotes, escaped as Qt escapes it.
void appendJsonString(std::string &out, QStringView text);

// `value` as a JSON number, as Qt writes a double of that value.
void appendJsonDouble(std::string &out, qint64 value);

// `value` (any JSON value) as it stands at nesting level `level` of an indented document: its
// first line without indentation, its other lines `level` levels deep, no line break after
// its last line. Made by QJsonDocument; meant for the small parts of a large document.
void appendJsonValue(std::string &out, const QJsonValue &value, int level);

// The indentation of nesting level `level`.
void appendJsonIndent(std::string &out, int level);

// `"key": ` at nesting level `level`, indented; `key` is plain ASCII that needs no escape.
void appendJsonKey(std::string &out, std::string_view key, int level);

} // namespace zov
