#pragma once

#include <QChar>
#include <QString>

#include <array>
#include <cstddef>

namespace zov {

// The nine characters a file name may not hold. They are replaced in every name built from a
// tag, which keeps names valid on FAT, NTFS, Joliet and Samba shares ("/" is one of them).
// This is the order of the replacement characters (line 27 of ZOV.INI, the boxes of the
// "Character" dialog): entry i replaces character i.
inline constexpr std::array<char, 9> kForbiddenNameChars = {'\\', '/', ':', '*', '"',
                                                            '?',  '<', '>', '|'};

constexpr bool isForbiddenNameChar(char16_t c)
{
    for (const char f : kForbiddenNameChars) {
        if (c == char16_t(f)) {
            return true;
        }
    }
    return false;
}

// The nine as a string, in the order above.
inline QString forbiddenNameCharsText()
{
    QString text;
    for (const char c : kForbiddenNameChars) {
        text += QLatin1Char(c);
    }
    return text;
}

// A name built from a tag never begins with "." (that would hide it): the leading "." becomes
// this character.
inline constexpr char kHiddenNameLeadReplacement = '_';

inline void unhideName(QString &name)
{
    if (name.startsWith(QLatin1Char('.'))) {
        name[0] = QLatin1Char(kHiddenNameLeadReplacement);
    }
}

} // namespace zov
