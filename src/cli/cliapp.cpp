#include "cli/cliapp.h"

#include "platform/language.h"
#include "platform/mprisplayer.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstdio>
#include <optional>

namespace zov {
namespace {

const QList<OptionSpec> kGlobalOptions = {
    {"--config-dir", true, "where ZOV.INI and registry.ini live"},
    {"--work-dir", true, "WorkDir: the journal and the work files"},
    {"--lang", true, "language of messages: en or de"},
    {"--json", false, "print one JSON document instead of text"},
    {"--yes", false, "answer every question with its first button (Yes or OK)"},
    {"--answer", true, "answer the next question: yes, no, ok, cancel or ignore (repeatable)"},
    {"--help", false, "show this help"},
    {"-h", false, "show this help"},
    {"--version", false, "show the version"},
};

QList<CommandSpec> commands()
{
    return {tagShowCommand(), genresCommand(), renameCommand(), undoCommand()};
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

QString optionLines(const QList<OptionSpec> &options)
{
    QString out;
    for (const OptionSpec &o : options) {
        QString left =
            QLatin1String(o.name) + (o.takesValue ? QStringLiteral(" VALUE") : QString());
        out += QStringLiteral("  ") + left.leftJustified(22) + QLatin1String(o.help) +
               QLatin1Char('\n');
    }
    return out;
}

QString helpText()
{
    QString text = QStringLiteral(
        "Usage: zov-cli [global options] COMMAND [SUBCOMMAND] [options] [PATH...]\n\n"
        "ZOV's batch operations without a window, on the same settings and journal.\n\n"
        "Global options:\n");
    text += optionLines(kGlobalOptions);
    text += QStringLiteral("\nCommands:\n");
    for (const CommandSpec &c : commands()) {
        text += QStringLiteral("  ") +
                (QLatin1String(c.name) + QLatin1Char(' ') + QLatin1String(c.arguments))
                    .leftJustified(22) +
                QLatin1String(c.summary) + QLatin1Char('\n');
        text += optionLines(c.options)
                    .replace(QStringLiteral("\n  "), QStringLiteral("\n    "))
                    .prepend(c.options.isEmpty() ? QString() : QStringLiteral("  "));
    }
    text += QStringLiteral(
        "\nExit status: 0 when the operation ran, 1 when it could not run or a file could not\n"
        "be processed, 2 for a usage error.\n");
    return text;
}

Language languageFromRegistry(const QString &configDir)
{
    Language language = Language::English;
    parseLanguage(Registry(configDir).value(QStringLiteral("Language")), &language);
    return language;
}

} // namespace

std::unique_ptr<Player> playerFor(const Invocation &inv)
{
    return makePlayer(inv.settings.playerPath);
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

int runCli(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zov"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZOV_VERSION));
    const QStringList args = QCoreApplication::arguments().mid(1);

    Invocation inv;
    inv.locations = Locations::fromEnvironment();
    QString lang;
    bool yes = false;
    QList<Button> answers;
    std::optional<CommandSpec> command;
    QStringList words; // command (and subcommand) words, then arguments
    bool optionsEnded = false;

    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (optionsEnded || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            words << a;
            if (!command) {
                for (const CommandSpec &c : commands()) {
                    if (QString::fromLatin1(c.name) == words.join(QLatin1Char(' '))) {
                        command = c;
                        words.clear();
                    }
                }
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
        if (!spec && command) {
            spec = findOption(command->options, name);
        }
        if (!spec) {
            return usageError(QStringLiteral("unknown option '%1'").arg(name));
        }
        QString value;
        if (spec->takesValue) {
            if (eq > 0) {
                value = a.mid(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return usageError(QStringLiteral("option '%1' needs a value").arg(name));
            }
        } else if (eq > 0) {
            return usageError(QStringLiteral("option '%1' takes no value").arg(name));
        }
        if (!global) {
            inv.options[name].append(value);
        } else if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            writeOut(helpText().toUtf8());
            return kExitOk;
        } else if (name == QLatin1String("--version")) {
            writeOut(QStringLiteral("zov-cli %1\n").arg(QStringLiteral(ZOV_VERSION)).toUtf8());
            return kExitOk;
        } else if (name == QLatin1String("--config-dir")) {
            inv.locations.configDir = QDir(value).absolutePath();
        } else if (name == QLatin1String("--work-dir")) {
            inv.locations.workDir = QDir(value).absolutePath();
        } else if (name == QLatin1String("--lang")) {
            lang = value;
        } else if (name == QLatin1String("--json")) {
            inv.json = true;
        } else if (name == QLatin1String("--yes")) {
            yes = true;
        } else if (name == QLatin1String("--answer")) {
            Button b{};
            if (!parseButton(value, &b)) {
                return usageError(QStringLiteral("'%1' is not an answer (yes, no, ok, cancel, "
                                                 "ignore)")
                                      .arg(value));
            }
            answers << b;
        }
    }
    if (!command) {
        return usageError(
            words.isEmpty()
                ? QStringLiteral("no command given")
                : QStringLiteral("unknown command '%1'").arg(words.join(QLatin1Char(' '))));
    }

    Language language = Language::English;
    if (!lang.isEmpty()) {
        if (!parseLanguage(lang, &language)) {
            return usageError(QStringLiteral("'%1' is not a language (en, de)").arg(lang));
        }
    } else {
        language = languageFromRegistry(inv.locations.configDir);
    }
    setLanguage(language);

    inv.arguments = words;
    inv.interaction =
        std::make_unique<CliInteraction>(yes, answers, inv.json && command->collectMessages);
    // Settings come from ZOV.INI as the window reads them; a missing file is written anew.
    ZovIni ini(inv.locations.configDir);
    QString error;
    if (!ini.exists() && !ini.create(language, kNominalScreen, &error)) {
        std::fprintf(stderr, "zov-cli: %s\n", error.toLocal8Bit().constData());
    }
    if (const auto values = ini.load(language, kNominalScreen, *inv.interaction, &error)) {
        inv.settings = *values;
    } else {
        std::fprintf(stderr, "zov-cli: %s; using the default settings\n",
                     error.toLocal8Bit().constData());
        inv.settings.delimiter = RenameSettings().delimiter;
        inv.settings.characters = RenameSettings().replacementChars;
        inv.settings.playerPath = QStringLiteral(".");
    }
    const int rc = command->run(inv);
    std::fflush(stdout);
    return rc;
}

} // namespace zov
