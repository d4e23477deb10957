// The replacement script of the cleanup page: rules read from the script, applied one after
// another to a row of cells made from the sample name.
#include "cleanup/cleanupengine.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zov {

namespace {

enum class CellState : std::uint8_t { Unchanged, Deleted, Replaced, Inserted };

struct Cell {
    QChar own;  // the sample's character; none for an inserted cell
    QChar text; // the character a rule wrote (replaced and inserted cells)
    CellState state = CellState::Unchanged;
};

using Cells = std::vector<Cell>;

// Rules that insert before every cell double the row each time; a row grows this long only
// from a script no name can come from, and its name is refused as empty.
constexpr size_t kMostCells = 65536;

// The word limits and the from-position limit of the text rules, in cell numbers from 1.
struct Limits {
    int afterFirst = 0;
    int beforeLast = 10000;
    int from = 1;
};

// The numbers of the options are those of the page (1 to 99, 1 to 999); others are brought
// into that range so that the limits stay cheap to compute.
int clampCount(int value, int most)
{
    return std::clamp(value, 1, most);
}

// The character at position p (from 1) of s; a NUL outside it.
QChar at(const QString &s, int p)
{
    return p >= 1 && p <= s.size() ? s[p - 1] : QChar();
}

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool isDotOrComma(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool isWordMark(QChar c)
{
    return c == QLatin1Char(';') || c == QLatin1Char('!') || c == QLatin1Char('-');
}

} // namespace

int afterFirstWordsLimit(const QString &s, int words)
{
    words = clampCount(words, 99);
    const int length = int(s.size());
    int p = 0;
    int counted = 0;
    for (;;) {
        ++p;
        if (isDotOrComma(at(s, p + 1))) {
            p += 1;
            while (isDotOrComma(at(s, p))) {
                ++p;
            }
        }
        if (isWordMark(at(s, p))) {
            ++p;
        }
        if (p < length - 1 && isWordChar(at(s, p))) {
            continue;
        }
        if (++counted >= words) {
            return p;
        }
    }
}

int beforeLastWordsLimit(const QString &s, int words)
{
    words = clampCount(words, 99);
    int p = int(s.size());
    int counted = 0;
    for (;;) {
        --p;
        while (isDotOrComma(at(s, p - 1))) {
            --p;
        }
        if (isWordMark(at(s, p))) {
            --p;
        }
        if (p > 1 && isWordChar(at(s, p))) {
            continue;
        }
        if (++counted >= words) {
            return p;
        }
    }
}

namespace {

Limits computeLimits(const QString &sample, const CleanupOptions &options)
{
    Limits limits;
    if (options.afterFirstWords) {
        limits.afterFirst = afterFirstWordsLimit(sample, options.afterFirstWordsCount);
    }
    if (options.beforeLastWords) {
        limits.beforeLast = beforeLastWordsLimit(sample, options.beforeLastWordsCount);
    }
    if (options.fromPosition) {
        limits.from = clampCount(options.fromPositionCount, 999);
    }
    return limits;
}

// One rule as the quote walk splits it, its double quotes still in place.
struct RuleParts {
    QString find;
    QString replacement;
};

RuleParts splitRule(const QString &rule)
{
    QString previous;
    QString current;
    int quotes = 0;
    for (const QChar c : rule) {
        if (c == QLatin1Char('"')) {
            ++quotes;
            if (quotes == 1 || quotes == 3) {
                previous = current;
                current.clear();
            }
        }
        current += c;
    }
    if (quotes == 0) {
        return {rule, QString()};
    }
    return {previous, current};
}

// A digit run of a position rule as a number; long runs saturate far beyond any name.
int positionNumber(const QString &digits)
{
    constexpr int most = 1000000;
    int value = 0;
    for (const QChar c : digits) {
        value = std::min(most, value * 10 + (c.unicode() - '0'));
    }
    return value;
}

struct Position {
    bool isPosition = false;
    int start = 0;
    int size = 1; // 1 for a single position
    bool range = false;
};

Position scanPosition(const QString &find)
{
    QString start;
    QString end;
    for (const QChar c : find) {
        if (c == QLatin1Char('"')) {
            start.clear();
            end.clear();
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            end += c;
        } else {
            start = end;
            end.clear();
        }
    }
    Position p;
    if (end.isEmpty()) {
        return p;
    }
    p.isPosition = true;
    // Position 0 stands before the first cell: it is taken as position 1.
    const int last = std::max(1, positionNumber(end));
    if (start.isEmpty()) {
        p.start = last;
        return p;
    }
    const int first = std::max(1, positionNumber(start));
    p.range = true;
    p.start = std::min(first, last);
    p.size = std::max(first, last) - p.start + 1;
    return p;
}

bool unchanged(const Cells &cells, qsizetype index)
{
    return cells[size_t(index)].state == CellState::Unchanged;
}

void replaceCell(Cell &cell, QChar c)
{
    cell.state = CellState::Replaced;
    cell.text = c;
}

// Inserts the characters of `text` as new cells before cell `index` (from 0).
void insertCells(Cells &cells, qsizetype index, QStringView text)
{
    std::vector<Cell> added;
    added.reserve(size_t(text.size()));
    for (const QChar c : text) {
        added.push_back({QChar(), c, CellState::Inserted});
    }
    cells.insert(cells.begin() + index, added.begin(), added.end());
}

// The target cell of a position rule (from 1): the walk passes n - 1 own characters and counts
// the inserted cells on its way; it takes at least one step.
qsizetype targetCell(const Cells &cells, int n)
{
    qsizetype inserted = 0;
    qsizetype own = 0;
    qsizetype i = 0;
    const qsizetype count = qsizetype(cells.size());
    do {
        if (i >= count) {
            break;
        }
        if (cells[size_t(i)].state == CellState::Inserted) {
            ++inserted;
        } else {
            ++own;
        }
        ++i;
    } while (own < n - 1);
    return n + inserted;
}

// False when the row has grown past kMostCells.
bool applyPositionRule(Cells &cells, const Position &pos, const QString &replacement,
                       Limits &limits)
{
    const qsizetype count = qsizetype(cells.size());
    const qsizetype target = targetCell(cells, pos.start); // from 1
    const bool atEnd = target >= count;
    if (!pos.range) {
        if (replacement.isEmpty() || (!atEnd && !unchanged(cells, target - 1))) {
            return true;
        }
        insertCells(cells, std::min(target - 1, count), replacement);
        limits.beforeLast += int(replacement.size());
        return cells.size() <= kMostCells;
    }
    // The cells of the range that exist; a range reaching past the last cell acts on those.
    qsizetype first = target - 1; // from 0
    qsizetype size = std::clamp<qsizetype>(count - first, 0, pos.size);
    for (qsizetype j = 0; j < size; ++j) {
        if (!unchanged(cells, first + j)) {
            if (!atEnd) {
                return true;
            }
            // At the last cell a changed target is left alone; the replacement follows it.
            first = count;
            size = 0;
            break;
        }
    }
    first = std::min(first, count);
    const qsizetype r = replacement.size();
    for (qsizetype j = 0; j < size; ++j) {
        Cell &cell = cells[size_t(first + j)];
        if (j < r) {
            replaceCell(cell, replacement[j]);
        } else {
            cell.state = CellState::Deleted;
        }
    }
    if (r > size) {
        insertCells(cells, first + size, QStringView(replacement).mid(size));
    }
    return cells.size() <= kMostCells;
}

bool matchesAt(const Cells &cells, qsizetype k, const QString &find)
{
    for (qsizetype j = 0; j < find.size(); ++j) {
        const Cell &cell = cells[size_t(k + j)];
        if (cell.state != CellState::Unchanged || cell.own != find[j]) {
            return false;
        }
    }
    return true;
}

// The insertions of one text rule, each after cell `after` (from 0, -1: before the first).
struct PendingInsertion {
    qsizetype after;
    QStringView text;
};

// Puts the pending insertions (collected from the end toward the front) into the row in one
// pass, so that many occurrences with a longer replacement stay linear in the cells.
void mergeInsertions(Cells &cells, const std::vector<PendingInsertion> &pending)
{
    if (pending.empty()) {
        return;
    }
    size_t added = 0;
    for (const PendingInsertion &p : pending) {
        added += size_t(p.text.size());
    }
    Cells merged;
    merged.reserve(cells.size() + added);
    auto next = pending.rbegin();
    const auto flush = [&](qsizetype after) {
        for (; next != pending.rend() && next->after == after; ++next) {
            for (const QChar c : next->text) {
                merged.push_back({QChar(), c, CellState::Inserted});
            }
        }
    };
    flush(-1);
    for (qsizetype i = 0; i < qsizetype(cells.size()); ++i) {
        merged.push_back(cells[size_t(i)]);
        flush(i);
    }
    cells.swap(merged);
}

void useOccurrence(Cells &cells, qsizetype k, const QString &find, const QString &replacement,
                   const Limits &limits, std::vector<PendingInsertion> &pending)
{
    const qsizetype t = find.size();
    const qsizetype r = replacement.size();
    const qsizetype from = limits.from;
    // An empty find text stands before cell k: that cell is its place for the limit.
    const qsizetype lastCell = t == 0 ? k : k + t - 1;
    if (r > t && lastCell < from) {
        return;
    }
    for (qsizetype j = 0; j < t; ++j) {
        Cell &cell = cells[size_t(k - 1 + j)];
        if (j < r) {
            if (k + j >= from) {
                replaceCell(cell, replacement[j]);
            }
        } else {
            // The surplus of the find text goes whatever the from-position limit says.
            cell.state = CellState::Deleted;
        }
    }
    if (r > t) {
        pending.push_back({k - 1 + t - 1, QStringView(replacement).mid(t)});
    }
}

// False when the row would grow past kMostCells.
bool applyTextRule(Cells &cells, const QString &find, const QString &replacement, Limits &limits)
{
    const qsizetype t = find.size();
    const qsizetype r = replacement.size();
    std::vector<PendingInsertion> pending;
    size_t added = 0;
    for (qsizetype k = qsizetype(cells.size()) - t + 1; k >= 1; --k) {
        if (k <= limits.afterFirst || k >= limits.beforeLast || !matchesAt(cells, k - 1, find)) {
            continue;
        }
        const size_t before = pending.size();
        useOccurrence(cells, k, find, replacement, limits, pending);
        if (pending.size() != before) {
            limits.beforeLast += int(r - t);
            added += size_t(r - t);
            if (cells.size() + added > kMostCells) {
                return false;
            }
        }
    }
    mergeInsertions(cells, pending);
    return true;
}

bool applyRule(Cells &cells, const QString &rule, Limits &limits)
{
    const RuleParts parts = splitRule(rule);
    if (parts.find.isEmpty()) {
        return true;
    }
    const Position pos = scanPosition(parts.find);
    QString find = parts.find;
    QString replacement = parts.replacement;
    find.remove(QLatin1Char('"'));
    replacement.remove(QLatin1Char('"'));
    return pos.isPosition ? applyPositionRule(cells, pos, replacement, limits)
                          : applyTextRule(cells, find, replacement, limits);
}

QString buildName(const Cells &cells)
{
    QString name;
    name.reserve(qsizetype(cells.size()));
    for (const Cell &cell : cells) {
        if (cell.state == CellState::Unchanged) {
            name += cell.own;
        } else if (cell.state != CellState::Deleted && cell.text != QLatin1Char('?')) {
            name += cell.text;
        }
    }
    return name;
}

Cells cellsOf(const QString &sample)
{
    Cells cells;
    cells.reserve(size_t(sample.size()));
    for (const QChar c : sample) {
        cells.push_back({c, QChar(), CellState::Unchanged});
    }
    return cells;
}

// Applies the rules of `script` to the cells of `sample`. `seen` gets the number of rules
// applied and the row, or no row when it has grown past kMostCells (which ends the run): with
// `everyRule` after each rule (0: before the first), else once at the end.
template <typename Seen>
void runRules(const QString &sample, const QString &script, const CleanupOptions &options,
              Seen seen, bool everyRule)
{
    Cells cells = cellsOf(sample);
    Limits limits = computeLimits(sample, options);
    const QString usable = usableScript(script);
    const QList<QStringView> rules = QStringView(usable).split(QLatin1Char(':'));
    if (everyRule) {
        seen(0, &cells);
    }
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (!rules[i].isEmpty() && !applyRule(cells, rules[i].toString(), limits)) {
            seen(i + 1, nullptr);
            return;
        }
        if (everyRule) {
            seen(i + 1, &cells);
        }
    }
    if (!everyRule) {
        seen(rules.size(), &cells);
    }
}

} // namespace

QString cleanupSample(const QString &fileName)
{
    return fileName.chopped(std::min<qsizetype>(4, fileName.size()));
}

QString cleanupExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

QString usableScript(const QString &script)
{
    QString s = script;
    for (const char c : {'*', '/', '\\', '<', '>', '|'}) {
        s.remove(QLatin1Char(c));
    }
    return s.endsWith(QLatin1Char(':')) ? s : s + QLatin1Char(':');
}

QString cleanName(const QString &sample, const QString &script, const CleanupOptions &options)
{
    QString name;
    runRules(
        sample, script, options,
        [&](qsizetype, const Cells *cells) {
            if (cells == nullptr) {
                name.clear();
            } else {
                name = buildName(*cells);
            }
        },
        false);
    if (options.capitalize && !name.isEmpty()) {
        const char16_t first = name[0].unicode();
        if (first >= 'a' && first <= 'z') {
            name[0] = QChar(char16_t(first - 'a' + 'A'));
        }
    }
    return name;
}

QString appendRule(const QString &script, const QString &rule)
{
    return script.contains(rule) ? script : script + rule;
}

QString deleteLastRule(const QString &script)
{
    const qsizetype colon = script.left(script.size() - 1).lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : script.left(colon + 1);
}

bool isRefusedCleanName(const QString &name, const QString &extension)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
           name.contains(QLatin1Char('/')) || (name + extension).toUtf8().size() > 255;
}

CleanNameResult cleanNameRefusing(const QString &sample, const QString &extension, QString script,
                                  const CleanupOptions &options)
{
    // One run of the rules tells for every rule whether the name after it is refused, so that
    // removing rules one by one does not compute the rules again each time. Capitalizing never
    // changes whether a name is refused.
    std::vector<bool> refusedAfter;
    runRules(
        sample, script, options,
        [&](qsizetype rule, const Cells *cells) {
            refusedAfter.resize(size_t(rule) + 1, true);
            refusedAfter[size_t(rule)] =
                cells == nullptr || isRefusedCleanName(buildName(*cells), extension);
        },
        true);
    CleanNameResult r;
    for (;;) {
        // The script is cut at its colons: its rules are the first ones of the whole script.
        const qsizetype rules = script.count(QLatin1Char(':')) +
                                (script.isEmpty() || script.endsWith(QLatin1Char(':')) ? 0 : 1);
        // Rules past the end of the run come after the row outgrew every name.
        const bool refused = size_t(rules) >= refusedAfter.size() || refusedAfter[size_t(rules)];
        if (script.isEmpty() || !refused) {
            break;
        }
        ++r.refusals;
        script = deleteLastRule(script);
    }
    r.name = cleanName(sample, script, options);
    r.script = script;
    return r;
}

} // namespace zov
