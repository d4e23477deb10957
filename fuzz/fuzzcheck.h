#pragma once

// The fuzz targets' assertion: a property that fails names itself and ends the run, so that
// libFuzzer keeps the input. And the answerer of the targets whose parsers may ask.

#include "platform/interaction.h"

#include <cstdio>
#include <cstdlib>

namespace zov::fuzz {

// Answers every box with its first button and counts them.
class CountingInteraction final : public Interaction {
public:
    Button ask(BoxKind, const QString &, const QList<Button> &buttons) override
    {
        ++boxes;
        return buttons.first();
    }
    int boxes = 0;
};

} // namespace zov::fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
