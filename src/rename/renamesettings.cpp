#include "rename/renamesettings.h"

namespace zov {

std::optional<FixedPosition> fixedPositionFromCode(int code)
{
    if (code < codeOf(FixedPosition::None) || code > codeOf(FixedPosition::End)) {
        return std::nullopt;
    }
    return FixedPosition(code);
}

std::optional<RelativePosition> relativePositionFromCode(int code)
{
    if (code < codeOf(RelativePosition::None) || code > codeOf(RelativePosition::BeforeComment)) {
        return std::nullopt;
    }
    return RelativePosition(code);
}

std::optional<NumberBrackets> numberBracketsFromCode(int code)
{
    if (code < codeOf(NumberBrackets::None) || code > codeOf(NumberBrackets::Round)) {
        return std::nullopt;
    }
    return NumberBrackets(code);
}

RelativePosition positionBefore(Field field)
{
    switch (field) {
    case Field::Artist:
        return RelativePosition::BeforeArtist;
    case Field::Album:
        return RelativePosition::BeforeAlbum;
    case Field::Title:
        return RelativePosition::BeforeTitle;
    case Field::None:
        break;
    }
    return RelativePosition::None;
}

QList<Field> RenameSettings::elements() const
{
    QList<Field> out{firstSelection};
    if (secondSelection != Field::None) {
        out.append(secondSelection);
    }
    if (autoSelection != Field::None && !joliet) {
        out.append(autoSelection);
    }
    return out;
}

} // namespace zov
