#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zov {

enum class Field { Artist = 0, Album = 1, Title = 2, None = 3 };

// Where a kept track number goes: at a fixed place of the name, or before one of its parts.
// Exactly one of the two is None. The values are the codes of ZOV.INI (lines 24 and 25) and
// of zov-cli's options.
enum class FixedPosition {
    None = -1,
    Beginning = 0,
    AfterFirst = 1, // after the first choice
    AfterSecond = 2,
    AfterThird = 3,
    End = 4,
};
enum class RelativePosition {
    None = -1,
    BeforeArtist = 0,
    BeforeAlbum = 1,
    BeforeTitle = 2,
    BeforeComment = 3,
};
// The brackets around a kept number; the codes of line 26.
enum class NumberBrackets { None = 0, Square = 1, Curly = 2, Round = 3 };

// The value of a code, or nullopt for a code that names none.
std::optional<FixedPosition> fixedPositionFromCode(int code);
std::optional<RelativePosition> relativePositionFromCode(int code);
std::optional<NumberBrackets> numberBracketsFromCode(int code);
constexpr int codeOf(FixedPosition p)
{
    return int(p);
}
constexpr int codeOf(RelativePosition p)
{
    return int(p);
}
constexpr int codeOf(NumberBrackets b)
{
    return int(b);
}

// The relative position before a field of the name (None for Field::None).
RelativePosition positionBefore(Field field);

// The settings of the rename page.
struct RenameSettings {
    Field firstSelection = Field::Artist; // never None
    Field secondSelection = Field::Album;
    Field autoSelection = Field::Title;
    bool keepNumbers = true;
    FixedPosition numberFixedPosition = FixedPosition::Beginning;
    RelativePosition numberRelativePosition = RelativePosition::None;
    NumberBrackets numberBrackets = NumberBrackets::None;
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

} // namespace zov
