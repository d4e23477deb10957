#include "platform/language.h"
#include "platform/fileops.h"
#include "platform/systemerror.h"
#include "platform/textlines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zov {
namespace {

TEST(Language, SwitchesTranslatedTextsBothWays)
{
    const auto text = [] { return QCoreApplication::translate("RenameSettings", "Artist"); };
    setLanguage(Language::German);
    EXPECT_EQ(currentLanguage(), Language::German);
    EXPECT_EQ(text(), QStringLiteral("Interpret"));
    setLanguage(Language::English);
    EXPECT_EQ(text(), QStringLiteral("Artist"));
}

// Qt's own texts, such as the standard buttons of a message box, follow the language too.
TEST(Language, SwitchesQtsOwnTextsBothWays)
{
    ASSERT_TRUE(QFileInfo::exists(qtTranslationFile()))
        << qtTranslationFile().toStdString() << " is missing (Debian: qt6-translations-l10n)";
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const auto own = [] { return QCoreApplication::translate("RenameSettings", "Artist"); };
    setLanguage(Language::German);
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(own(), QStringLiteral("Interpret"));
    setLanguage(Language::English);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(own(), QStringLiteral("Artist"));
    setLanguage(Language::German); // and again, after the translations were taken away
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    setLanguage(Language::English);
}

// The reasons of failed file operations that the window shows, in the interface language:
// English as the C library says them whatever the locale, German from the program's texts;
// the same for the English reason Qt gives.
TEST(Language, SystemErrorReasonsFollowTheLanguage)
{
    const struct {
        int error;
        const char *english;
        const char *german;
    } cases[] = {
        {EEXIST, "File exists", "Die Datei existiert bereits"},
        {ENOENT, "No such file or directory", "Datei oder Verzeichnis nicht gefunden"},
        {EACCES, "Permission denied", "Keine Berechtigung"},
        {EPERM, "Operation not permitted", "Der Vorgang ist nicht erlaubt"},
        {ENOSPC, "No space left on device", "Auf dem Datenträger ist kein Platz mehr frei"},
        {EROFS, "Read-only file system", "Das Dateisystem ist schreibgeschützt"},
        {EXDEV, "Invalid cross-device link", "Ungültige Verknüpfung über Dateisystemgrenzen hinweg"},
        {ENOTEMPTY, "Directory not empty", "Das Verzeichnis ist nicht leer"},
        {EISDIR, "Is a directory", "Ist ein Verzeichnis"},
        {ENOTDIR, "Not a directory", "Ist kein Verzeichnis"},
        {ENAMETOOLONG, "File name too long", "Der Dateiname ist zu lang"},
        {EIO, "Input/output error", "Ein-/Ausgabefehler"},
        {EBUSY, "Device or resource busy", "Das Gerät oder die Ressource ist belegt"},
    };
    for (const auto &c : cases) {
        const QString english = QString::fromUtf8(c.english);
        const QString german = QString::fromUtf8(c.german);
        setLanguage(Language::English);
        EXPECT_EQ(systemErrorText(c.error), english);
        EXPECT_EQ(fileErrorText(c.error, "/m/a.mp3"), english + ": /m/a.mp3");
        EXPECT_EQ(translatedSystemReason(english), english);
        EXPECT_EQ((RenameOutcome{RenameStatus::Failed, c.error}).message(), english);
        setLanguage(Language::German);
        EXPECT_EQ(systemErrorText(c.error), german) << c.english;
        EXPECT_EQ(fileErrorText(c.error, "/m/a.mp3"), german + ": /m/a.mp3");
        EXPECT_EQ(translatedSystemReason(english), german);
        EXPECT_EQ((RenameOutcome{RenameStatus::Failed, c.error}).message(), german);
    }
    // Any other reason is the system's own, and a text Qt gives of its own stays as it is.
    EXPECT_EQ(systemErrorText(EMLINK), QString::fromLocal8Bit(std::strerror(EMLINK)));
    EXPECT_EQ(translatedSystemReason("Unknown error"), "Unknown error");
    setLanguage(Language::English);
}

// A work file that cannot be read says why in the interface language.
TEST(Language, AWorkFileThatCannotBeReadSaysWhyInTheLanguage)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("fl.zov");
    QString error;
    setLanguage(Language::German);
    EXPECT_FALSE(readTextLines(missing, &error));
    EXPECT_EQ(error, "Datei oder Verzeichnis nicht gefunden: " + missing);
    setLanguage(Language::English);
    EXPECT_FALSE(readTextLines(missing, &error));
    EXPECT_EQ(error, "No such file or directory: " + missing);
}

TEST(Language, ParsesCommandLineAndRegistryNames)
{
    const struct {
        const char *text;
        bool ok;
        Language expected;
    } cases[] = {
        {"en", true, Language::English},    {"english", true, Language::English},
        {"de", true, Language::German},     {"german", true, Language::German},
        {"German", true, Language::German}, {"fr", false, Language::English},
        {"", false, Language::English},
    };
    for (const auto &c : cases) {
        Language l = Language::English;
        EXPECT_EQ(parseLanguage(QString::fromLatin1(c.text), &l), c.ok) << c.text;
        EXPECT_EQ(l, c.expected) << c.text;
    }
    EXPECT_EQ(registryLanguageName(Language::German), QStringLiteral("german"));
}

} // namespace
} // namespace zov
