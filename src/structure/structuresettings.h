#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace zov {

// Which name levels an album directory gets.
enum class CreateDirs { Artist, Album, ArtistAndAlbum };

// The settings of the directory structure commands: the fifteen lines of ZOV.INI's
// "[directory structure]" section, in their order, and the "[exclude album-names]" list.
struct StructureSettings {
    static constexpr int kLines = 15;

    CreateDirs createDirs = CreateDirs::ArtistAndAlbum;
    QString variousDir = QStringLiteral("Various");
    int artistRepeatings = 8;        // 1 to 99: the files that make an artist album or a sampler
    int variousRepeatings = 4;       // 1 to 99: the files that give a stray artist a directory
    int cdrMegabytes = 650;          // 44 to 790, of 1048576 bytes
    bool albumAndSamplerDirs = true; // useful1: "Album" and "Sampler" directories
    bool multiCd = true;             // useful2: CD subdirectories from "CD1, CD2..."
    bool useExclusions = true;       // useful3: the exclusion list (with searchSampler)
    bool packOnCdr = false;          // useful4: CD-R-sized directories
    bool showOnGo = true;            // show1
    bool showOnCheckbox = true;      // show2
    bool showOnPopup = true;         // show3
    bool searchAlbum = true;         // search1
    bool searchSampler = true;       // search2
    bool searchVarious = true;       // search3
    QStringList excludedAlbums;

    // From the values of the fifteen lines (the text after each line's first "="), as the
    // settings file is read: by position; a switch is on only when it is exactly "true"; a
    // number that is none, or out of its range, is the default.
    static StructureSettings fromValues(const std::array<QString, kLines> &values,
                                        const QStringList &excluded);
    // The fifteen lines as the properties dialog writes them.
    QStringList sectionLines() const;
};

// The CD-R capacity in minutes of audio, at 9203595 bytes a minute, and back: 650 MB is
// 74 minutes, 74 minutes 650 MB.
int cdrMinutesOf(int megabytes);
int cdrMegabytesOf(int minutes);

// A name the Various directory can have: not empty, ".", ".." or hidden, not ending in a
// space or a dot, no character a file name may not hold.
bool isValidVariousName(const QString &name);

} // namespace zov
