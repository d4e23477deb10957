#include "platform/interaction.h"

#include <array>
#include <utility>

namespace zov {
namespace {

constexpr std::array<std::pair<Button, const char *>, 6> kButtonNames = {{
    {Button::Ok, "ok"},
    {Button::Cancel, "cancel"},
    {Button::Yes, "yes"},
    {Button::No, "no"},
    {Button::Ignore, "ignore"},
    {Button::All, "all"},
}};

} // namespace

QString buttonName(Button button)
{
    for (const auto &[b, name] : kButtonNames) {
        if (b == button) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

bool parseButton(const QString &name, Button *button)
{
    for (const auto &[b, n] : kButtonNames) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            *button = b;
            return true;
        }
    }
    return false;
}

QString boxKindName(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information:
        return QStringLiteral("information");
    case BoxKind::Warning:
        return QStringLiteral("warning");
    case BoxKind::Error:
        return QStringLiteral("error");
    case BoxKind::Confirmation:
        return QStringLiteral("confirmation");
    }
    return {};
}

} // namespace zov
