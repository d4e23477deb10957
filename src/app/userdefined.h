#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace zov {

class Interaction;
class ZovIni;

// The two lists of ZOV.INI that one dialog edits: the user's directories (Alt+1 to Alt+6) and
// the external programs of the menu.
enum class UserDefinedKind { Directories, Programs };

constexpr int kUserDefinedSlots = 6;

// The slots as the dialog holds them: a directory slot holds its path, a program slot the
// whole entry, the name, "=" and the program path. An empty text is an empty slot.
struct UserDefinedSlots {
    std::array<QString, kUserDefinedSlots> directories;
    std::array<QString, kUserDefinedSlots> programs;
};

// The slots that the lines of ZOV.INI fill, in the order of the lines: every non-empty line of
// "[userdefined directories]" gives a directory (the text after its first "="), every
// non-empty line of "[external programs]" a program entry, whole. Lines beyond six are no
// slots.
UserDefinedSlots userDefinedFromLines(const QStringList &lines);

// The file's lines with both sections written from `lists`: everything up to and including
// "[userdefined directories]" unchanged, "F1=" to "F6=" for the filled directory slots, an
// empty line, "[external programs]", the filled program slots, an empty line, then the lines
// from "[directory structure]" on unchanged. No other line is lost: a section's lines beyond
// six stay in it, a file cut short before the sections gets the default lines it misses, and
// one without "[directory structure]" keeps whatever section comes next ("[exclude
// album-names]" or "[END]").
QStringList linesWithUserDefined(const QStringList &old, const UserDefinedSlots &lists);

// Reads the slots from ZOV.INI (all empty when there is no file). False with the reason in
// `error` when the file exists but cannot be read.
[[nodiscard]] bool readUserDefined(const ZovIni &ini, UserDefinedSlots *lists,
                                   QString *error = nullptr);
// The dialog's "&OK": both sections rewritten from `lists` (the slots) through the atomic writer. A
// file that cannot be read is not written over.
[[nodiscard]] bool writeUserDefined(const ZovIni &ini, const UserDefinedSlots &lists,
                                    QString *error = nullptr);

// The existence test of a user directory or a program: true when `path` names an existing
// file or directory. Otherwise every line of the two sections whose value (the text after its
// first "=") equals `storedValue` (`path` when that is empty) is dropped from ZOV.INI, the
// file written back whole; a failure to do so is told through `interaction`. The caller
// reloads the settings afterwards.
[[nodiscard]] bool test_userdefined(const ZovIni &ini, const QString &path,
                                    Interaction &interaction, const QString &storedValue = {});

// What a program slot starts: the stored path when it names a file; otherwise the stored
// text is a command line split as QProcess::splitCommand does (never by a shell), its first
// word the program (looked up in PATH when it holds no "/"), the other words its arguments.
struct ProgramCommand {
    QString program; // empty when the stored text names nothing
    QStringList arguments;
    QString directory() const; // the program's directory, where it is started
};
ProgramCommand programCommand(const QString &stored);

// Starts the program in its own directory, detached, its standard streams on the null
// device; the current directory of this process is left as it is. False with the reason in
// `error` when it could not be started.
[[nodiscard]] bool startUserProgram(const ProgramCommand &command, QString *error = nullptr);

} // namespace zov
