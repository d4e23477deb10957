#include "app/zovini.h"

#include "app/inisections.h"
#include "platform/textlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace zov {
namespace {

using inisection::kEnd;
using inisection::kExclusions;
using inisection::kPrograms;
using inisection::kStructure;
using inisection::kUserDirectories;

class Texts {
    Q_DECLARE_TR_FUNCTIONS(ZovIni)
};

constexpr int kPositionalLines = 28;
// The lines of the dialogs' settings, 1-based.
constexpr int kFixedPositionLine = 24;
constexpr int kRelativePositionLine = 25;
constexpr int kBracketsLine = 26;
constexpr int kCharactersLine = 27;
constexpr int kDelimiterLine = 28;
constexpr int kDelimiterLength = 3;
const QString kVersion = QStringLiteral("V3.5");

bool isTrue(const QString &line)
{
    return iniValueOf(line) == QLatin1String("true");
}

int intOf(const QString &line, int fallback)
{
    bool ok = false;
    const int v = iniValueOf(line).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString fixedPositionLine(FixedPosition p)
{
    return QStringLiteral("nummern1=%1").arg(codeOf(p));
}

QString relativePositionLine(RelativePosition p)
{
    return QStringLiteral("nummern2=%1").arg(codeOf(p));
}

QString bracketsLine(NumberBrackets b)
{
    return QStringLiteral("brackets=%1").arg(codeOf(b));
}

QStringList structureDefaults(Language language)
{
    return {QStringLiteral("CreateDir=artist&album"),
            language == Language::German ? QStringLiteral("VariousDir=Diverse")
                                         : QStringLiteral("VariousDir=Various"),
            QStringLiteral("ArtistRepeatings=8"),
            QStringLiteral("VariousRepeatings=4"),
            QStringLiteral("CDR=650"),
            QStringLiteral("useful1=true"),
            QStringLiteral("useful2=true"),
            QStringLiteral("useful3=true"),
            QStringLiteral("useful4=false"),
            QStringLiteral("show1=true"),
            QStringLiteral("show2=true"),
            QStringLiteral("show3=true"),
            QStringLiteral("search1=true"),
            QStringLiteral("search2=true"),
            QStringLiteral("search3=true")};
}

} // namespace

void IniValues::applyTo(RenameSettings &s, bool withSelections) const
{
    if (withSelections && selectionDigits.size() >= 3) {
        const auto field = [](QChar c, Field fallback) {
            const int d = c.digitValue();
            return d >= 0 && d <= 3 ? Field(d) : fallback;
        };
        s.firstSelection = field(selectionDigits[0], s.firstSelection);
        if (s.firstSelection == Field::None) {
            s.firstSelection = Field::Artist;
        }
        s.secondSelection = field(selectionDigits[1], s.secondSelection);
        s.autoSelection = field(selectionDigits[2], s.autoSelection);
    }
    if (jolietChecked) {
        s.joliet = true;
    }
    s.numberFixedPosition = numberFixedPosition;
    s.numberRelativePosition = numberRelativePosition;
    s.numberBrackets = numberBrackets;
    for (qsizetype i = 0; i < characters.size() && i < s.replacementChars.size(); ++i) {
        s.replacementChars[i] = characters[i];
    }
    s.delimiter = delimiter;
}

ZovIni::ZovIni(const QString &configDir) : m_path(configDir + QStringLiteral("/ZOV.INI")) {}

bool ZovIni::exists() const
{
    return QFile::exists(m_path);
}

QString ZovIni::writeFailedMessage(const QString &error)
{
    return Texts::tr("The settings could not be saved in ZOV.INI.\n\n%1").arg(error);
}

bool ZovIni::writeCharacters(const QString &characters, const QString &delimiter,
                             QString *error) const
{
    return replaceLines({{kCharactersLine, QStringLiteral("Character=") + characters},
                         {kDelimiterLine, QStringLiteral("Delimiter=") + delimiter}},
                        error);
}

bool ZovIni::writeTrackPositions(FixedPosition fixed, RelativePosition relative,
                                 NumberBrackets brackets, QString *error) const
{
    return replaceLines({{kFixedPositionLine, fixedPositionLine(fixed)},
                         {kRelativePositionLine, relativePositionLine(relative)},
                         {kBracketsLine, bracketsLine(brackets)}},
                        error);
}

bool ZovIni::writeStructure(const QStringList &sectionLines, const QStringList &excluded,
                            QString *error) const
{
    QString readError;
    QStringList lines = readLines(&readError);
    if (!readError.isEmpty()) {
        if (error) {
            *error = readError;
        }
        return false; // a file that cannot be read is not written over
    }
    // What follows the old "[END]" belongs to no section and is kept, as every writer keeps it.
    const qsizetype header = lines.indexOf(kStructure);
    const qsizetype end = header >= 0 ? lines.indexOf(kEnd, header + 1) : -1;
    const QStringList after = end >= 0 ? lines.mid(end + 1) : QStringList();
    if (header >= 0) {
        lines.resize(header + 1);
    } else {
        lines << kStructure;
    }
    lines << sectionLines << kExclusions << excluded << kEnd << after;
    return writeLines(lines, error);
}

ZovIni::Characters ZovIni::readCharacters(Characters defaults) const
{
    if (!exists()) {
        return defaults;
    }
    const QStringList lines = readLines();
    if (lines.size() >= kCharactersLine) {
        const QString stored = iniValueOf(lines[kCharactersLine - 1]);
        for (qsizetype i = 0; i < stored.size() && i < defaults.characters.size(); ++i) {
            defaults.characters[i] = stored[i];
        }
    }
    if (lines.size() >= kDelimiterLine) {
        defaults.delimiter = iniValueOf(lines[kDelimiterLine - 1]).left(kDelimiterLength);
    }
    return defaults;
}

QString ZovIni::migrationMessage()
{
    return Texts::tr("Old INI-file detected!\n\nUserdefined settings will be kept, all other "
                     "entries are set to default.\nPlease reconfigure ZOV.");
}

QStringList ZovIni::defaultLines(Language language, QSize screen)
{
    QStringList l{kVersion,
                  QString(),
                  QStringLiteral("[general]"),
                  QStringLiteral("Size=601*471"),
                  QStringLiteral("LastPosition_x=%1").arg((screen.width() - 601) / 2),
                  QStringLiteral("LastPosition_y=%1").arg((screen.height() - 471) / 2),
                  QStringLiteral("LastPosition=true"),
                  QStringLiteral("SelectionBoxes=012"),
                  QStringLiteral("Joliet=false"),
                  QStringLiteral("Page=0"),
                  QStringLiteral("Hints=On"),
                  QStringLiteral("WinAmp=."),
                  QStringLiteral("LastDir=/"),
                  QStringLiteral("Fontsize=8"),
                  QStringLiteral("Mask2=0"),
                  QStringLiteral("Mask3=false"),
                  QStringLiteral("clean1=true"),
                  QStringLiteral("clean2a=false"),
                  QStringLiteral("clean2b=1"),
                  QStringLiteral("clean3a=false"),
                  QStringLiteral("clean3b=1"),
                  QStringLiteral("clean4a=false"),
                  QStringLiteral("clean4b=1"),
                  QStringLiteral("nummern1=0"),
                  QStringLiteral("nummern2=-1"),
                  QStringLiteral("brackets=0"),
                  QStringLiteral("Character=___   --_"),
                  QStringLiteral("Delimiter= - "),
                  QString(),
                  kUserDirectories,
                  QString(),
                  kPrograms,
                  QString(),
                  kStructure};
    l += structureDefaults(language);
    l << kExclusions << kEnd;
    return l;
}

QStringList ZovIni::readLines(QString *error) const
{
    return readTextLines(m_path, error).value_or(QStringList());
}

bool ZovIni::writeLines(const QStringList &lines, QString *error) const
{
    return writeTextLines(m_path, lines, error);
}

bool ZovIni::create(Language language, QSize screen, QString *error)
{
    return writeLines(defaultLines(language, screen), error);
}

bool ZovIni::replaceLines(const QList<std::pair<int, QString>> &replacements, QString *error) const
{
    QStringList lines = readLines(error);
    if (lines.isEmpty()) {
        return false;
    }
    for (const auto &[number, text] : replacements) {
        while (lines.size() < number) {
            lines.append(QString());
        }
        lines[number - 1] = text;
    }
    return writeLines(lines, error);
}

bool ZovIni::repairPlayerPath(QString *error) const
{
    return replaceLines({{12, QStringLiteral("WinAmp=.")}}, error);
}

bool ZovIni::migrate(Language language, QSize screen, QString *error)
{
    const QStringList old = readLines(error);
    // The kept part starts three lines before the user directories (the Character= line).
    const qsizetype header = old.indexOf(kUserDirectories);
    const qsizetype keptStart = header >= 0 ? std::max<qsizetype>(header - 3, 1) : 26;
    QStringList lines = defaultLines(language, screen).mid(0, 26);
    for (qsizetype i = keptStart; i < old.size(); ++i) {
        lines << old[i]; // everything, [END] and what may follow it included: nothing is lost
    }
    if (lines.isEmpty() || lines.last() != kEnd) {
        lines << kEnd;
    }
    return writeLines(lines, error);
}

namespace {

// Lines 1 to 28, read by position.
void readPositionalLines(const QStringList &lines, IniValues &v)
{
    const QString size = iniValueOf(lines[3]);
    const qsizetype star = size.indexOf(QLatin1Char('*'));
    v.width = star < 0 ? size : size.left(star);
    v.height = star < 0 ? QString() : size.mid(star + 1);
    v.left = iniValueOf(lines[4]);
    v.top = iniValueOf(lines[5]);
    v.positionFlag = iniValueOf(lines[6]);
    v.selectionDigits = iniValueOf(lines[7]);
    v.jolietChecked = lines[8].size() == 11; // the length of "Joliet=true"
    v.pageLine = lines[9];
    v.hints = iniValueOf(lines[10]);
    v.playerPath = iniValueOf(lines[11]);
    v.lastDirectory = iniValueOf(lines[12]);
    v.fontSize = intOf(lines[13], 8);
    v.cleanup.capitalize = isTrue(lines[16]);
    v.cleanup.fromPosition = isTrue(lines[17]);
    v.cleanup.fromPositionCount = intOf(lines[18], 1);
    v.cleanup.afterFirstWords = isTrue(lines[19]);
    v.cleanup.afterFirstWordsCount = intOf(lines[20], 1);
    v.cleanup.beforeLastWords = isTrue(lines[21]);
    v.cleanup.beforeLastWordsCount = intOf(lines[22], 1);
    v.numberFixedPosition = fixedPositionFromCode(intOf(lines[kFixedPositionLine - 1], 0))
                                .value_or(FixedPosition::None);
    v.numberRelativePosition = relativePositionFromCode(intOf(lines[kRelativePositionLine - 1], -1))
                                   .value_or(RelativePosition::None);
    v.numberBrackets =
        numberBracketsFromCode(intOf(lines[kBracketsLine - 1], 0)).value_or(NumberBrackets::None);
    v.characters = iniValueOf(lines[26]);
    v.delimiter = iniValueOf(lines[27]).left(3);
}

// The lists after the positional lines, read in order as the sections come.
void readLists(const QStringList &lines, Language language, IniValues &v)
{
    qsizetype i = kPositionalLines;
    bool inUserDirectories = false;
    bool inPrograms = false;
    std::size_t slot = 0;
    for (; i < lines.size(); ++i) {
        const QString &l = lines[i];
        if (l == kUserDirectories) {
            inUserDirectories = true;
        } else if (l == kPrograms) {
            inPrograms = true;
            ++i;
            break;
        } else if (inUserDirectories && !l.isEmpty() && slot < v.userDirectories.size()) {
            v.userDirectories[slot++] = iniValueOf(l);
        }
    }
    slot = 0;
    for (; i < lines.size(); ++i) {
        const QString &l = lines[i];
        if (l == kStructure) {
            ++i;
            break;
        }
        if (inPrograms && !l.isEmpty() && l != kUserDirectories && slot < v.programPaths.size()) {
            const qsizetype eq = l.indexOf(QLatin1Char('='));
            v.programCaptions[slot] = eq < 0 ? l : l.left(eq);
            v.programPaths[slot] = eq < 0 ? QString() : l.mid(eq + 1);
            ++slot;
        }
    }
    // A file cut short in the section gives the defaults for the rest; so does one whose next
    // section (or its end) comes early: those lines are no structure values.
    const QStringList structure = structureDefaults(language);
    bool cutShort = false;
    for (std::size_t k = 0; k < v.structure.size(); ++k) {
        cutShort = cutShort || i >= lines.size() || lines[i] == kExclusions || lines[i] == kEnd;
        v.structure[k] = iniValueOf(cutShort ? structure[qsizetype(k)] : lines[i++]);
    }
    if (!cutShort || lines.value(i) == kExclusions) {
        ++i; // the "[exclude album-names]" line
    }
    for (; i < lines.size() && lines[i] != kEnd; ++i) {
        v.excludedAlbums << lines[i];
    }
    v.excludedAlbums.sort();
    v.excludedAlbums.removeDuplicates();
}

} // namespace

std::optional<IniValues> ZovIni::load(Language language, QSize screen, Interaction &interaction,
                                      QString *error)
{
    QStringList lines = readLines(error);
    if (lines.isEmpty() && !exists()) {
        return std::nullopt;
    }
    if (lines.value(0) != kVersion) {
        if (!migrate(language, screen, error)) {
            return std::nullopt;
        }
        interaction.inform(BoxKind::Error, migrationMessage());
        lines = readLines(error);
    }
    return fromLines(std::move(lines), language, screen);
}

IniValues ZovIni::fromLines(QStringList lines, Language language, QSize screen)
{
    // A file cut short reads its missing positional lines as the defaults.
    const QStringList defaults = defaultLines(language, screen);
    for (qsizetype i = lines.size(); i < kPositionalLines; ++i) {
        lines << defaults[i];
    }

    IniValues v;
    readPositionalLines(lines, v);
    readLists(lines, language, v);
    return v;
}

bool ZovIni::saveAtShutdown(const IniShutdownState &s, QString *error) const
{
    QStringList old = readLines(error);
    const RenameSettings &r = s.rename;
    const CleanupOptions &c = s.cleanup;
    QStringList lines{
        kVersion,
        QString(),
        QStringLiteral("[general]"),
        QStringLiteral("Size=%1*%2").arg(s.width).arg(s.height),
        QStringLiteral("LastPosition_x=%1").arg(s.left),
        QStringLiteral("LastPosition_y=%1").arg(s.top),
        QStringLiteral("LastPosition=") + boolText(s.startAtLastPosition),
        QStringLiteral("SelectionBoxes=%1%2%3")
            .arg(int(r.firstSelection))
            .arg(int(r.secondSelection))
            .arg(int(r.autoSelection)),
        QStringLiteral("Joliet=") + boolText(r.joliet),
        QStringLiteral("Page=") + s.page,
        QStringLiteral("Hints=") + s.hints,
        QStringLiteral("WinAmp=") + (s.playerPath.isEmpty() ? QStringLiteral(".") : s.playerPath),
        QStringLiteral("LastDir=") + s.lastDirectory,
        QStringLiteral("Fontsize=%1").arg(s.fontSize),
        QStringLiteral("Mask2=%1").arg(s.filterState),
        QStringLiteral("Mask3=") + boolText(s.sortIgnoringNonCharacters),
        QStringLiteral("Clean1=") + boolText(c.capitalize),
        QStringLiteral("Clean2a=") + boolText(c.fromPosition),
        QStringLiteral("Clean2b=%1").arg(c.fromPositionCount),
        QStringLiteral("Clean3a=") + boolText(c.afterFirstWords),
        QStringLiteral("Clean3b=%1").arg(c.afterFirstWordsCount),
        QStringLiteral("Clean4a=") + boolText(c.beforeLastWords),
        QStringLiteral("Clean4b=%1").arg(c.beforeLastWordsCount),
        fixedPositionLine(r.numberFixedPosition),
        relativePositionLine(r.numberRelativePosition),
        bracketsLine(r.numberBrackets),
    };
    // The characters, the delimiter and the sections belong to their dialogs: copied through,
    // all of them (a line after "[END]" too), the file ending in "[END]".
    const QStringList defaults = defaultLines(Language::English, kNominalScreen);
    for (qsizetype i = 26; i < std::max<qsizetype>(old.size(), kPositionalLines); ++i) {
        lines << (i < old.size() ? old[i] : defaults[i]);
    }
    if (lines.last() != kEnd) {
        lines << kEnd;
    }
    return writeLines(lines, error);
}

} // namespace zov
