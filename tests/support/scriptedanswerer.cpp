#include "support/scriptedanswerer.h"

#include <gtest/gtest.h>

namespace zov::test {

ScriptedAnswerer::~ScriptedAnswerer()
{
    for (const Expected &e : m_expected) {
        ADD_FAILURE() << "expected box never shown: " << e.textPart.toStdString();
    }
}

ScriptedAnswerer &ScriptedAnswerer::expect(BoxKind kind, const QString &textPart, Button answer)
{
    m_expected.append({kind, textPart, answer});
    return *this;
}

Button ScriptedAnswerer::ask(BoxKind kind, const QString &text, const QList<Button> &buttons)
{
    m_shown.append(text);
    if (m_expected.isEmpty()) {
        ADD_FAILURE() << "unexpected " << boxKindName(kind).toStdString()
                      << " box: " << text.toStdString();
        return buttons.contains(Button::Cancel) ? Button::Cancel : buttons.last();
    }
    const Expected e = m_expected.takeFirst();
    EXPECT_EQ(boxKindName(e.kind), boxKindName(kind)) << text.toStdString();
    EXPECT_TRUE(text.contains(e.textPart))
        << "box text: " << text.toStdString() << "\nexpected part: " << e.textPart.toStdString();
    EXPECT_TRUE(buttons.contains(e.answer)) << "the scripted answer is not a button of the box";
    return e.answer;
}

} // namespace zov::test
