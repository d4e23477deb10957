#include "ui/widgetinteraction.h"

#include "ui/application.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(MessageBoxes)
};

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
    case Button::All: // a button of its own: Qt's "Yes to All" says more than the box asks
        return QMessageBox::NoButton;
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

QAbstractButton *addButton(QMessageBox &box, Button b)
{
    if (b == Button::All) {
        QPushButton *all = box.addButton(Texts::tr("All"), QMessageBox::YesRole);
        all->setObjectName(QStringLiteral("allButton"));
        return all;
    }
    return box.addButton(standardButton(b));
}

} // namespace

Button WidgetInteraction::ask(BoxKind kind, const QString &text, const QList<Button> &buttons)
{
    QMessageBox box(icon(kind), programName(), text, QMessageBox::NoButton, m_parent);
    QList<std::pair<QAbstractButton *, Button>> added;
    for (const Button b : buttons) {
        added.append({addButton(box, b), b});
    }
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
    for (const auto &[widget, b] : added) {
        if (box.clickedButton() == widget) {
            return b;
        }
    }
    return buttons.contains(Button::Cancel) ? Button::Cancel : buttons.last();
}

} // namespace zov
