#pragma once

#include "cli/cliapp.h"

#include <QString>

#include <optional>

namespace zov {

// The manual page zov-cli(1) and the bash completion of zov-cli, made from the same command
// table as `zov-cli --help`, so that none of the three can name an option the others lack.

// The page in man(7) format.
QString manPage(const QList<CommandSpec> &commands, const QList<OptionSpec> &globals);
// A bash script that defines the completion of zov-cli (complete -F).
QString bashCompletion(const QList<CommandSpec> &commands, const QList<OptionSpec> &globals);

// The document a hidden option of the build asks for ("--help-man", "--help-completion"), or
// nothing when `option` is no such option.
std::optional<QString> cliDocument(const QString &option);

} // namespace zov
