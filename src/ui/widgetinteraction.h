#pragma once

#include "platform/interaction.h"

class QWidget;

namespace zov {

// Questions and messages of the window's operations: modal message boxes with the icon of
// their kind and exactly the buttons asked for.
class WidgetInteraction final : public Interaction {
public:
    explicit WidgetInteraction(QWidget *parent) : m_parent(parent) {}
    // The window the boxes are shown over.
    void setParent(QWidget *parent) { m_parent = parent; }
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override;

private:
    QWidget *m_parent;
};

} // namespace zov
