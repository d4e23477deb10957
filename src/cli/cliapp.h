#pragma once

#include "app/session.h"
#include "app/zovini.h"
#include "cli/cliinteraction.h"
#include "platform/fileops.h"
#include "platform/locations.h"
#include "rename/renamerunfiles.h"
#include "tag/tailjournal.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace zov {

// Exit codes of zov-cli.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // could not run, or a file could not be processed
constexpr int kExitUsage = 2;

struct OptionSpec {
    const char *name;  // "--sorted"
    const char *value; // the value's name in the help ("DIR"), nullptr for none
    bool takesValue() const { return value != nullptr; }
    const char *help;
};

// One invocation after parsing: the global options, and the command's options and arguments.
struct Invocation {
    Locations locations;
    bool json = false;
    bool waitForBatch = false; // --wait: a journaled batch waits for another one on WorkDir
    QStringList arguments;               // the positional arguments after the command
    // The positional arguments that are not UTF-8, as given: no QString path reaches them.
    QList<QByteArray> undecodableArguments;
    QHash<QString, QStringList> options; // command options given, with their values in order
    std::unique_ptr<CliInteraction> interaction;
    std::unique_ptr<Session> session; // settings, player and journal, as the window has them
    IniValues settings;               // ZOV.INI as the window reads it

    bool has(const char *option) const { return options.contains(QLatin1String(option)); }
    QString value(const char *option) const; // the last value given
};

using CommandRun = int (*)(Invocation &);

struct CommandSpec {
    const char *name;      // "tag show", "genres"
    const char *arguments; // for the help text
    const char *summary;
    QList<OptionSpec> options;
    CommandRun run;
    bool collectMessages; // messages go into the JSON document rather than to standard error
    const char *notes;    // more help text, lines of at most 80 characters ("" for none)
};

// The commands, one file each.
CommandSpec tagShowCommand();
CommandSpec tagWriteCommand();
CommandSpec tagStripCommand();
CommandSpec genresCommand();
CommandSpec renameCommand();
CommandSpec undoCommand();
CommandSpec structureCreateCommand();
CommandSpec structureBreakCommand();
CommandSpec structureReorganizeCommand();
CommandSpec fromNameCommand();
CommandSpec cleanupCommand();
CommandSpec namesUtf8Command();
// "player play", "player add", "player stop", "player next", "player pause".
CommandSpec playerCommand(const char *which);

// Output helpers: text is written as UTF-8; JSON as one document.
void writeOut(const QByteArray &bytes);
void writeOut(const std::string &bytes);
void writeJson(const QJsonValue &value);
int usageError(const QString &message);
int failure(const QString &message); // names the problem on standard error, returns kExitFailed
// The files a batch moved, as JSON ({"from", "to"} each) and as text ("from -> to" lines).
QJsonArray movesJson(const QList<RenamedFile> &moves);
QString movesText(const QList<RenamedFile> &moves);
// The files a batch could not handle, as JSON ({"path", "error"} each).
template <typename Failure> QJsonArray failedJson(const QList<Failure> &failed)
{
    QJsonArray a;
    for (const Failure &f : failed) {
        a.append(QJsonObject{{QStringLiteral("path"), f.path}, {QStringLiteral("error"), f.error}});
    }
    return a;
}

// The message naming a file or directory that a listing left out, or an argument that was
// given, because its name is not UTF-8 (`path` as raw bytes, shown with "\xNN" escapes).
QString undecodableMessage(const QByteArray &path);
// Names each of `paths` (raw paths a listing left out) with undecodableMessage: on standard
// error, or in the JSON document's messages. Returns whether there was any: a command that
// left a file out exits 1.
bool reportUndecodable(Invocation &inv, const QList<QByteArray> &paths);

// The value of a text option, held to `limit` characters (0: none), into `into` when given.
// Returns an error text for a usage error.
QString takeTextOption(const Invocation &inv, const char *option, qsizetype limit,
                       std::optional<QString> *into);

// The files a command works on: one directory (its MP3 files, or with EntryKind::Files every
// file, by name as the window's file list shows them) or the files as given. A directory that
// cannot be read and a file that is not there are named on standard error and in `missing`,
// and left out; so are the files of the directory whose names are not UTF-8 (named through
// reportUndecodable, on standard error or in the JSON document's messages). Returns the text of a usage error (a directory among files).
QString collectCommandPaths(const Invocation &inv, EntryKind kind, QStringList *paths,
                            QList<FailedFile> *missing);

// The files named on the command line, in order; a directory stands for its MP3 files, by
// name. A name that is neither, and a file that the listing left out as its name is not UTF-8,
// are reported on standard error (the result is then false).
bool collectFiles(const QStringList &arguments, QStringList *files);
// The same, with each file handed to `found` as soon as it is found; foundOrder[i] is the
// place of files[i] in the order found.
bool collectFiles(const QStringList &arguments, QStringList *files,
                  const std::function<void(const QString &path)> &found,
                  std::vector<qsizetype> *foundOrder);

// The table that the help, the manual page and the completion are made from.
QList<CommandSpec> cliCommands();
const QList<OptionSpec> &cliGlobalOptions();
// The help's fixed texts around the tables.
struct CliTexts {
    const char *usage;       // "zov-cli [global options] COMMAND ..."
    const char *description; // one sentence: what the program is
    const char *exitStatus;  // one paragraph, unbroken
    const char *arguments;   // where options go and how "--" ends them; one paragraph
};
const CliTexts &cliTexts();

int runCli(int argc, char **argv);

} // namespace zov
