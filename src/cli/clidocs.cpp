#include "cli/clidocs.h"

#include <QRegularExpression>
#include <QSet>

namespace zov {
namespace {

// Text for a man(7) page: a backslash is written "\e", every hyphen "\-" (so that options
// stay ASCII hyphens when the page is shown), and a line that begins with "." or "'" is
// kept from being read as a request.
QString roff(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\e");
        } else if (c == QLatin1Char('-')) {
            out += QStringLiteral("\\-");
        } else {
            out += c;
        }
    }
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\''))) {
        out.prepend(QStringLiteral("\\&"));
    }
    return out;
}

// An option as a tagged paragraph: the name in bold, its value's name in italics.
QString optionParagraph(const OptionSpec &o)
{
    QString head = QStringLiteral("\\fB") + roff(QLatin1String(o.name)) + QStringLiteral("\\fR");
    if (o.takesValue()) {
        head += QStringLiteral(" \\fI") + roff(QLatin1String(o.value)) + QStringLiteral("\\fR");
    }
    return QStringLiteral(".TP\n") + head + QLatin1Char('\n') + roff(QLatin1String(o.help)) +
           QLatin1Char('\n');
}

// A command's notes: lines of prose, filled again by the formatter.
QString notesParagraph(const char *notes)
{
    QString out = QStringLiteral(".PP\n");
    for (const QString &line : QString::fromUtf8(notes).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            out += roff(line.trimmed()) + QLatin1Char('\n');
        }
    }
    return out;
}

QString commandSection(const CommandSpec &c)
{
    QString out = QStringLiteral(".SS \"") + roff(QLatin1String(c.name));
    if (*c.arguments != '\0') {
        out += QLatin1Char(' ') + roff(QLatin1String(c.arguments));
    }
    out += QStringLiteral("\"\n") + roff(QLatin1String(c.summary)) + QLatin1Char('\n');
    for (const OptionSpec &o : c.options) {
        out += optionParagraph(o);
    }
    if (*c.notes != '\0') {
        out += notesParagraph(c.notes);
    }
    return out;
}

const char *const kManTail = R"roff(.SH ENVIRONMENT
.TP
.B ZOV_CONFIG_DIR
the config directory when \fB\-\-config\-dir\fR is not given; else \fI~/.config/zov\fR
.TP
.B ZOV_WORK_DIR
WorkDir when \fB\-\-work\-dir\fR is not given; else \fI~/.local/share/zov\fR
.SH FILES
.TP
.I ~/.config/zov/ZOV.INI
the settings, shared with the window
.TP
.I ~/.config/zov/registry.ini
the interface language and WorkDir
.TP
.I ~/.local/share/zov/
WorkDir: the rename journal, the old tails of a tag write and the other work files
.SH SEE ALSO
.BR zov (1)
)roff";

// The words of a value's name that can be offered: "en|de" gives "en de"; a name in capitals
// ("DIR", "N") gives nothing.
QString valueWords(const OptionSpec &o)
{
    static const QRegularExpression words(QStringLiteral("^[a-z0-9]+(\\|[a-z0-9]+)+$"));
    const QString value = QLatin1String(o.value);
    return words.match(value).hasMatch()
               ? QString(value).replace(QLatin1Char('|'), QLatin1Char(' '))
               : QString();
}

// The bash "case" branches that give, for an option taking a value, the words to offer
// ("-" for files and directories, "" for free text).
QString valueCases(const QList<CommandSpec> &commands, const QList<OptionSpec> &globals)
{
    QList<OptionSpec> all = globals;
    for (const CommandSpec &c : commands) {
        all += c.options;
    }
    QString out;
    QSet<QString> seen;
    for (const OptionSpec &o : all) {
        const QString name = QLatin1String(o.name);
        if (!o.takesValue() || seen.contains(name)) {
            continue;
        }
        seen.insert(name);
        const QString value = QLatin1String(o.value);
        const QString offer = value == QLatin1String("DIR") || value == QLatin1String("FILE")
                                  ? QStringLiteral("-")
                                  : valueWords(o);
        out += QStringLiteral("        %1) printf '%s' '%2' ;;\n").arg(name, offer);
    }
    return out;
}

QString optionNames(const QList<OptionSpec> &options)
{
    QStringList names;
    for (const OptionSpec &o : options) {
        names << QLatin1String(o.name);
    }
    return names.join(QLatin1Char(' '));
}

const char *const kCompletionBody = R"sh(
# The words typed so far: the command's words (until they name a command), skipping the
# options and the values they take.
_zov_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    ((COMP_CWORD > 1)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command= words=() i w
    for ((i = 1; i < COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        if [[ $w == -* ]]; then
            [[ $w != *=* ]] && _zov_cli_takes_value "$w" && ((i++))
            continue
        fi
        if [[ -z $command ]]; then
            words+=("$w")
            _zov_cli_is_command "${words[*]}" && command=${words[*]}
        fi
    done
    COMPREPLY=()
    if [[ -n $prev && $prev == -* ]] && _zov_cli_takes_value "$prev"; then
        local offer
        offer=$(_zov_cli_value "$prev")
        if [[ $offer == - ]]; then
            COMPREPLY=($(compgen -f -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$offer" -- "$cur"))
        fi
        return 0
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$_zov_cli_globals $(_zov_cli_options "$command")" -- "$cur"))
        return 0
    fi
    if [[ -z $command ]]; then
        local next
        next=$(_zov_cli_next "${words[*]}")
        COMPREPLY=($(compgen -W "$next" -- "$cur"))
        return 0
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}

# The word after `$1` in every command that begins with it.
_zov_cli_next()
{
    local prefix=$1 c rest
    while read -r c; do
        if [[ -z $prefix ]]; then
            printf '%s\n' "${c%% *}"
        elif [[ $c == "$prefix "* ]]; then
            rest=${c#"$prefix "}
            printf '%s\n' "${rest%% *}"
        fi
    done <<<"$_zov_cli_commands" | sort -u
}

_zov_cli_is_command()
{
    local c
    while read -r c; do
        [[ $c == "$1" ]] && return 0
    done <<<"$_zov_cli_commands"
    return 1
}

_zov_cli_takes_value()
{
    [[ " $_zov_cli_valued " == *" $1 "* ]]
}

complete -o filenames -F _zov_cli zov-cli
)sh";

} // namespace

QString manPage(const QList<CommandSpec> &commands, const QList<OptionSpec> &globals)
{
    const CliTexts &texts = cliTexts();
    QString page = QStringLiteral(".TH ZOV\\-CLI 1 \"\" \"zov-cli %1\" \"User Commands\"\n")
                       .arg(roff(QStringLiteral(ZOV_VERSION)));
    QString what = roff(QLatin1String(texts.description));
    if (what.endsWith(QLatin1Char('.'))) {
        what.chop(1);
    }
    page += QStringLiteral(".SH NAME\nzov\\-cli \\- ") + what + QLatin1Char('\n');
    page += QStringLiteral(".SH SYNOPSIS\n") + roff(QLatin1String(texts.usage)) + QLatin1Char('\n');
    page +=
        QStringLiteral(".SH DESCRIPTION\n") + roff(QLatin1String(texts.description)) +
        QStringLiteral("\nSettings come from ZOV.INI as the window reads them; the options of a "
                       "command override them for that run only.\n.PP\n") +
        roff(QLatin1String(texts.arguments)) + QLatin1Char('\n');
    page += QStringLiteral(".SH GLOBAL OPTIONS\n");
    for (const OptionSpec &o : globals) {
        page += optionParagraph(o);
    }
    page += QStringLiteral(".SH COMMANDS\n");
    for (const CommandSpec &c : commands) {
        page += commandSection(c);
    }
    page += QStringLiteral(".SH \"EXIT STATUS\"\n") + roff(QLatin1String(texts.exitStatus)) +
            QLatin1Char('\n');
    return page + QString::fromUtf8(kManTail);
}

QString bashCompletion(const QList<CommandSpec> &commands, const QList<OptionSpec> &globals)
{
    QStringList names;
    QStringList valued;
    QString optionCases;
    for (const OptionSpec &o : globals) {
        if (o.takesValue()) {
            valued << QLatin1String(o.name);
        }
    }
    for (const CommandSpec &c : commands) {
        names << QLatin1String(c.name);
        optionCases += QStringLiteral("        '%1') printf '%s' '%2' ;;\n")
                           .arg(QLatin1String(c.name), optionNames(c.options));
        for (const OptionSpec &o : c.options) {
            if (o.takesValue()) {
                valued << QLatin1String(o.name);
            }
        }
    }
    valued.removeDuplicates();
    QString script = QStringLiteral("# bash completion for zov-cli, made from its command table\n");
    script += QStringLiteral("_zov_cli_globals='%1'\n").arg(optionNames(globals));
    script += QStringLiteral("_zov_cli_valued='%1'\n").arg(valued.join(QLatin1Char(' ')));
    script += QStringLiteral("_zov_cli_commands='%1'\n").arg(names.join(QLatin1Char('\n')));
    script += QStringLiteral("\n# The options of the command `$1`.\n_zov_cli_options()\n{\n"
                             "    case $1 in\n") +
              optionCases + QStringLiteral("    esac\n}\n");
    script += QStringLiteral("\n# What to offer as the value of the option `$1`: words, \"-\" "
                             "for files, nothing for free text.\n_zov_cli_value()\n{\n"
                             "    case $1 in\n") +
              valueCases(commands, globals) + QStringLiteral("    esac\n}\n");
    return script + QString::fromUtf8(kCompletionBody);
}

std::optional<QString> cliDocument(const QString &option)
{
    if (option == QLatin1String("--help-man")) {
        return manPage(cliCommands(), cliGlobalOptions());
    }
    if (option == QLatin1String("--help-completion")) {
        return bashCompletion(cliCommands(), cliGlobalOptions());
    }
    return std::nullopt;
}

} // namespace zov
