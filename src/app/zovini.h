#pragma once

#include "cleanup/cleanupoptions.h"
#include "platform/interaction.h"
#include "platform/language.h"
#include "rename/renamesettings.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zov {

// ZOV.INI as read: the values of the positional lines and of the lists after them. What a
// window does with them (menus, boxes, position) is the window's business.
struct IniValues {
    QString width, height;      // line 4, around the "*"
    QString left, top;          // lines 5 and 6
    QString positionFlag;       // line 7: "true" starts at the saved position
    QString selectionDigits;    // line 8
    bool jolietChecked = false; // line 9 is exactly "Joliet=true" long; else the box stays
    QString pageLine;           // line 10, whole; its last character names the page
    QString hints;              // line 11: "On" or "Off"
    QString playerPath;         // line 12: "." when none is chosen
    QString lastDirectory;      // line 13
    int fontSize = 8;           // line 14
    CleanupOptions cleanup;     // lines 17 to 23
    // Lines 24 to 26; a code that names no position reads as None.
    FixedPosition numberFixedPosition = FixedPosition::Beginning;
    RelativePosition numberRelativePosition = RelativePosition::None;
    NumberBrackets numberBrackets = NumberBrackets::None;
    QString characters; // line 27: entry i replaces replacement character i
    QString delimiter;  // line 28, at most 3 characters
    std::array<QString, 6> userDirectories;
    std::array<QString, 6> programCaptions;
    std::array<QString, 6> programPaths;
    std::array<QString, 15> structure;
    QStringList excludedAlbums; // sorted, no duplicates

    // The page that line 10 names: '0', '1' or '2'.
    QChar page() const { return pageLine.isEmpty() ? QLatin1Char('0') : pageLine.back(); }
    // Applies the rename settings the file holds (selection boxes only when asked: they are
    // taken over at start only).
    void applyTo(RenameSettings &settings, bool withSelections) const;
};

// What the shutdown save writes into lines 1 to 26.
struct IniShutdownState {
    int width = 601, height = 471, left = 0, top = 0;
    bool startAtLastPosition = true;
    RenameSettings rename;
    QChar page = QLatin1Char('0');
    QString hints = QStringLiteral("On");
    QString playerPath;
    QString lastDirectory;
    int fontSize = 8;
    int filterState = 0;
    bool sortIgnoringNonCharacters = false;
    CleanupOptions cleanup;
};

// The line-positional settings file ZOV.INI in the config directory. Every writer replaces
// only its own lines and copies every other line through, and replaces the file atomically.
class ZovIni {
public:
    explicit ZovIni(const QString &configDir);
    const QString &path() const { return m_path; }
    bool exists() const;

    // create_ini: the default file; `screen` centres the window, `language` picks VariousDir.
    bool create(Language language, QSize screen, QString *error = nullptr);
    // load_ini: migrates an old file first (with its message), then reads every value.
    std::optional<IniValues> load(Language language, QSize screen, Interaction &interaction,
                                  QString *error = nullptr);
    // The values that the lines of a file in the current format hold (the second half of
    // load); positional lines missing at the end read as the defaults.
    static IniValues fromLines(QStringList lines, Language language, QSize screen);
    // The default file, as create() writes it.
    static QStringList defaultLines(Language language, QSize screen);

    QStringList readLines(QString *error = nullptr) const;
    bool writeLines(const QStringList &lines, QString *error = nullptr) const;
    // The common writer rule: replaces the given 1-based lines, keeps the others.
    bool replaceLines(const QList<std::pair<int, QString>> &replacements,
                      QString *error = nullptr) const;
    // The "Character" dialog's lines 27 and 28: the replacement characters (in the order of
    // kForbiddenNameChars) and the delimiter.
    [[nodiscard]] bool writeCharacters(const QString &characters, const QString &delimiter,
                                       QString *error = nullptr) const;
    // The "Tracknumbers" dialog's lines 24 to 26.
    [[nodiscard]] bool writeTrackPositions(FixedPosition fixed, RelativePosition relative,
                                           NumberBrackets brackets, QString *error = nullptr) const;
    // The structure properties' save: every line up to and including "[directory structure]"
    // stays, the fifteen `sectionLines` follow, then "[exclude album-names]", the `excluded`
    // strings and "[END]"; lines after the old "[END]" are kept. A file without that header
    // gets the sections after its last line.
    [[nodiscard]] bool writeStructure(const QStringList &sectionLines, const QStringList &excluded,
                                      QString *error = nullptr) const;
    // Lines 27 and 28 as stored, each entry over the given defaults; the defaults when the file
    // or a line is missing.
    struct Characters {
        QString characters;
        QString delimiter;
    };
    Characters readCharacters(Characters defaults) const;
    // Line 12 becomes "WinAmp=." (the player program is gone).
    bool repairPlayerPath(QString *error = nullptr) const;
    // The shutdown save: lines 1 to 26 from `state`, the rest copied up to "[END]".
    bool saveAtShutdown(const IniShutdownState &state, QString *error = nullptr) const;

    static QString migrationMessage();
    // The message for a write of the file that failed, `error` saying why.
    static QString writeFailedMessage(const QString &error);

private:
    bool migrate(Language language, QSize screen, QString *error);
    QString m_path;
};

// The screen size assumed for a file written without a screen (zov-cli).
constexpr QSize kNominalScreen(1920, 1080);

} // namespace zov
