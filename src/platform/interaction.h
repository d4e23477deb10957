#pragma once

#include <QList>
#include <QString>

namespace zov {

// The type of a message box: its icon and how the front end presents it.
enum class BoxKind { Information, Warning, Error, Confirmation };

enum class Button { Ok, Cancel, Yes, No, Ignore, All };

// Questions and messages of an operation. The window answers with message boxes, zov-cli with
// its flags or a prompt, the tests with a script. `buttons` is never empty; the answer is one
// of them.
class Interaction {
public:
    virtual ~Interaction() = default;
    virtual Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) = 0;
    void inform(BoxKind kind, const QString &text) { ask(kind, text, {Button::Ok}); }
};

QString buttonName(Button button); // "ok", "cancel", "yes", "no", "ignore", "all"
bool parseButton(const QString &name, Button *button);
QString boxKindName(BoxKind kind); // "information", "warning", "error", "confirmation"

} // namespace zov
