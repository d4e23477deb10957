#include "tag/genres.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace zov {
namespace {

// The published ID3v1 list with its extensions. Eight names (40, 64, 81, 89, 92, 118, 123,
// 144) are spelled as ZOV has always shown and matched them.
constexpr std::array<const char *, kNamedGenres> kGenres = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "Alternative Rock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native US",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    "Folk",
    "Fol-Rock",
    "National Folk",
    "Swing",
    "Fast Fusion",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bleugrass",
    "Avantgarde",
    "Gothic Rock",
    "Progrssive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhytmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock",
    "Drum Solo",
    "Acapella",
    "Euro-House",
    "Dance Hall",
    "Goa",
    "Drum & Bass",
    "Club-House",
    "Hardcore",
    "Terror",
    "Indie",
    "BritPop",
    "Afro-Punk",
    "Polsk Punk",
    "Beat",
    "Christian Gangsta Rap",
    "Heavy Metal",
    "Black Metal",
    "Crossover",
    "Contemporary Christian",
    "Christian Rock",
    "Merengue",
    "Salsa",
    "Trash Metal",
};

} // namespace

QString genreName(quint8 index)
{
    return index < kNamedGenres ? QString::fromLatin1(kGenres[index]) : QString();
}

std::optional<quint8> genreIndex(const QString &name)
{
    if (name.isEmpty()) {
        return quint8(255);
    }
    static const QHash<QString, quint8> byName = [] {
        QHash<QString, quint8> h;
        for (int i = 0; i < kNamedGenres; ++i) {
            h.insert(QString::fromLatin1(kGenres[i]), quint8(i)); // a later slot wins
        }
        return h;
    }();
    const auto it = byName.constFind(name);
    if (it == byName.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QList<quint8> genresSorted()
{
    QList<quint8> order;
    order.reserve(kNamedGenres);
    for (int i = 0; i < kNamedGenres; ++i) {
        order.append(quint8(i));
    }
    std::stable_sort(order.begin(), order.end(), [](quint8 a, quint8 b) {
        return QString::compare(genreName(a), genreName(b), Qt::CaseInsensitive) < 0;
    });
    return order;
}

} // namespace zov
