#pragma once

#include "tag/taginfo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zov {

// The settings of the "Filename -> ID3Tag" page, as its controls show them.
struct ExtractionSettings {
    QString pattern = QStringLiteral("title - artist - album - comment");
    bool underscoreToSpace = true;
    // A checked fixed field: its text overwrites the column (normal priority).
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> comment;
    std::optional<QString> genre;
    // The year box: the year of the file's date or of today, then the typed text when there
    // is one.
    enum class YearSource { File, System };
    bool yearOn = false;
    YearSource yearSource = YearSource::File;
    QString yearText;
    bool existingTagFirst = true; // "if ID3Tag exists already"
};

// One file to extract from.
struct ExtractionFile {
    QString name;   // with its extension, without its directory
    QDate modified; // the date of its last modification
    TagInfo tag;    // as the reader read it (no tag: tagPresent false)
};

// The columns of a generated-tag row.
enum GridColumn { Number = 0, FileName, Track, Title, Artist, Album, Comment, Year, Genre };
constexpr int kGridColumns = 9;

struct GeneratedTagRow {
    std::array<QString, kGridColumns> cells; // Number holds the row's number 1..n
    QString delimiter;    // one character, "Rest", or empty when no file has a candidate
    qsizetype listed = 0; // the file's index in the list given (the order before the reorder)
};

struct Extraction {
    QList<GeneratedTagRow> rows; // in the extraction's order
    QStringList groups;          // the view groups: "All" first, then delimiters, "Rest"
};

// The extraction: the delimiter candidates over all names, each file's delimiter, the reorder,
// the pieces, the pattern's exchanges, the fixed values and the existing tags. Pure: `today`
// stands for the system date.
Extraction extractTags(const QList<ExtractionFile> &files, const ExtractionSettings &settings,
                       QDate today);

// The tokens of a pattern: the texts between its " - " (the first three are applied).
QStringList patternTokens(const QString &pattern);

// "remove numbers put in brackets" on one cell's text. A bracket group is a closing bracket
// and the nearest opening one before it; it is a number group when a digit follows the
// opening bracket.
struct BracketGroup {
    qsizetype start = 0;  // the index of the opening bracket
    qsizetype length = 0; // up to and including the closing bracket
    QString text;         // the group with its brackets, as the question shows it
};

// The number groups found from the text's end towards its start.
QList<BracketGroup> bracketNumberGroups(const QString &text);

// The text with the groups removed whose entry in `remove` is true (an entry per group of
// bracketNumberGroups, in its order; a missing entry keeps its group). A removed group takes
// the characters after it up to the next letter A-Z or a-z with it.
QString removeBracketNumbers(const QString &text, const QList<bool> &remove);

// The text with every number group removed, as the command on a whole column proposes it.
QString removeAllBracketNumbers(const QString &text);

} // namespace zov
