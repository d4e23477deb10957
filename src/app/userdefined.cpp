#include "app/userdefined.h"

#include "app/inisections.h"
#include "app/zovini.h"
#include "platform/interaction.h"
#include "platform/language.h"
#include "platform/programstart.h"
#include "platform/textlines.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace zov {
namespace {

using inisection::kEnd;
using inisection::kExclusions;
using inisection::kPrograms;
using inisection::kStructure;
using inisection::kUserDirectories;

constexpr qsizetype kPositionalLines = 28;

// The headers of the sections that follow the two lists.
bool isLaterHeader(const QString &line)
{
    return line == kStructure || line == kExclusions || line == kEnd;
}

bool endsDirectories(const QString &line)
{
    return line == kPrograms || isLaterHeader(line);
}

// Where the two lists lie in the file's lines, as half-open ranges of indexes.
struct Layout {
    bool hasDirectoriesHeader = false;
    qsizetype headEnd = 0; // [0, headEnd) comes before the lists, their header included
    qsizetype directoriesEnd = 0;
    bool hasProgramsHeader = false;
    qsizetype programsBegin = 0;
    qsizetype programsEnd = 0; // the lines from here on follow the lists
};

Layout layoutOf(const QStringList &lines)
{
    Layout l;
    const qsizetype n = lines.size();
    const qsizetype header = lines.indexOf(kUserDirectories);
    l.hasDirectoriesHeader = header >= 0;
    qsizetype i = header >= 0 ? header + 1 : std::min(kPositionalLines, n);
    const auto skipUntil = [&](bool (*stop)(const QString &)) {
        while (i < n && !stop(lines[i])) {
            ++i;
        }
    };
    if (!l.hasDirectoriesHeader) {
        skipUntil(endsDirectories); // lines of no list: they stay in front
    }
    l.headEnd = i;
    if (l.hasDirectoriesHeader) {
        skipUntil(endsDirectories);
    }
    l.directoriesEnd = i;
    if (i < n && lines[i] == kPrograms) {
        l.hasProgramsHeader = true;
        ++i;
    }
    l.programsBegin = i;
    if (l.hasProgramsHeader) {
        skipUntil(isLaterHeader);
    }
    l.programsEnd = i;
    return l;
}

// The non-empty lines of a list in [begin, end): the first six are its slots, the rest lines
// that no slot holds.
struct ListLines {
    QStringList filled;
    QStringList beyond;
};

ListLines listLines(const QStringList &lines, qsizetype begin, qsizetype end)
{
    ListLines list;
    for (qsizetype i = begin; i < end; ++i) {
        if (lines[i].isEmpty()) {
            continue;
        }
        (list.filled.size() < kUserDefinedSlots ? list.filled : list.beyond) << lines[i];
    }
    return list;
}

} // namespace

UserDefinedSlots userDefinedFromLines(const QStringList &lines)
{
    const Layout l = layoutOf(lines);
    UserDefinedSlots lists;
    const ListLines directories = listLines(lines, l.headEnd, l.directoriesEnd);
    for (qsizetype k = 0; k < directories.filled.size(); ++k) {
        lists.directories[std::size_t(k)] = iniValueOf(directories.filled[k]);
    }
    const ListLines programs = listLines(lines, l.programsBegin, l.programsEnd);
    for (qsizetype k = 0; k < programs.filled.size(); ++k) {
        lists.programs[std::size_t(k)] = programs.filled[k];
    }
    return lists;
}

QStringList linesWithUserDefined(const QStringList &old, const UserDefinedSlots &lists)
{
    const Layout l = layoutOf(old);
    QStringList lines = old.mid(0, l.headEnd);
    if (!l.hasDirectoriesHeader) {
        // A file cut short among the positional lines gets the defaults for the rest.
        const QStringList defaults = ZovIni::defaultLines(currentLanguage(), kNominalScreen);
        while (lines.size() < kPositionalLines) {
            lines << defaults[lines.size()];
        }
        if (lines.size() == kPositionalLines) {
            lines << QString();
        }
        lines << kUserDirectories;
    }
    for (std::size_t k = 0; k < lists.directories.size(); ++k) {
        if (!lists.directories[k].isEmpty()) {
            lines << QStringLiteral("F%1=").arg(k + 1) + lists.directories[k];
        }
    }
    lines << listLines(old, l.headEnd, l.directoriesEnd).beyond;
    lines << QString() << kPrograms;
    for (const QString &program : lists.programs) {
        if (!program.isEmpty()) {
            lines << program;
        }
    }
    lines << listLines(old, l.programsBegin, l.programsEnd).beyond;
    lines << QString();
    lines << old.mid(l.programsEnd);
    return lines;
}

bool readUserDefined(const ZovIni &ini, UserDefinedSlots *lists, QString *error)
{
    *lists = UserDefinedSlots();
    if (!ini.exists()) {
        return true;
    }
    const std::optional<QStringList> lines = readTextLines(ini.path(), error);
    if (!lines) {
        return false;
    }
    *lists = userDefinedFromLines(*lines);
    return true;
}

bool writeUserDefined(const ZovIni &ini, const UserDefinedSlots &lists, QString *error)
{
    QStringList old;
    if (ini.exists()) {
        std::optional<QStringList> read = readTextLines(ini.path(), error);
        if (!read) {
            return false; // never written over what could not be read
        }
        old = std::move(*read);
    }
    return ini.writeLines(linesWithUserDefined(old, lists), error);
}

bool test_userdefined(const ZovIni &ini, const QString &path, Interaction &interaction,
                      const QString &storedValue)
{
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        return true;
    }
    const QString value = storedValue.isEmpty() ? path : storedValue;
    QString error;
    std::optional<QStringList> lines = readTextLines(ini.path(), &error);
    if (!lines) {
        if (ini.exists()) {
            interaction.inform(BoxKind::Error, ZovIni::writeFailedMessage(error));
        }
        return false;
    }
    // Only the entries of the two lists: a structure setting or an excluded album name that
    // happens to read the same is no user directory.
    const Layout l = layoutOf(*lines);
    bool dropped = false;
    for (qsizetype i = l.programsEnd - 1; i >= l.headEnd; --i) {
        const QString &line = (*lines)[i];
        if (line != kPrograms && !line.isEmpty() && iniValueOf(line) == value) {
            lines->removeAt(i);
            dropped = true;
        }
    }
    if (dropped && !ini.writeLines(*lines, &error)) {
        interaction.inform(BoxKind::Error, ZovIni::writeFailedMessage(error));
    }
    return false;
}

QString ProgramCommand::directory() const
{
    return QFileInfo(program).absolutePath();
}

ProgramCommand programCommand(const QString &stored)
{
    if (stored.isEmpty()) {
        return {};
    }
    if (QFileInfo::exists(stored)) {
        return {stored, {}}; // a path with spaces is still one program
    }
    QStringList words = QProcess::splitCommand(stored);
    if (words.isEmpty()) {
        return {};
    }
    ProgramCommand command{words.takeFirst(), words};
    if (!command.program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(command.program);
        if (!found.isEmpty()) {
            command.program = found;
        }
    }
    return command;
}

bool startUserProgram(const ProgramCommand &command, QString *error)
{
    return startProgram(command.program, command.arguments, command.directory(), error);
}

} // namespace zov
