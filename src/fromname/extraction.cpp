// The extraction of tag values from file names, fixed values, file dates and existing tags,
// in three priorities: the names (low), the page's fixed values (normal), the tags (highest).
#include "fromname/extraction.h"

#include "fromname/namesplit.h"
#include "fromname/reorder.h"
#include "rename/numberextraction.h"
#include "tag/genres.h"

namespace zov {
namespace {

constexpr int kFirstPiece = Title;
constexpr int kLastPiece = Genre; // pieces past the genre column have no column

// The pattern's columns: title, artist, album and the comment.
constexpr int kPatternFirst = Title;
constexpr int kPatternColumns = 3;

// The tag's text holds more than spaces and NULs.
bool hasText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x20) {
            return true;
        }
    }
    return false;
}

QString yearOf(QDate date)
{
    return date.isValid() ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                          : QString();
}

void swapColumns(QList<GeneratedTagRow> &rows, int a, int b)
{
    for (GeneratedTagRow &row : rows) {
        std::swap(row.cells[a], row.cells[b]);
    }
}

// Step 4: the first three tokens exchange their column with the column they name.
void applyPattern(QList<GeneratedTagRow> &rows, const QString &pattern)
{
    const QStringList tokens = patternTokens(pattern);
    std::array<bool, kGridColumns> settled{};
    const auto is = [](const QString &token, const char *english, const char *german) {
        return token == QLatin1String(english) || token == QLatin1String(german);
    };
    for (int k = 0; k < kPatternColumns && k < tokens.size(); ++k) {
        const int c = kPatternFirst + k;
        const QString &token = tokens[k];
        if (!settled[c] && is(token, "artist", "Interpret")) {
            swapColumns(rows, c, Artist);
            settled[Artist] = true;
        }
        if (!settled[c] && is(token, "album", "Album")) {
            swapColumns(rows, c, Album);
            settled[Album] = true;
        }
        if (!settled[c] && is(token, "title", "Titel")) {
            swapColumns(rows, c, Title);
            settled[Title] = true;
        }
        if (!settled[c] && is(token, "comment", "Kommentar")) {
            swapColumns(rows, c, Comment);
        }
    }
}

// Step 5: the page's fixed values.
void applyFixed(GeneratedTagRow &row, const ExtractionFile &file, const ExtractionSettings &s,
                QDate today)
{
    if (s.yearOn) {
        row.cells[Year] =
            yearOf(s.yearSource == ExtractionSettings::YearSource::File ? file.modified : today);
        if (!s.yearText.isEmpty()) {
            row.cells[Year] = s.yearText;
        }
    }
    const std::pair<const std::optional<QString> *, int> fixed[] = {
        {&s.title, Title},     {&s.artist, Artist}, {&s.album, Album},
        {&s.comment, Comment}, {&s.genre, Genre},
    };
    for (const auto &[value, column] : fixed) {
        if (*value) {
            row.cells[column] = **value;
        }
    }
}

// Step 6: the file's tag. First: every value it has overwrites; else it fills empty cells.
void applyTag(GeneratedTagRow &row, const ExtractionFile &file, bool tagFirst)
{
    const TagInfo &tag = file.tag;
    if (!tag.tagPresent) {
        if (tagFirst) {
            row.cells[Track] = extractNumber(file.name);
        }
        return;
    }
    // The extended values hold the whole texts; the record's fields are their first 30
    // characters.
    const std::pair<QString, int> values[] = {
        {tag.trackByte != 0 ? tag.trackText : QString(), Track},
        {tag.longTitle.isEmpty() ? tag.title : tag.longTitle, Title},
        {tag.longArtist.isEmpty() ? tag.artist : tag.longArtist, Artist},
        {tag.longAlbum.isEmpty() ? tag.album : tag.longAlbum, Album},
        {tag.comment, Comment},
        {hasText(tag.year) ? tag.year : QString(), Year},
    };
    for (const auto &[value, column] : values) {
        if (!value.isEmpty() && (tagFirst || row.cells[column].isEmpty())) {
            row.cells[column] = value;
        }
    }
    // The genre goes by its number, not by its name: with the option, any number but 0
    // overwrites the column, a number without a name (145 to 255) too, which empties it.
    // Without the option the name fills an empty cell, and an empty name fills nothing.
    if (tagFirst ? tag.genre != 0 : row.cells[Genre].isEmpty()) {
        row.cells[Genre] = genreName(tag.genre);
    }
    if (tagFirst && tag.trackByte == 0) {
        row.cells[Track] = extractNumber(file.name);
    }
}

// Steps 1 to 3: each file's delimiter and pieces, the rows in the reorder's order.
QList<GeneratedTagRow> cutNames(const QList<ExtractionFile> &files,
                                const ExtractionSettings &settings, QStringList *groups)
{
    QStringList names;
    names.reserve(files.size());
    for (const ExtractionFile &file : files) {
        names << file.name;
    }
    const QList<QChar> candidates = delimiterCandidates(names, settings.underscoreToSpace);
    QList<FileDelimiter> delimiters;
    QList<QList<qsizetype>> positions;
    QList<ReorderKey> keys;
    for (const QString &name : names) {
        delimiters << fileDelimiter(name, candidates);
        positions << splitPositions(name, delimiters.back().splitter());
        keys << ReorderKey{positions.back().size(), name.size()};
    }
    *groups = viewGroups(delimiters);
    QList<GeneratedTagRow> rows;
    rows.reserve(names.size());
    for (const qsizetype i : reorderedIndexes(keys)) {
        GeneratedTagRow row;
        row.listed = i;
        row.delimiter = delimiters[i].text();
        row.cells[Number] = QString::number(rows.size() + 1);
        row.cells[FileName] = names[i];
        const QStringList pieces = namePieces(names[i], positions[i], settings.underscoreToSpace);
        for (qsizetype k = 0; k < pieces.size() && kFirstPiece + k <= kLastPiece; ++k) {
            row.cells[kFirstPiece + k] = pieces[k];
        }
        rows << std::move(row);
    }
    return rows;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool opensBracket(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{');
}

bool closesBracket(QChar c)
{
    return c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}');
}

} // namespace

Extraction extractTags(const QList<ExtractionFile> &files, const ExtractionSettings &settings,
                       QDate today)
{
    Extraction e;
    e.rows = cutNames(files, settings, &e.groups);
    applyPattern(e.rows, settings.pattern);
    for (GeneratedTagRow &row : e.rows) {
        const ExtractionFile &file = files[row.listed];
        applyFixed(row, file, settings, today);
        applyTag(row, file, settings.existingTagFirst);
    }
    return e;
}

QStringList patternTokens(const QString &pattern)
{
    QStringList tokens;
    QString rest = pattern;
    while (!rest.isEmpty()) {
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        QString token = dash < 0 ? rest : rest.left(dash);
        if (dash >= 0 && token.endsWith(QLatin1Char(' '))) {
            token.chop(1);
        }
        tokens << token;
        rest = dash < 0 ? QString() : rest.mid(dash + 1);
        if (rest.startsWith(QLatin1Char(' '))) {
            rest.remove(0, 1);
        }
    }
    return tokens;
}

QList<BracketGroup> bracketNumberGroups(const QString &text)
{
    QList<BracketGroup> groups;
    qsizetype i = text.size() - 1;
    while (i >= 0) {
        while (i >= 0 && !closesBracket(text[i])) {
            --i;
        }
        const qsizetype close = i;
        while (i >= 0 && !opensBracket(text[i])) {
            --i;
        }
        if (i < 0) {
            break;
        }
        if (i + 1 < close && text[i + 1].unicode() >= '0' && text[i + 1].unicode() <= '9') {
            groups << BracketGroup{i, close - i + 1, text.mid(i, close - i + 1)};
        }
        --i;
    }
    return groups;
}

QString removeBracketNumbers(const QString &text, const QList<bool> &remove)
{
    QString result = text;
    const QList<BracketGroup> groups = bracketNumberGroups(text);
    // From the end: a removal never moves the groups before it.
    for (qsizetype g = 0; g < groups.size() && g < remove.size(); ++g) {
        if (!remove[g]) {
            continue;
        }
        qsizetype end = groups[g].start + groups[g].length;
        while (end < result.size() && !isAsciiLetter(result[end])) {
            ++end;
        }
        result.remove(groups[g].start, end - groups[g].start);
    }
    return result;
}

QString removeAllBracketNumbers(const QString &text)
{
    return removeBracketNumbers(text, QList<bool>(bracketNumberGroups(text).size(), true));
}

} // namespace zov
