// The delimiters and the pieces of file names. Positions are 1-based as in the rules of the
// page; L is the length of the name with its extension, B the last position before it.
#include "fromname/namesplit.h"

#include <algorithm>
#include <map>

namespace zov {
namespace {

constexpr qsizetype kExtension = 4;

// A name's characters by 1-based position; a position outside the name holds no character.
class Positions {
public:
    explicit Positions(const QString &name) : m_name(name) {}
    QChar at(qsizetype p) const { return p >= 1 && p <= m_name.size() ? m_name[p - 1] : QChar(); }
    qsizetype length() const { return m_name.size(); }
    qsizetype last() const { return m_name.size() - kExtension; }
    bool is(qsizetype p, char c) const { return at(p) == QLatin1Char(c); }
    bool dotsAt(qsizetype p) const { return is(p, '.') && is(p + 1, '.') && is(p + 2, '.'); }
    bool spaceLetterDotAt(qsizetype p) const
    {
        const QChar c = at(p + 1);
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        return is(p, ' ') && letter && is(p + 2, '.');
    }
    // "..." or " X." where such an abbreviation may start: up to L - 7.
    bool abbreviationAt(qsizetype p) const
    {
        return p <= length() - 7 && (dotsAt(p) || spaceLetterDotAt(p));
    }

private:
    const QString &m_name;
};

bool excluded(QChar c)
{
    static const QString others =
        QStringLiteral("(),;[]{}\u00fc\u00f6\u00e4\u00dc\u00d6\u00c4\u00b4 ");
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
           others.contains(c) || c.isSurrogate();
}

bool opensBracket(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{');
}

bool closesBracket(QChar c)
{
    return c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
}

// Signed or not, as the number conversion reads it.
bool isInteger(const QString &text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    for (; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString trimmedOnce(QString piece)
{
    if (piece.startsWith(QLatin1Char(' '))) {
        piece.remove(0, 1);
    }
    if (piece.endsWith(QLatin1Char(' '))) {
        piece.chop(1);
    }
    return piece;
}

} // namespace

std::optional<QChar> FileDelimiter::splitter() const
{
    if (kind == DelimiterKind::Only || kind == DelimiterKind::Majority) {
        return character;
    }
    return std::nullopt;
}

QString FileDelimiter::text() const
{
    switch (kind) {
    case DelimiterKind::NoCandidates:
        return {};
    case DelimiterKind::Rest:
        return QStringLiteral("Rest");
    case DelimiterKind::Only:
    case DelimiterKind::Majority:
        break;
    }
    return QString(character);
}

QList<QChar> delimiterCandidates(const QStringList &names, bool underscoreToSpace)
{
    std::map<char16_t, qsizetype> counts;
    for (const QString &name : names) {
        for (qsizetype i = 0; i < name.size() - kExtension; ++i) {
            if (!excluded(name[i]) && !(underscoreToSpace && name[i] == QLatin1Char('_'))) {
                ++counts[name[i].unicode()];
            }
        }
    }
    QList<std::pair<char16_t, qsizetype>> byCount(counts.begin(), counts.end());
    // The map gives the codes in rising order; a stable sort by count keeps it for ties.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    QList<QChar> candidates;
    for (const auto &[code, count] : byCount) {
        candidates << QChar(code);
    }
    return candidates;
}

FileDelimiter fileDelimiter(const QString &name, const QList<QChar> &candidates)
{
    if (candidates.isEmpty()) {
        return {};
    }
    const Positions n(name);
    // Both run on from one candidate's scan to the next.
    bool inBrackets = false;
    int protection = 0;
    QList<int> counts;
    for (const QChar candidate : candidates) {
        int count = 0;
        for (qsizetype p = 1; p <= n.last(); ++p) {
            if (n.abbreviationAt(p)) {
                protection = 4;
            }
            if (n.is(p, '.') && protection == 0) {
                // "A.B.C.": each further dot two positions on before the last six characters.
                for (qsizetype d = p + 2; n.is(d, '.') && d <= n.length() - 6; d += 2) {
                    protection += 2;
                }
            }
            if (protection > 0) {
                --protection;
            }
            if (n.at(p) == candidate && !inBrackets && protection == 0) {
                ++count;
            }
            if (opensBracket(n.at(p))) {
                inBrackets = true;
            } else if (closesBracket(n.at(p))) {
                inBrackets = false;
            }
        }
        counts << count;
    }
    int total = 0;
    for (const int c : counts) {
        total += c;
    }
    if (total == 0) {
        return {DelimiterKind::Rest, {}};
    }
    // The first of the highest counts; with a single occurrence that is the one found.
    const auto most = std::max_element(counts.begin(), counts.end()) - counts.begin();
    return {total == 1 ? DelimiterKind::Only : DelimiterKind::Majority, candidates[most]};
}

QStringList viewGroups(const QList<FileDelimiter> &delimiters)
{
    QStringList groups{QStringLiteral("All")};
    for (const FileDelimiter &d : delimiters) {
        const QString group = d.text();
        if (group.isEmpty() || groups.contains(group)) {
            continue;
        }
        if (d.kind == DelimiterKind::Majority) {
            groups.insert(1, group);
        } else {
            groups.append(group);
        }
    }
    return groups;
}

QList<qsizetype> splitPositions(const QString &name, std::optional<QChar> delimiter)
{
    const Positions n(name);
    const bool dot = delimiter == QLatin1Char('.');
    const qsizetype length = n.length();
    qsizetype width = 0;  // w: how far an abbreviation's dots reach past the run end
    qsizetype runEnd = 0; // r
    QList<qsizetype> positions;
    for (qsizetype p = 1; p <= n.last(); ++p) {
        const bool qualifies = (delimiter && n.at(p) == *delimiter) || p == 1 || p == n.last();
        if (!dot) {
            if (qualifies) {
                positions << p;
            }
            continue;
        }
        if (n.abbreviationAt(p)) {
            width = 4;
        }
        if (n.is(p, '.') && width == 0) {
            runEnd = p + 2;
            while (n.is(runEnd, '.') && runEnd < length - 6) {
                runEnd += 2;
                width += 2;
            }
            if (width > 0 && runEnd < length - 6) {
                width -= 2;
            }
            runEnd = p + 2;
        }
        if (runEnd + width < p) {
            width = 0;
        }
        if (qualifies && ((p < runEnd && p != 2) || runEnd + width < p)) {
            positions << p;
        }
    }
    return positions;
}

QStringList namePieces(const QString &name, const QList<qsizetype> &positions,
                       bool underscoreToSpace)
{
    const qsizetype last = name.size() - kExtension;
    if (last < 1) {
        return {};
    }
    // The first and the last position frame the pieces, also where the dots' rule passed
    // them over.
    QList<qsizetype> cuts{1};
    for (const qsizetype p : positions) {
        if (p > cuts.back() && p < last) {
            cuts << p;
        }
    }
    if (last > 1) {
        cuts << last;
    }
    QStringList pieces;
    for (qsizetype k = 0; k < std::max<qsizetype>(1, cuts.size() - 1); ++k) {
        const qsizetype start = k == 0 ? 1 : cuts[k] + 1;
        const qsizetype end = k + 2 >= cuts.size() ? last : cuts[k + 1] - 1;
        QString piece = trimmedOnce(name.mid(start - 1, std::max<qsizetype>(0, end - start + 1)));
        if (piece.toUpper() == QLatin1String(".MP3") || (piece.size() <= 3 && isInteger(piece))) {
            continue;
        }
        if (underscoreToSpace) {
            piece.replace(QLatin1Char('_'), QLatin1Char(' '));
        }
        pieces << piece;
    }
    return pieces;
}

} // namespace zov
