#include "ui/widgetinteraction.h"

#include <QApplication>
#include <QMessageBox>

namespace zov {
namespace {

QMessageBox::StandardButton standardButton(Button b)
{
    switch (b) {
    case Button::Ok:
        return QMessageBox::Ok;
    case Button::Cancel:
        return QMessageBox::Cancel;
    case Button::Yes:
        return QMessageBox::Yes;
    case Button::No:
        return QMessageBox::No;
    case Button::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon icon(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information:
        return QMessageBox::Information;
    case BoxKind::Warning:
        return QMessageBox::Warning;
    case BoxKind::Error:
        return QMessageBox::Critical;
    case BoxKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Button WidgetInteraction::ask(BoxKind kind, const QString &text, const QList<Button> &buttons)
{
    QMessageBox box(icon(kind), QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    m_parent);
    for (const Button b : buttons) {
        box.addButton(standardButton(b));
    }
    box.setObjectName(QStringLiteral("messageBox"));
    const int pressed = box.exec();
    for (const Button b : buttons) {
        if (pressed == standardButton(b)) {
            return b;
        }
    }
    return buttons.contains(Button::Cancel) ? Button::Cancel : buttons.last();
}

} // namespace zov
