#include "app/zovini.h"
#include "support/fixtures.h"
#include "support/scriptedanswerer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov {
namespace {

class ZovIniTest : public ::testing::Test {
protected:
    std::optional<IniValues> load() { return ini.load(Language::English, kNominalScreen, ui); }
    void replace(int line, const QString &text) { ASSERT_TRUE(ini.replaceLines({{line, text}})); }
    QStringList defaults() const { return ZovIni::defaultLines(Language::English, kNominalScreen); }

    QTemporaryDir dir;
    ZovIni ini{dir.path()};
    test::ScriptedAnswerer ui;
};

TEST_F(ZovIniTest, TheDefaultFileHas51LinesAndVariousDirByLanguage)
{
    ASSERT_TRUE(ini.create(Language::German, QSize(1280, 1024)));
    const QStringList lines = ini.readLines();
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], "V3.5");
    EXPECT_EQ(lines[4], "LastPosition_x=339");
    EXPECT_EQ(lines[5], "LastPosition_y=276");
    EXPECT_EQ(lines[26], "Character=___   --_");
    EXPECT_EQ(lines[27], "Delimiter= - ");
    EXPECT_EQ(lines[29], "[userdefined directories]");
    EXPECT_EQ(lines[35], "VariousDir=Diverse");
    EXPECT_EQ(lines[49], "[exclude album-names]");
    EXPECT_EQ(lines[50], "[END]");
    EXPECT_EQ(ZovIni::defaultLines(Language::English, kNominalScreen)[35], "VariousDir=Various");
}

TEST_F(ZovIniTest, PositionalLinesAreReadByPosition)
{
    ini.create(Language::English, kNominalScreen);
    const struct {
        int line;
        const char *text;
        std::function<void(const IniValues &)> check;
    } cases[] = {
        {9, "Joliet=true", [](const IniValues &v) { EXPECT_TRUE(v.jolietChecked); }},
        {9, "Joliet=true ", [](const IniValues &v) { EXPECT_FALSE(v.jolietChecked); }},
        {10, "Whatever=12", [](const IniValues &v) { EXPECT_EQ(v.page(), QLatin1Char('2')); }},
        {28, "Delimiter= -- ", [](const IniValues &v) { EXPECT_EQ(v.delimiter, " --"); }},
        {4, "Size=800*600",
         [](const IniValues &v) {
             EXPECT_EQ(v.width, "800");
             EXPECT_EQ(v.height, "600");
         }},
        {12, "WinAmp=/usr/bin/audacious",
         [](const IniValues &v) { EXPECT_EQ(v.playerPath, "/usr/bin/audacious"); }},
        {25, "nummern2=2",
         [](const IniValues &v) {
             EXPECT_EQ(v.numberRelativePosition, RelativePosition::BeforeTitle);
         }},
        // A code that names no position or brackets reads as none.
        {24, "nummern1=7",
         [](const IniValues &v) { EXPECT_EQ(v.numberFixedPosition, FixedPosition::None); }},
        {25, "nummern2=x",
         [](const IniValues &v) { EXPECT_EQ(v.numberRelativePosition, RelativePosition::None); }},
        {26, "brackets=9",
         [](const IniValues &v) { EXPECT_EQ(v.numberBrackets, NumberBrackets::None); }},
        {17, "Clean1=false", [](const IniValues &v) { EXPECT_FALSE(v.cleanup.capitalize); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ini.create(Language::English, kNominalScreen);
        replace(c.line, QString::fromLatin1(c.text));
        const auto v = load();
        ASSERT_TRUE(v);
        c.check(*v);
    }
}

TEST_F(ZovIniTest, ListsAndTheirEdgeCases)
{
    QStringList lines = defaults();
    const qsizetype users = lines.indexOf("[userdefined directories]");
    lines.insert(users + 1, "F2=/music/two");
    lines.insert(users + 2, "F5=/music/five");
    const qsizetype programs = lines.indexOf("[external programs]");
    lines.insert(programs + 1, "Edit=/usr/bin/editor --opt=1");
    lines.insert(programs + 2, "NoEquals");
    const qsizetype exclusions = lines.indexOf("[exclude album-names]");
    lines.insert(exclusions + 1, "Greatest Hits");
    lines.insert(exclusions + 2, "");
    lines.insert(exclusions + 3, "Greatest Hits");
    ASSERT_TRUE(ini.writeLines(lines));

    const auto v = load();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->userDirectories[0], "/music/two");
    EXPECT_EQ(v->userDirectories[1], "/music/five");
    EXPECT_EQ(v->userDirectories[2], "");
    EXPECT_EQ(v->programCaptions[0], "Edit");
    EXPECT_EQ(v->programPaths[0], "/usr/bin/editor --opt=1");
    EXPECT_EQ(v->programCaptions[1], "NoEquals");
    EXPECT_EQ(v->structure[0], "artist&album");
    EXPECT_EQ(v->structure[14], "true");
    EXPECT_EQ(v->excludedAlbums, (QStringList{"", "Greatest Hits"}));
}

TEST_F(ZovIniTest, AStructureSectionCutShortKeepsItsDefaultsThroughASave)
{
    // The file ends three lines into the structure section: the rest are the defaults, also
    // after a shutdown save has put "[END]" where the missing lines were.
    QStringList lines = defaults();
    lines = lines.mid(0, lines.indexOf("[directory structure]") + 4);
    ASSERT_TRUE(ini.writeLines(lines));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto v = load();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->structure[0], "artist&album");
        EXPECT_EQ(v->structure[14], "true");
        EXPECT_TRUE(v->excludedAlbums.isEmpty());
        ASSERT_TRUE(ini.saveAtShutdown(IniShutdownState{}));
    }
}

TEST_F(ZovIniTest, MigrationKeepsTheUserLinesAndSaysSo)
{
    QStringList old = defaults();
    old[0] = "V3.0";
    old[7] = "SelectionBoxes=210";
    old[26] = "Character=abcdefghi";
    old.insert(old.indexOf("[userdefined directories]") + 1, "F1=/music");
    old.insert(old.indexOf("[exclude album-names]") + 1, "Live");
    ASSERT_TRUE(ini.writeLines(old));
    ui.expect(BoxKind::Error, ZovIni::migrationMessage());
    const auto v = load();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->selectionDigits, "012"); // back to the default
    EXPECT_EQ(v->characters, "abcdefghi");
    EXPECT_EQ(v->userDirectories[0], "/music");
    EXPECT_EQ(v->excludedAlbums, QStringList{"Live"});
    EXPECT_EQ(ini.readLines().first(), "V3.5");
}

TEST_F(ZovIniTest, TheShutdownSaveRewritesTheGeneralLinesAndLosesNothing)
{
    QStringList lines = defaults();
    lines.insert(lines.indexOf("[userdefined directories]") + 1, "no equals sign here");
    for (int i = 1; i <= 8; ++i) { // more than six entries
        lines.insert(lines.indexOf("[external programs]") + i,
                     QStringLiteral("P%1=/bin/p%1").arg(i));
    }
    for (int i = 0; i < 80; ++i) { // longer than 100 lines
        lines.insert(lines.indexOf("[END]"), QStringLiteral("Album %1").arg(i));
    }
    lines.removeLast(); // and no [END]
    ASSERT_TRUE(ini.writeLines(lines));

    IniShutdownState state;
    state.width = 700;
    state.rename.secondSelection = Field::Title;
    state.rename.autoSelection = Field::None;
    state.playerPath = "";
    state.lastDirectory = "/music";
    ASSERT_TRUE(ini.saveAtShutdown(state));
    const QStringList saved = ini.readLines();
    EXPECT_EQ(saved[3], "Size=700*471");
    EXPECT_EQ(saved[7], "SelectionBoxes=023");
    EXPECT_EQ(saved[11], "WinAmp=.");
    EXPECT_EQ(saved[12], "LastDir=/music");
    EXPECT_EQ(saved[16], "Clean1=true");
    EXPECT_EQ(saved.mid(26), lines.mid(26) + QStringList{"[END]"});

    ASSERT_TRUE(ini.repairPlayerPath());
    EXPECT_EQ(ini.readLines()[11], "WinAmp=.");
    EXPECT_EQ(ini.readLines().size(), saved.size());
}

TEST_F(ZovIniTest, RenameSettingsComeFromTheFile)
{
    ini.create(Language::English, kNominalScreen);
    ASSERT_TRUE(ini.replaceLines({{8, "SelectionBoxes=231"},
                                  {24, "nummern1=-1"},
                                  {25, "nummern2=2"},
                                  {26, "brackets=3"},
                                  {27, "Character=+"},
                                  {28, "Delimiter=_"}}));
    RenameSettings s;
    load()->applyTo(s, true);
    EXPECT_EQ(s.firstSelection, Field::Title);
    EXPECT_EQ(s.secondSelection, Field::None);
    EXPECT_EQ(s.autoSelection, Field::Album);
    EXPECT_EQ(s.numberFixedPosition, FixedPosition::None);
    EXPECT_EQ(s.numberRelativePosition, RelativePosition::BeforeTitle);
    EXPECT_EQ(s.numberBrackets, NumberBrackets::Round);
    EXPECT_EQ(s.replacementChars, "+__   --_"); // only the first entry given
    EXPECT_EQ(s.delimiter, "_");
}

TEST_F(ZovIniTest, TheDialogsWriteTheirOwnLinesOnly)
{
    ASSERT_TRUE(ini.create(Language::English, kNominalScreen));
    replace(13, "LastDir=/music");
    const QStringList before = ini.readLines();
    ASSERT_TRUE(ini.writeTrackPositions(FixedPosition::None, RelativePosition::BeforeComment,
                                        NumberBrackets::Curly));
    ASSERT_TRUE(ini.writeCharacters("abcdefghi", "~"));
    QStringList expected = before;
    expected[23] = "nummern1=-1";
    expected[24] = "nummern2=3";
    expected[25] = "brackets=2";
    expected[26] = "Character=abcdefghi";
    expected[27] = "Delimiter=~";
    EXPECT_EQ(ini.readLines(), expected);
    const ZovIni::Characters stored = ini.readCharacters({"123456789", " - "});
    EXPECT_EQ(stored.characters, "abcdefghi");
    EXPECT_EQ(stored.delimiter, "~");

    // Without the file, the defaults; with a short line, the defaults after it.
    replace(27, "Character=+");
    EXPECT_EQ(ini.readCharacters({"123456789", " - "}).characters, "+23456789");
    ASSERT_TRUE(QFile::remove(ini.path()));
    EXPECT_EQ(ini.readCharacters({"123456789", " - "}).delimiter, " - ");
}

TEST_F(ZovIniTest, AWriteThatFailsSaysWhy)
{
    // The config directory is a file: nothing can be read or written there.
    const QString notADirectory = test::writeFile(dir.filePath("config"), "x");
    const ZovIni broken(notADirectory);
    QString error;
    EXPECT_FALSE(broken.writeCharacters("abcdefghi", "~", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(broken.writeTrackPositions(FixedPosition::End, RelativePosition::None,
                                            NumberBrackets::None, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(test::readFile(notADirectory), "x");
    EXPECT_TRUE(ZovIni::writeFailedMessage(error).contains(error));
    setLanguage(Language::German);
    EXPECT_TRUE(ZovIni::writeFailedMessage(error).startsWith("Die Einstellungen konnten nicht"));
    setLanguage(Language::English);
}

} // namespace
} // namespace zov
