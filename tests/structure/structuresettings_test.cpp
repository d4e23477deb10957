#include "app/zovini.h"
#include "structure/structuresettings.h"
#include "support/scriptedanswerer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

class StructureSettingsTest : public ::testing::Test {
protected:
    std::optional<IniValues> load() { return ini.load(Language::English, kNominalScreen, ui); }
    StructureSettings settings()
    {
        const auto v = load();
        EXPECT_TRUE(v);
        return StructureSettings::fromValues(v->structure, v->excludedAlbums);
    }
    QTemporaryDir dir;
    ZovIni ini{dir.path()};
    test::ScriptedAnswerer ui;
};

TEST_F(StructureSettingsTest, ANewFileHoldsTheDefaultsAndWritesThemBackAsTheyWere)
{
    ASSERT_TRUE(ini.create(Language::English, kNominalScreen));
    const QStringList before = ini.readLines();
    const StructureSettings s = settings();
    EXPECT_EQ(s.createDirs, CreateDirs::ArtistAndAlbum);
    EXPECT_EQ(s.variousDir, "Various");
    EXPECT_EQ(s.artistRepeatings, 8);
    EXPECT_EQ(s.variousRepeatings, 4);
    EXPECT_EQ(s.cdrMegabytes, 650);
    EXPECT_TRUE(s.albumAndSamplerDirs && s.multiCd && s.useExclusions);
    EXPECT_FALSE(s.packOnCdr);
    EXPECT_TRUE(s.showOnGo && s.showOnCheckbox && s.showOnPopup);
    EXPECT_TRUE(s.searchAlbum && s.searchSampler && s.searchVarious);
    EXPECT_TRUE(s.excludedAlbums.isEmpty());
    ASSERT_TRUE(ini.writeStructure(s.sectionLines(), s.excludedAlbums));
    EXPECT_EQ(ini.readLines(), before);
}

TEST_F(StructureSettingsTest, ValuesAreReadByPositionAndHeldToTheirRanges)
{
    std::array<QString, StructureSettings::kLines> v;
    v.fill("true");
    const struct {
        const char *createDir, *artistRepeatings, *cdr, *useful4;
        CreateDirs createDirs;
        int repeatings, megabytes;
        bool pack;
    } cases[] = {
        {"album", "12", "700", "true", CreateDirs::Album, 12, 700, true},
        {"artist", "0", "43", "True", CreateDirs::Artist, 8, 650, false},
        {"Artist", "100", "791", "yes", CreateDirs::ArtistAndAlbum, 8, 650, false},
        {"artist&album", " 99 ", "790", "", CreateDirs::ArtistAndAlbum, 99, 790, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.createDir);
        v[0] = c.createDir;
        v[2] = c.artistRepeatings;
        v[4] = c.cdr;
        v[8] = c.useful4;
        const StructureSettings s = StructureSettings::fromValues(v, {});
        EXPECT_EQ(s.createDirs, c.createDirs);
        EXPECT_EQ(s.artistRepeatings, c.repeatings);
        EXPECT_EQ(s.cdrMegabytes, c.megabytes);
        EXPECT_EQ(s.packOnCdr, c.pack);
    }
}

TEST_F(StructureSettingsTest, TheSaveReplacesEverythingAfterTheSectionHeader)
{
    ASSERT_TRUE(ini.create(Language::English, kNominalScreen));
    QStringList lines = ini.readLines();
    const qsizetype header = lines.indexOf("[directory structure]");
    ASSERT_GT(header, 0);
    lines << "a line after [END]";
    ASSERT_TRUE(ini.writeLines(lines));

    StructureSettings s = settings();
    s.createDirs = CreateDirs::Album;
    s.variousDir = "Diverse";
    s.cdrMegabytes = 703;
    s.packOnCdr = true;
    s.excludedAlbums = {"AB", "Live", "ab"};
    ASSERT_TRUE(ini.writeStructure(s.sectionLines(), s.excludedAlbums));
    const QStringList saved = ini.readLines();
    EXPECT_EQ(saved.mid(0, header + 1), lines.mid(0, header + 1));
    EXPECT_EQ(saved.mid(header + 1), (QStringList{"CreateDir=album",
                                                  "VariousDir=Diverse",
                                                  "ArtistRepeatings=8",
                                                  "VariousRepeatings=4",
                                                  "CDR=703",
                                                  "useful1=true",
                                                  "useful2=true",
                                                  "useful3=true",
                                                  "useful4=true",
                                                  "show1=true",
                                                  "show2=true",
                                                  "show3=true",
                                                  "search1=true",
                                                  "search2=true",
                                                  "search3=true",
                                                  "[exclude album-names]",
                                                  "AB",
                                                  "Live",
                                                  "ab",
                                                  "[END]",
                                                  "a line after [END]"}));
    const StructureSettings back = settings();
    EXPECT_EQ(back.createDirs, CreateDirs::Album);
    EXPECT_EQ(back.cdrMegabytes, 703);
    EXPECT_EQ(back.excludedAlbums, (QStringList{"AB", "Live", "ab"}));

    // A file without the section gets it after its last line.
    ASSERT_TRUE(ini.writeLines(saved.mid(0, header)));
    ASSERT_FALSE(ini.readLines().contains("[END]"));
    ASSERT_TRUE(ini.writeStructure(s.sectionLines(), {}));
    const QStringList appended = ini.readLines();
    EXPECT_EQ(appended.mid(0, header + 1), saved.mid(0, header + 1));
    EXPECT_EQ(appended.back(), "[END]");
}

TEST(StructureRules, MinutesAndMegabytesAndTheVariousName)
{
    const struct {
        int megabytes, minutes;
    } toMinutes[] = {{650, 74}, {700, 79}, {44, 5}, {790, 90}};
    for (const auto &c : toMinutes) {
        EXPECT_EQ(cdrMinutesOf(c.megabytes), c.minutes) << c.megabytes;
    }
    const struct {
        int minutes, megabytes;
    } toMegabytes[] = {{74, 650}, {80, 703}, {79, 694}};
    for (const auto &c : toMegabytes) {
        EXPECT_EQ(cdrMegabytesOf(c.minutes), c.megabytes) << c.minutes;
    }
    for (const char *good : {"Various", "Diverse", "Var ious", "~x"}) {
        EXPECT_TRUE(isValidVariousName(good)) << good;
    }
    for (const char *bad : {"", "  ", "Var/", "/Var", ".", "..", ".hidden", "a:b", "a\nb",
                            "Various.", "Various ", "Var. . "}) {
        EXPECT_FALSE(isValidVariousName(bad)) << bad;
    }
}

} // namespace
} // namespace zov
