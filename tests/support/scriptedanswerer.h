#pragma once

#include "platform/interaction.h"

#include <QList>
#include <QString>

namespace zov::test {

// Answers an operation's questions and messages from a script. Every box must be expected, in
// order, with its kind and a part of its text; an unexpected one fails the test, and so does
// an expected one that never came (checked when the answerer goes out of scope).
class ScriptedAnswerer final : public Interaction {
public:
    ~ScriptedAnswerer() override;
    ScriptedAnswerer &expect(BoxKind kind, const QString &textPart, Button answer = Button::Ok);
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override;

    const QStringList &shown() const { return m_shown; } // every text, in order

private:
    struct Expected {
        BoxKind kind;
        QString textPart;
        Button answer;
    };
    QList<Expected> m_expected;
    QStringList m_shown;
};

} // namespace zov::test
