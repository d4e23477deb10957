#include "structure/structuresettings.h"

#include "platform/namerules.h"

namespace zov {
namespace {

constexpr qint64 kBytesPerMinute = 9203595;
constexpr qint64 kBytesPerMegabyte = 1048576;

const char *const kKeys[StructureSettings::kLines] = {
    "CreateDir", "VariousDir", "ArtistRepeatings", "VariousRepeatings", "CDR",
    "useful1",   "useful2",    "useful3",          "useful4",           "show1",
    "show2",     "show3",      "search1",          "search2",           "search3"};

int numberIn(const QString &value, int low, int high, int fallback)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= low && n <= high ? n : fallback;
}

bool on(const QString &value)
{
    return value == QLatin1String("true");
}

QString text(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString createDirsText(CreateDirs c)
{
    switch (c) {
    case CreateDirs::Artist:
        return QStringLiteral("artist");
    case CreateDirs::Album:
        return QStringLiteral("album");
    case CreateDirs::ArtistAndAlbum:
        break;
    }
    return QStringLiteral("artist&album");
}

} // namespace

StructureSettings StructureSettings::fromValues(const std::array<QString, kLines> &v,
                                                const QStringList &excluded)
{
    StructureSettings s;
    s.createDirs = v[0] == QLatin1String("artist")  ? CreateDirs::Artist
                   : v[0] == QLatin1String("album") ? CreateDirs::Album
                                                    : CreateDirs::ArtistAndAlbum;
    s.variousDir = v[1];
    s.artistRepeatings = numberIn(v[2], 1, 99, s.artistRepeatings);
    s.variousRepeatings = numberIn(v[3], 1, 99, s.variousRepeatings);
    s.cdrMegabytes = numberIn(v[4], 44, 790, s.cdrMegabytes);
    bool *const switches[] = {&s.albumAndSamplerDirs, &s.multiCd,     &s.useExclusions,
                              &s.packOnCdr,           &s.showOnGo,    &s.showOnCheckbox,
                              &s.showOnPopup,         &s.searchAlbum, &s.searchSampler,
                              &s.searchVarious};
    for (std::size_t k = 0; k < std::size(switches); ++k) {
        *switches[k] = on(v[k + 5]);
    }
    s.excludedAlbums = excluded;
    return s;
}

QStringList StructureSettings::sectionLines() const
{
    const QString values[kLines] = {createDirsText(createDirs),
                                    variousDir,
                                    QString::number(artistRepeatings),
                                    QString::number(variousRepeatings),
                                    QString::number(cdrMegabytes),
                                    text(albumAndSamplerDirs),
                                    text(multiCd),
                                    text(useExclusions),
                                    text(packOnCdr),
                                    text(showOnGo),
                                    text(showOnCheckbox),
                                    text(showOnPopup),
                                    text(searchAlbum),
                                    text(searchSampler),
                                    text(searchVarious)};
    QStringList lines;
    for (int k = 0; k < kLines; ++k) {
        lines << QLatin1String(kKeys[k]) + QLatin1Char('=') + values[k];
    }
    return lines;
}

int cdrMinutesOf(int megabytes)
{
    return int(qint64(megabytes) * kBytesPerMegabyte / kBytesPerMinute);
}

int cdrMegabytesOf(int minutes)
{
    return int(qint64(minutes) * kBytesPerMinute / kBytesPerMegabyte + 1);
}

bool isValidVariousName(const QString &name)
{
    constexpr qsizetype kMaxNameBytes = 255;
    if (name.trimmed().isEmpty() || name.startsWith(QLatin1Char('.')) ||
        name.toUtf8().size() > kMaxNameBytes) {
        return false; // "." and ".." included; a hidden directory would not be seen
    }
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.'))) {
        return false; // FAT, Joliet and Samba drop or refuse a name that ends so
    }
    for (const QChar c : name) {
        if (isForbiddenNameChar(c.unicode()) || c.unicode() < 0x20) {
            return false;
        }
    }
    return true;
}

} // namespace zov
