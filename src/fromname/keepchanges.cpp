// A first store: nothing is checked or written yet; the checks and the write follow.
#include "fromname/keepchanges.h"

namespace zov {

KeepResult keepRows(const QList<GeneratedTagRow> &, const QString &, const QString &, Interaction &)
{
    return {};
}

} // namespace zov
