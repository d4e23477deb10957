#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zov {

// How a file came by its delimiter.
enum class DelimiterKind {
    NoCandidates, // no name of the extraction holds a candidate character
    Rest,         // this name holds none of the candidates
    Only,         // the one candidate occurrence of the name
    Majority,     // the candidate with the most occurrences of several
};

struct FileDelimiter {
    DelimiterKind kind = DelimiterKind::NoCandidates;
    QChar character; // for Only and Majority

    std::optional<QChar> splitter() const;
    QString text() const; // the character, "Rest", or empty without candidates
};

// The characters that may separate the pieces of the names: every character of the names
// (the part before the last four characters) except digits, ASCII letters, brackets, ",", ";",
// the umlauts, "´" and the space, by falling count, equal counts the lower code first. With
// underscore to space, "_" is none of them.
QList<QChar> delimiterCandidates(const QStringList &names, bool underscoreToSpace);

// The delimiter of one name (with its extension): the candidates counted outside brackets and
// outside abbreviations such as "A.B.C.", "Mr. X" and "...".
FileDelimiter fileDelimiter(const QString &name, const QList<QChar> &candidates);

// The view groups: "All", the delimiters of the files and "Rest", each once.
QStringList viewGroups(const QList<FileDelimiter> &delimiters);

// The 1-based positions at which the name is cut: its delimiter, its first and its last
// position before the extension; with the dot as delimiter the dots of abbreviations are
// passed over.
QList<qsizetype> splitPositions(const QString &name, std::optional<QChar> delimiter);

// The pieces of the name between its split positions, each with one leading and one trailing
// space removed; ".MP3" and numbers of up to three characters are dropped, empty pieces kept.
QStringList namePieces(const QString &name, const QList<qsizetype> &positions,
                       bool underscoreToSpace);

} // namespace zov
