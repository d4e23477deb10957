#pragma once

#include <QLayout>
#include <QString>

namespace zov {

// A new widget with its object name, by which the tests and the style find it.
template <typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}
template <typename T> T *named(T *widget, const char *name)
{
    return named(widget, QString::fromLatin1(name));
}

// The pages share the lower half of a window that may be as small as 601 by 471 pixels: their
// layouts keep margins and spacing small.
inline void tighten(QLayout *layout)
{
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(3);
}

} // namespace zov
