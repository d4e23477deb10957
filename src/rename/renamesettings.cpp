#include "rename/renamesettings.h"

namespace zov {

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

QString forbiddenFileNameChars()
{
    return QStringLiteral("\\/:*\"?<>|");
}

} // namespace zov
