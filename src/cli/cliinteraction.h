#pragma once

#include "platform/interaction.h"

#include <QJsonArray>
#include <QList>

namespace zov {

// Questions and messages on the command line. A message box with one button is printed (to
// standard error, or kept for the JSON document); a question is answered by --yes, then by the
// --answer list in order, then by a prompt on a terminal, and otherwise by its cancelling
// button.
class CliInteraction final : public Interaction {
public:
    CliInteraction(bool yes, QList<Button> answers, bool collectMessages);
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override;

    // The messages kept for the JSON document: objects with "kind" and "text".
    const QJsonArray &messages() const { return m_messages; }

private:
    Button prompt(const QList<Button> &buttons);
    bool m_yes;
    QList<Button> m_answers;
    bool m_collect;
    QJsonArray m_messages;
};

} // namespace zov
