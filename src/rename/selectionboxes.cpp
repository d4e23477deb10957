#include "rename/selectionboxes.h"

#include <QCoreApplication>
#include <QStringList>

namespace zov {
namespace {

// The boxes as item indexes, 3 being None.
struct Boxes {
    int s1, s2, s3;
    explicit Boxes(const RenameSettings &s)
        : s1(int(s.firstSelection)), s2(int(s.secondSelection)), s3(int(s.autoSelection))
    {
    }
    void storeInto(RenameSettings &s) const
    {
        s.firstSelection = Field(s1);
        s.secondSelection = Field(s2);
        s.autoSelection = Field(s3);
    }
};

constexpr int kNone = 3;

// The second box after a click in the second or the automatic box.
void separateSecond(Boxes &b)
{
    if (b.s1 == b.s2 && b.s1 == 2) {
        b.s2 = 0;
    }
    if (b.s1 == b.s2 && b.s2 < 2) {
        b.s2 += 1;
    }
}

QString fieldText(Field f)
{
    switch (f) {
    case Field::Artist:
        return QCoreApplication::translate("RenameSettings", "Artist");
    case Field::Album:
        return QCoreApplication::translate("RenameSettings", "Album");
    case Field::Title:
        return QCoreApplication::translate("RenameSettings", "Title");
    case Field::None:
        break;
    }
    return {};
}

} // namespace

void adjustAfterFirstSelection(RenameSettings &settings)
{
    Boxes b(settings);
    if (b.s2 != kNone) {
        if (b.s1 == b.s2) {
            b.s2 += 1;
        }
        if (b.s2 == 3) {
            b.s2 = 0;
        }
    }
    if (b.s3 != kNone) {
        if (b.s3 == b.s1 || b.s3 == b.s2) {
            b.s3 += 1;
        }
        if (b.s3 == 3) {
            b.s3 = 0;
        }
        if (b.s3 == 2 && (b.s1 == 2 || b.s2 == 2)) {
            b.s3 = 0;
        }
    }
    b.storeInto(settings);
}

void adjustAfterSecondSelection(RenameSettings &settings)
{
    Boxes b(settings);
    separateSecond(b);
    if (b.s3 != kNone) {
        if (b.s3 == b.s1 || b.s3 == b.s2) {
            b.s3 += 1;
        }
        if (b.s3 == 3) {
            b.s3 = 0;
        }
        if ((b.s1 == 2 && b.s2 == 1) || (b.s1 == 1 && b.s2 == 2)) {
            b.s3 = 0;
        }
    }
    b.storeInto(settings);
}

void adjustAfterAutoSelection(RenameSettings &settings)
{
    Boxes b(settings);
    separateSecond(b);
    if (b.s3 == 2 && (b.s3 == b.s1 || b.s3 == b.s2)) {
        b.s3 = 0;
    }
    if (b.s3 < 2 && (b.s3 == b.s1 || b.s3 == b.s2)) {
        b.s3 += 1;
    }
    if (b.s3 == 2 && (b.s1 == 2 || b.s2 == 2)) {
        b.s3 = 0;
    }
    b.storeInto(settings);
}

void switchJoliet(RenameSettings &settings, bool on, Field &remembered)
{
    if (on) {
        remembered = settings.autoSelection;
    }
    settings.joliet = on;
    settings.autoSelection = on ? Field::None : remembered;
}

bool automaticSelectionOpen(const RenameSettings &settings)
{
    return !settings.joliet && !settings.userDefined;
}

QString selectionOrderText(const RenameSettings &settings)
{
    QStringList parts;
    for (const Field f : settings.elements()) {
        parts << fieldText(f);
    }
    QString text = parts.join(QStringLiteral(" - "));
    if (settings.appendComment) {
        text += QStringLiteral(" - ") + QCoreApplication::translate("RenameSettings", "Comment");
    }
    if (settings.joliet) {
        text += QStringLiteral("  (Joliet)");
    }
    return text;
}

} // namespace zov
