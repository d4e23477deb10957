#include "rename/numberextraction.h"

namespace zov {
namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString extractNumber(const QString &oldFileName)
{
    QString s =
        oldFileName.size() > 4 ? oldFileName.left(oldFileName.size() - 4).toUpper() : QString();
    s.remove(QLatin1Char(' '));
    if (s.size() > 1 && s.startsWith(QLatin1Char('!'))) {
        s.remove(0, 1); // the "! " mark of a file that could not be named from its tag
    }
    if (s.startsWith(QLatin1Char('[')) || s.startsWith(QLatin1Char('{')) ||
        s.startsWith(QLatin1Char('('))) {
        s.remove(0, 1);
    }
    if (s.isEmpty()) {
        return {};
    }

    QString number;
    if (isDigit(s.front())) {
        qsizetype n = 0;
        while (n < s.size() && isDigit(s[n])) {
            ++n;
        }
        number = s.left(n);
    } else {
        // Positions are 1-based as in the rules; a position past the end holds no character.
        const auto at = [&s](qsizetype pos) {
            return pos >= 1 && pos <= s.size() ? s[pos - 1] : QChar();
        };
        qsizetype l = s.size();
        if (s.back() == QLatin1Char(']') || s.back() == QLatin1Char('}')) {
            s.chop(1); // l stays one past the new end
        }
        if (at(l) == QLatin1Char(')')) {
            while (at(l) != QLatin1Char('(') && l > 1) {
                --l;
            }
        }
        if (l > 1) {
            const QChar before = at(l - 1);
            if (before == QLatin1Char(')') || before == QLatin1Char(']') ||
                before == QLatin1Char('}')) {
                s.truncate(l - 2);
            } else if (isDigit(before)) {
                s.truncate(l - 1);
            } else {
                s.chop(1);
            }
        }
        if (s.isEmpty()) {
            return {};
        }
        qsizetype start = s.size() - 1;
        while (start > 0 && isDigit(s[start - 1])) {
            --start;
        }
        number = s.mid(start);
        for (const QChar c : number) {
            if (!isDigit(c)) {
                return {};
            }
        }
    }
    if (number.size() == 1) {
        number.prepend(QLatin1Char('0'));
    }
    return number == QLatin1String("00") ? QString() : number;
}

} // namespace zov
