#pragma once

// The interaction of the small programs that tests kill amid a batch: every box goes to
// standard error for the test's log and is answered with its first button.
#include "platform/interaction.h"

#include <cstdio>

namespace zov::test {

class StderrInteraction final : public Interaction {
public:
    Button ask(BoxKind, const QString &text, const QList<Button> &buttons) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return buttons.first();
    }
};

} // namespace zov::test
