#include "rename/namecomposer.h"

#include "platform/namerules.h"
#include "rename/numberextraction.h"
#include "tag/tagreader.h"

namespace zov {
namespace {

constexpr int kMaxExtendedTitle = 78;
constexpr int kMaxExtendedArtistAlbum = 54;

const QString &longText(const TagInfo &tag, Field field)
{
    switch (field) {
    case Field::Artist:
        return tag.longArtist;
    case Field::Album:
        return tag.longAlbum;
    default:
        return tag.longTitle;
    }
}

const QString &shortText(const TagInfo &tag, Field field)
{
    switch (field) {
    case Field::Artist:
        return tag.artist;
    case Field::Album:
        return tag.album;
    default:
        return tag.title;
    }
}

// Cuts the long texts and the comment of `tag` to the Joliet budget.
void applyJolietBudget(TagInfo &tag, const QList<Field> &elements, const RenameSettings &s)
{
    const int d = int(s.delimiter.size());
    const int n = int(elements.size());
    const bool titleAmong = elements.contains(Field::Title);
    const bool commentPresent = s.appendComment && !tag.comment.isEmpty();
    QString &title = tag.longTitle;
    QString &artist = tag.longArtist;
    QString &album = tag.longAlbum;

    if (n == 1) {
        const int b = s.appendComment ? 57 - 2 * d : 57 - d;
        const int m = (s.appendComment && commentPresent) ? 2 * b / 3 : b;
        title = cutTo(title, m);
        album = cutTo(album, m);
        artist = cutTo(artist, m);
        if (s.appendComment) {
            tag.comment = cutTo(tag.comment, b - int(longText(tag, elements[0]).size()));
        }
    } else if (n == 2 && s.appendComment) {
        const int b = 57 - 3 * d;
        title = cutTo(title, 5 * b / 10);
        if (titleAmong) {
            const int m = commentPresent ? 3 * b / 10 : b - int(title.size());
            artist = cutTo(artist, m);
            album = cutTo(album, m);
        } else {
            artist = cutTo(artist, 5 * b / 10);
            album = cutTo(album, commentPresent ? 3 * b / 10 : b - int(artist.size()));
        }
        tag.comment = cutTo(tag.comment, b - int(longText(tag, elements[0]).size()) -
                                             int(longText(tag, elements[1]).size()));
    } else if (n == 2) {
        const int b = 57 - 2 * d;
        title = cutTo(title, 3 * b / 5);
        if (titleAmong) {
            artist = cutTo(artist, b - int(title.size()));
            album = cutTo(album, b - int(title.size()));
        } else {
            artist = cutTo(artist, 3 * b / 5);
            album = cutTo(album, b - int(artist.size()));
        }
    }
}

// Holds a name to kMaxNameChars characters and kMaxNameBytes bytes of UTF-8.
QString holdLength(QString name)
{
    name = cutTo(name, kMaxNameChars);
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        int width = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            width = 4;
        }
        if (bytes + width > kMaxNameBytes) {
            name.truncate(i);
            break;
        }
        bytes += width;
        if (width == 4) {
            ++i;
        }
    }
    return name;
}

// Removes doubled delimiters, one pass from left to right over the positions of the name as
// it was before the pass.
void removeDoubledDelimiters(QString &name, const QString &d)
{
    if (d.isEmpty()) {
        return;
    }
    const qsizetype last = name.size() - 2 * d.size();
    for (qsizetype p = 0; p < last; ++p) {
        if (QStringView(name).mid(p).startsWith(d) &&
            QStringView(name).mid(p + d.size()).startsWith(d)) {
            name.remove(p, d.size());
        }
    }
}

QString bracketed(const QString &number, NumberBrackets brackets)
{
    switch (brackets) {
    case NumberBrackets::Square:
        return QLatin1Char('[') + number + QLatin1Char(']');
    case NumberBrackets::Curly:
        return QLatin1Char('{') + number + QLatin1Char('}');
    case NumberBrackets::Round:
        return QLatin1Char('(') + number + QLatin1Char(')');
    case NumberBrackets::None:
        break;
    }
    return number;
}

// The number a name keeps (with its brackets; empty for none) and its place.
struct KeptNumber {
    QString text;
    FixedPosition fixed = FixedPosition::None;
    RelativePosition relative = RelativePosition::None;
};

KeptNumber keptNumber(const TagInfo &tag, const QString &oldFileName, const RenameSettings &s)
{
    KeptNumber number;
    if (tag.trackText != QLatin1String("0")) {
        number = {tag.trackText, s.numberFixedPosition, s.numberRelativePosition};
    } else {
        // A number from the old name always goes first.
        number = {extractNumber(oldFileName), FixedPosition::Beginning, RelativePosition::None};
    }
    if (!number.text.isEmpty()) {
        number.text = bracketed(number.text, s.numberBrackets);
    }
    return number;
}

QString compose(const TagInfo &tag, const QString &oldFileName, const RenameSettings &s,
                const QList<Field> &elements)
{
    using Fixed = FixedPosition;
    using Relative = RelativePosition;
    static constexpr Fixed kAfter[] = {Fixed::AfterFirst, Fixed::AfterSecond, Fixed::AfterThird};
    const QString &d = s.delimiter;
    const int n = int(elements.size());
    const KeptNumber kept = keptNumber(tag, oldFileName, s);
    const QString &number = kept.text;
    const Fixed fixed = kept.fixed;
    const Relative relative = kept.relative;
    const bool placed = s.keepNumbers && !number.isEmpty();

    QString name;
    if (placed && (fixed == Fixed::Beginning || (fixed == Fixed::AfterSecond && n == 1) ||
                   (fixed == Fixed::AfterThird && n < 3))) {
        name += number + d;
    }
    bool wentIn = false;
    for (int i = 1; i <= n; ++i) {
        const Field field = elements[i - 1];
        if (i > 1) {
            name += d;
        }
        if (placed && relative == positionBefore(field)) {
            name += number + d;
            wentIn = true;
        }
        name += longText(tag, field);
        if (placed && fixed == kAfter[i - 1]) {
            name += d + number;
        }
    }
    if (placed && !wentIn &&
        (relative == Relative::BeforeAlbum || relative == Relative::BeforeTitle)) {
        name += d + number;
    }
    if (placed && !wentIn && relative == Relative::BeforeArtist) {
        name.prepend(number + d); // "before artist" without an artist: at the beginning
    }
    if (s.appendComment) {
        if (placed && relative == Relative::BeforeComment) {
            name += d + number;
        }
        if (!tag.comment.isEmpty()) {
            name += d + tag.comment;
        }
    } else if (placed && relative == Relative::BeforeComment) {
        name += d + number;
    }
    if (placed && fixed == Fixed::End) {
        name += d + number;
    }
    return name;
}

} // namespace

QString cutTo(const QString &text, int m)
{
    if (m <= 0) {
        return {};
    }
    if (m >= text.size()) {
        return text;
    }
    const bool splitsPair = text[m - 1].isHighSurrogate() && text[m].isLowSurrogate();
    return text.left(splitsPair ? m - 1 : m);
}

TagInfo readTagForRename(const QString &path, const RenameSettings &settings,
                         Interaction &interaction)
{
    const ByteReplacement replacement(settings.replacementChars);
    TagInfo tag = get_id3tag(path, interaction, {&replacement});
    cutLongFieldsForRename(tag);
    return tag;
}

void cutLongFieldsForRename(TagInfo &tag)
{
    tag.longTitle = cutTo(tag.longTitle, kMaxExtendedTitle);
    tag.longArtist = cutTo(tag.longArtist, kMaxExtendedArtistAlbum);
    tag.longAlbum = cutTo(tag.longAlbum, kMaxExtendedArtistAlbum);
}

bool isComposable(const TagInfo &tag, const RenameSettings &settings)
{
    for (const Field f : settings.elements()) {
        if (shortText(tag, f).isEmpty()) {
            return false;
        }
    }
    return true;
}

std::optional<QString> composeRunName(const TagInfo &tag, const QString &oldFileName,
                                      const RenameSettings &settings)
{
    if (!isComposable(tag, settings)) {
        return std::nullopt;
    }
    const QList<Field> elements = settings.elements();
    TagInfo cut = tag;
    if (settings.joliet) {
        applyJolietBudget(cut, elements, settings);
    }
    QString name = cutTo(compose(cut, oldFileName, settings, elements), kMaxNameChars);
    removeDoubledDelimiters(name, settings.delimiter);
    unhideName(name);
    return holdLength(name);
}

QString composeLiveName(const TagInfo &tag, const QString &oldFileName,
                        const RenameSettings &settings)
{
    if (!isComposable(tag, settings)) {
        return {};
    }
    QString name = compose(tag, oldFileName, settings, settings.elements());
    removeDoubledDelimiters(name, settings.delimiter);
    return name;
}

QString userDefinedName(int counter, const RenameSettings &settings)
{
    if (settings.keepNumbers) {
        return holdLength(settings.userDefinedText);
    }
    return holdLength(QString::number(counter).rightJustified(2, QLatin1Char('0')) +
                      settings.delimiter + settings.userDefinedText);
}

} // namespace zov
