#pragma once

#include <QList>
#include <QString>

namespace zov {

enum class Field { Artist = 0, Album = 1, Title = 2, None = 3 };

// The settings of the rename page.
struct RenameSettings {
    Field firstSelection = Field::Artist; // never None
    Field secondSelection = Field::Album;
    Field autoSelection = Field::Title;
    bool keepNumbers = true;
    int numberFixedPosition = 0;     // -1, or 0 beginning, 1..3 after that choice, 4 end
    int numberRelativePosition = -1; // -1, or 0 before artist, 1 album, 2 title, 3 comment
    int numberBrackets = 0;          // 0 none, 1 [ ], 2 { }, 3 ( )
    bool appendComment = false;
    bool joliet = false;
    bool userDefined = false;
    QString userDefinedText;
    QString delimiter = QStringLiteral(" - ");
    QString replacementChars = QStringLiteral("___   --_");

    // The fields the name is made of, in order: first, second, automatic, without None. With
    // Joliet on the automatic selection does not count (switching Joliet on sets it to None).
    QList<Field> elements() const;
};

// The nine characters a file name may not hold, in the order of the replacement characters.
QString forbiddenFileNameChars();

} // namespace zov
