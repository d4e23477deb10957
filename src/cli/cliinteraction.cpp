#include "cli/cliinteraction.h"

#include <QJsonObject>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace zov {
namespace {

Button cancellingButton(const QList<Button> &buttons)
{
    for (const Button b : {Button::Cancel, Button::No}) {
        if (buttons.contains(b)) {
            return b;
        }
    }
    return buttons.last();
}

} // namespace

CliInteraction::CliInteraction(bool yes, QList<Button> answers, bool collectMessages)
    : m_yes(yes), m_answers(std::move(answers)), m_collect(collectMessages)
{
}

Button CliInteraction::ask(BoxKind kind, const QString &text, const QList<Button> &buttons)
{
    if (m_collect) {
        m_messages.append(QJsonObject{{QStringLiteral("kind"), boxKindName(kind)},
                                      {QStringLiteral("text"), text}});
    } else {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    if (buttons.size() == 1) {
        return buttons.first();
    }
    if (m_yes) {
        return buttons.first();
    }
    if (!m_answers.isEmpty()) {
        const Button answer = m_answers.takeFirst();
        if (buttons.contains(answer)) {
            return answer;
        }
        std::fprintf(stderr, "zov-cli: the answer '%s' does not fit this question\n",
                     buttonName(answer).toLocal8Bit().constData());
        return cancellingButton(buttons);
    }
    if (::isatty(STDIN_FILENO) != 0) {
        return prompt(buttons);
    }
    return cancellingButton(buttons);
}

Button CliInteraction::prompt(const QList<Button> &buttons)
{
    QStringList names;
    for (const Button b : buttons) {
        names << buttonName(b);
    }
    for (;;) {
        std::fprintf(stderr, "[%s] ", names.join(QLatin1Char('/')).toLocal8Bit().constData());
        std::fflush(stderr);
        char line[64];
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            return cancellingButton(buttons);
        }
        Button b{};
        if (parseButton(QString::fromLocal8Bit(line).trimmed(), &b) && buttons.contains(b)) {
            return b;
        }
    }
}

} // namespace zov
