#include "structure/multicd.h"

#include <limits>

namespace zov {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// A whole number as the classic integer conversion reads one: leading blanks, an optional
// sign, then decimal digits or "$" and hexadecimal digits, the value within 32 signed bits.
bool readsAsNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const bool hex = i < text.size() && text[i] == QLatin1Char('$');
    if (hex) {
        ++i;
    }
    if (i >= text.size()) {
        return false;
    }
    const qint64 limit = qint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (hex ? !isHexDigit(c) : !isAsciiDigit(c)) {
            return false;
        }
        const int digit = isAsciiDigit(c) ? c.unicode() - '0' : c.toLower().unicode() - 'a' + 10;
        value = value * (hex ? 16 : 10) + digit;
        if (value > (hex ? qint64(std::numeric_limits<quint32>::max()) : limit)) {
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

// Where the "CD" of a comment's multi-CD tail begins, -1 when the comment has none.
qsizetype multiCdStart(const QString &text)
{
    if (!isAsciiDigit(text.back())) {
        return -1;
    }
    // The longest tail that reads as a number; p is the index of the character before it.
    qsizetype start = text.size() - 1;
    while (start > 0 && readsAsNumber(QStringView(text).mid(start - 1))) {
        --start;
    }
    const qsizetype p = start - 1;
    if (p < 1 || text.mid(p - 1, 2).toUpper() != QLatin1String("CD")) {
        return -1;
    }
    return p - 1;
}

QString normalizedTail(const QString &text, qsizetype start)
{
    QString name = text.mid(start).toUpper();
    if (name.size() >= 4) {
        for (qsizetype i = name.size() - 1; i >= 3; --i) {
            if (name[i] == QLatin1Char(' ')) {
                name.remove(i, 1);
            }
        }
    }
    if (name.size() == 3) {
        name.insert(2, QLatin1Char(' '));
    }
    return name;
}

} // namespace

QString multiCdName(const QString &comment, bool multiCdOn)
{
    const QString text = comment.isEmpty() ? QStringLiteral(" ") : comment;
    const qsizetype start = multiCdOn ? multiCdStart(text) : -1;
    return start < 0 ? QString() : normalizedTail(text, start);
}

QString normalizedMultiCdComment(const QString &comment)
{
    const QString text = comment.isEmpty() ? QStringLiteral(" ") : comment;
    const qsizetype start = multiCdStart(text);
    return start < 0 ? text : text.left(start) + normalizedTail(text, start);
}

} // namespace zov
