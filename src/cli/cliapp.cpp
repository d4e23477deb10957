#include "cli/cliapp.h"

#include <QFileInfo>

#include "cli/clidocs.h"
#include "platform/bytenames.h"
#include "platform/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace zov {
namespace {

const QList<OptionSpec> kGlobalOptions = {
    {"--config-dir", "DIR", "where ZOV.INI and registry.ini live"},
    {"--work-dir", "DIR", "WorkDir: the journal and the work files"},
    {"--lang", "en|de", "language of messages: en or de"},
    {"--json", nullptr, "print one JSON document instead of text"},
    {"--yes", nullptr, "answer each question with its first button (Yes, OK)"},
    {"--answer", "BUTTON", "answer the next question: yes, no, ok, cancel or ignore; repeatable"},
    {"--wait", nullptr,
     "wait while another batch runs on the same WorkDir (else such a batch stops at once)"},
    {"--help", nullptr, "show this help"},
    {"-h", nullptr, "show this help"},
    {"--version", nullptr, "show the version"},
};

QList<CommandSpec> commands()
{
    return {tagShowCommand(),         tagWriteCommand(),       tagStripCommand(),
            genresCommand(),          renameCommand(),         undoCommand(),
            structureCreateCommand(), structureBreakCommand(), structureReorganizeCommand(),
            fromNameCommand(),        cleanupCommand(),        namesUtf8Command(),
            playerCommand("play"),
            playerCommand("add"),     playerCommand("stop"),   playerCommand("next"),
            playerCommand("pause")};
}

const OptionSpec *findOption(const QList<OptionSpec> &specs, const QString &name)
{
    for (const OptionSpec &o : specs) {
        if (name == QLatin1String(o.name)) {
            return &o;
        }
    }
    return nullptr;
}

// One line of the help's two columns.
struct HelpRow {
    int indent;
    QString left;
    QString right;
};

void addOptionRows(QList<HelpRow> &rows, const QList<OptionSpec> &options, int indent)
{
    for (const OptionSpec &o : options) {
        rows.append({indent,
                     QLatin1String(o.name) +
                         (o.takesValue() ? QLatin1Char(' ') + QLatin1String(o.value) : QString()),
                     QLatin1String(o.help)});
    }
}

constexpr qsizetype kHelpWidth = 80;

// `text` in lines of at most `width` characters, broken between words (a longer word stands
// alone).
QStringList wrapped(const QString &text, qsizetype width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return lines << line;
}

// The column of the descriptions: two spaces right of the longest name.
qsizetype descriptionColumn(const QList<HelpRow> &rows)
{
    qsizetype width = 0;
    for (const HelpRow &r : rows) {
        width = std::max(width, r.indent + r.left.size());
    }
    return width + 2;
}

// The rows with their descriptions in `column`; a long description goes on in that column.
QString formatRows(const QList<HelpRow> &rows, qsizetype column)
{
    QString out;
    for (const HelpRow &r : rows) {
        const QStringList parts = wrapped(r.right, std::max<qsizetype>(kHelpWidth - column, 20));
        out += (QString(r.indent, QLatin1Char(' ')) + r.left).leftJustified(column) +
               parts.join(QLatin1Char('\n') + QString(column, QLatin1Char(' ')));
        out += QLatin1Char('\n');
    }
    return out;
}

QString helpText()
{
    QList<HelpRow> global;
    addOptionRows(global, kGlobalOptions, 2);
    QList<HelpRow> commandRows;
    for (const CommandSpec &c : commands()) {
        commandRows.append(
            {2, (QLatin1String(c.name) + QLatin1Char(' ') + QLatin1String(c.arguments)).trimmed(),
             QLatin1String(c.summary)});
        addOptionRows(commandRows, c.options, 4);
    }
    // The descriptions line up throughout both tables.
    const qsizetype column = descriptionColumn(global + commandRows);
    const CliTexts &texts = cliTexts();
    QString text = QStringLiteral("Usage: %1\n\n%2\n\nGlobal options:\n")
                       .arg(QLatin1String(texts.usage), QLatin1String(texts.description));
    text += formatRows(global, column);
    text += QLatin1Char('\n') +
            wrapped(QLatin1String(texts.arguments), kHelpWidth).join(QLatin1Char('\n')) +
            QLatin1Char('\n');
    text += QStringLiteral("\nCommands:\n");
    text += formatRows(commandRows, column);
    for (const CommandSpec &c : commands()) {
        if (*c.notes != '\0') {
            text += QStringLiteral("\n%1:\n").arg(QLatin1String(c.name)) + QLatin1String(c.notes);
        }
    }
    text += QLatin1Char('\n') +
            wrapped(QStringLiteral("Exit status: ") + QLatin1String(texts.exitStatus), kHelpWidth)
                .join(QLatin1Char('\n')) +
            QLatin1Char('\n');
    return text;
}

// Why the words name no command: none given, a command word without its subcommand (naming
// the subcommands it takes), or an unknown word.
QString noCommandMessage(const QStringList &words)
{
    if (words.isEmpty()) {
        return QStringLiteral("no command given");
    }
    QStringList subcommands;
    for (const CommandSpec &c : commands()) {
        const QStringList parts = QString::fromLatin1(c.name).split(QLatin1Char(' '));
        if (parts.size() > 1 && parts.first() == words.first()) {
            subcommands << parts.mid(1).join(QLatin1Char(' '));
        }
    }
    if (!subcommands.isEmpty()) {
        const QString given =
            words.size() > 1 ? QStringLiteral(" (not '%1')").arg(words[1]) : QString();
        return QStringLiteral("'%1' needs a subcommand%2: %3")
            .arg(words.first(), given, subcommands.join(QStringLiteral(", ")));
    }
    return QStringLiteral("unknown command '%1'").arg(words.first());
}

} // namespace

QList<CommandSpec> cliCommands()
{
    return commands();
}

const QList<OptionSpec> &cliGlobalOptions()
{
    return kGlobalOptions;
}

const CliTexts &cliTexts()
{
    static const CliTexts texts{
        "zov-cli [global options] COMMAND [SUBCOMMAND] [options] [PATH...]",
        "ZOV's batch operations without a window, on the same settings and journal.",
        "0 when the operation ran (files marked \"! \" included), 1 when it could not run or a "
        "file could not be processed, 2 for a usage error.",
        "Options may stand anywhere on the line, before or after the paths. A word that is an "
        "option and also names a file in the current directory (as a shell pattern such as * "
        "may give) is a usage error; -- ends the options, and every word after it is a path: "
        "zov-cli rename --apply -- *."};
    return texts;
}

QString Invocation::value(const char *option) const
{
    const QStringList values = options.value(QLatin1String(option));
    return values.isEmpty() ? QString() : values.last();
}

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
}

void writeOut(const std::string &bytes)
{
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void writeJson(const QJsonValue &value)
{
    const QJsonDocument doc =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    writeOut(doc.toJson(QJsonDocument::Indented));
}

int usageError(const QString &message)
{
    std::fprintf(stderr, "zov-cli: %s\nTry 'zov-cli --help'.\n", message.toLocal8Bit().constData());
    return kExitUsage;
}

int failure(const QString &message)
{
    std::fprintf(stderr, "zov-cli: %s\n", message.toLocal8Bit().constData());
    return kExitFailed;
}

QJsonArray movesJson(const QList<RenamedFile> &moves)
{
    QJsonArray a;
    for (const RenamedFile &f : moves) {
        a.append(QJsonObject{{QStringLiteral("from"), f.from}, {QStringLiteral("to"), f.to}});
    }
    return a;
}

QString movesText(const QList<RenamedFile> &moves)
{
    QString text;
    for (const RenamedFile &f : moves) {
        text += f.from + QStringLiteral(" -> ") + f.to + QLatin1Char('\n');
    }
    return text;
}

QString undecodableMessage(const QByteArray &path)
{
    return QStringLiteral("%1 is left out: its name is not UTF-8 (zov-cli names utf8 "
                          "converts it)")
        .arg(escapedName(path));
}

bool reportUndecodable(Invocation &inv, const QList<QByteArray> &paths)
{
    for (const QByteArray &path : paths) {
        inv.interaction->inform(BoxKind::Error, undecodableMessage(path));
    }
    return !paths.isEmpty();
}

QString collectCommandPaths(const Invocation &inv, EntryKind kind, QStringList *paths,
                            QList<FailedFile> *missing)
{
    if (inv.arguments.size() == 1 && QFileInfo(inv.arguments.first()).isDir()) {
        const QString dir = QFileInfo(inv.arguments.first()).absoluteFilePath();
        QStringList found;
        QList<QByteArray> undecodable;
        if (!listSortedPaths(dir, kind, &found, &undecodable)) {
            failure(QStringLiteral("cannot read the directory %1").arg(inv.arguments.first()));
            missing->append({dir, QStringLiteral("cannot read the directory")});
        }
        for (const QByteArray &path : rawPaths(dir, undecodable)) {
            inv.interaction->inform(BoxKind::Error, undecodableMessage(path));
            missing->append({escapedName(path), QStringLiteral("the name is not UTF-8")});
        }
        *paths += std::move(found);
        return {};
    }
    for (const QString &a : inv.arguments) {
        const QFileInfo fi(a);
        if (fi.isDir()) {
            return QStringLiteral("give one directory, or files");
        }
        if (!fi.isFile()) {
            failure(QStringLiteral("no such file: %1").arg(a));
            missing->append({fi.absoluteFilePath(), QStringLiteral("no such file")});
            continue;
        }
        *paths << fi.absoluteFilePath();
    }
    return {};
}

QString takeTextOption(const Invocation &inv, const char *option, qsizetype limit,
                       std::optional<QString> *into)
{
    if (!inv.has(option)) {
        return {};
    }
    const QString value = inv.value(option);
    if (limit > 0 && value.size() > limit) {
        return QStringLiteral("%1 takes at most %2 characters")
            .arg(QLatin1String(option))
            .arg(limit);
    }
    *into = value;
    return {};
}

namespace {

// The command line as parsed: the command and its words, and the global options that are
// applied once the command is known.
struct CommandLine {
    std::optional<CommandSpec> command;
    QStringList words; // command (and subcommand) words, then arguments
    QString lang;
    bool yes = false;
    QList<Button> answers;
};

// A global option with its value. Returns an exit code when the program ends here (help,
// version, a bad value).
std::optional<int> applyGlobalOption(const QString &name, const QString &value, Invocation &inv,
                                     CommandLine &line)
{
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        writeOut(helpText().toUtf8());
        return kExitOk;
    }
    if (name == QLatin1String("--version")) {
        writeOut(QStringLiteral("zov-cli %1\n").arg(QStringLiteral(ZOV_VERSION)).toUtf8());
        return kExitOk;
    }
    if (name == QLatin1String("--config-dir")) {
        inv.locations.configDir = QDir(value).absolutePath();
    } else if (name == QLatin1String("--work-dir")) {
        inv.locations.workDir = QDir(value).absolutePath();
    } else if (name == QLatin1String("--lang")) {
        line.lang = value;
    } else if (name == QLatin1String("--json")) {
        inv.json = true;
    } else if (name == QLatin1String("--yes")) {
        line.yes = true;
    } else if (name == QLatin1String("--wait")) {
        inv.waitForBatch = true;
    } else if (name == QLatin1String("--answer")) {
        Button b{};
        if (!parseButton(value, &b)) {
            return usageError(
                QStringLiteral("'%1' is not an answer (yes, no, ok, cancel, ignore)").arg(value));
        }
        line.answers << b;
    }
    return std::nullopt;
}

// A word that is no option: the command's words until they name a command, then arguments.
void addWord(const QString &word, CommandLine &line)
{
    line.words << word;
    if (line.command) {
        return;
    }
    for (const CommandSpec &c : commands()) {
        if (QString::fromLatin1(c.name) == line.words.join(QLatin1Char(' '))) {
            line.command = c;
            line.words.clear();
        }
    }
}

// An option word that names a file of the current directory as well: a shell pattern such as
// "*" may have put it there. Nothing but a "--" on the line tells which it is.
bool namesAFileHere(const QString &word)
{
    const QFileInfo fi(word);
    return fi.exists() || fi.isSymLink();
}

// The words of the command line, decoded as file names are. `raw` gets, for each word, its
// bytes when they are not valid in the file name encoding (a name such as "caf\xE9.mp3" in
// code page 1252), and an empty array for every other word.
QStringList commandLineWords(int argc, char **argv, QList<QByteArray> *raw)
{
    QStringList words;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        QString word = QFile::decodeName(bytes);
        raw->append(QFile::encodeName(word) == bytes ? QByteArray() : bytes);
        words.append(std::move(word));
    }
    return words;
}

// Parses the arguments into `line` and the command's options of `inv`. Returns an exit code
// when the program ends here. A path argument that is not UTF-8 (`raw`) goes to
// inv.undecodableArguments as given.
std::optional<int> parseCommandLine(const QStringList &args, const QList<QByteArray> &raw,
                                    Invocation &inv, CommandLine &line)
{
    bool optionsEnded = false;
    QString ambiguous; // the first option word that is also a file here
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            if (!raw[i].isEmpty() && line.command) {
                inv.undecodableArguments.append(raw[i]);
            } else {
                addWord(a, line);
            }
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const QString name = eq > 0 ? a.left(eq) : a;
        const OptionSpec *spec = findOption(kGlobalOptions, name);
        const bool global = spec != nullptr;
        if (!spec && line.command) {
            spec = findOption(line.command->options, name);
        }
        if (!spec) {
            if (namesAFileHere(a)) {
                return usageError(QStringLiteral("'%1' is no option but a file here; put -- "
                                                 "before the files to give them as files")
                                      .arg(a));
            }
            return usageError(QStringLiteral("unknown option '%1'").arg(name));
        }
        if (!raw[i].isEmpty()) {
            return failure(QStringLiteral("the option %1 is not UTF-8").arg(escapedName(raw[i])));
        }
        if (ambiguous.isEmpty() && namesAFileHere(a)) {
            ambiguous = a;
        }
        QString value;
        if (spec->takesValue()) {
            if (eq > 0) {
                value = a.mid(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
                if (!raw[i].isEmpty()) {
                    return failure(QStringLiteral("the value of %1 is not UTF-8: %2")
                                       .arg(name, escapedName(raw[i])));
                }
            } else {
                return usageError(QStringLiteral("option '%1' needs a value").arg(name));
            }
        } else if (eq > 0) {
            return usageError(QStringLiteral("option '%1' takes no value").arg(name));
        }
        if (!global) {
            inv.options[name].append(value);
        } else if (const std::optional<int> end = applyGlobalOption(name, value, inv, line)) {
            return end;
        }
    }
    // Options go anywhere on the line; once a "--" has ended them, every word before it was
    // meant as one.
    if (!ambiguous.isEmpty() && !optionsEnded) {
        return usageError(QStringLiteral("'%1' is an option and also a file here; put -- "
                                         "before the files to give them as files")
                              .arg(ambiguous));
    }
    return std::nullopt;
}

} // namespace

int runCli(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zov"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOV_VERSION));
    // The words from argv itself: QCoreApplication::arguments() decodes them with the locale,
    // which leaves nothing of a name that is not UTF-8 but replacement characters.
    QList<QByteArray> raw;
    const QStringList args = commandLineWords(argc, argv, &raw);

    // The manual page and the completion, for the build; they read no settings.
    if (args.size() == 1) {
        if (const std::optional<QString> document = cliDocument(args.first())) {
            writeOut(document->toUtf8());
            return kExitOk;
        }
    }
    Invocation inv;
    inv.locations = Locations::fromEnvironment();
    CommandLine line;
    if (const std::optional<int> end = parseCommandLine(args, raw, inv, line)) {
        return *end;
    }
    const QString &lang = line.lang;
    const std::optional<CommandSpec> &command = line.command;
    const QStringList &words = line.words;
    if (!command) {
        return usageError(noCommandMessage(words));
    }

    Language language = Language::English;
    if (!lang.isEmpty()) {
        if (!parseLanguage(lang, &language)) {
            return usageError(QStringLiteral("'%1' is not a language (en, de)").arg(lang));
        }
    } else {
        language = Session::registryLanguage(inv.locations.configDir);
    }
    setLanguage(language);

    inv.arguments = words;
    inv.interaction = std::make_unique<CliInteraction>(line.yes, line.answers,
                                                       inv.json && command->collectMessages);
    // Settings come from ZOV.INI as the window reads them; a missing file is written anew.
    inv.session = std::make_unique<Session>(inv.locations, *inv.interaction);
    inv.session->setWaitForBatches(inv.waitForBatch);
    (void)inv.session->loadSettings(kNominalScreen); // a failure is told; defaults go on
    // Before any command reads a file a crash left changed. A journal that could not be put
    // back fails the command, whatever it did: the message said which files.
    const bool rolledBack = inv.session->rollBackTagWrites();
    inv.session->connectPlayer();
    inv.settings = inv.session->settings();
    // A path given that is not UTF-8 cannot be processed; it is named, and the command works on
    // the others.
    const bool leftOut = reportUndecodable(inv, inv.undecodableArguments);
    if (leftOut && inv.arguments.isEmpty()) {
        return kExitFailed;
    }
    int rc = command->run(inv);
    if (leftOut && rc == kExitOk) {
        rc = kExitFailed;
    }
    if (!rolledBack && rc == kExitOk) {
        rc = kExitFailed;
    }
    std::fflush(stdout);
    return rc;
}

} // namespace zov
