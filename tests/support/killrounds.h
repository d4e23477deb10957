#pragma once

#include <QtGlobal>

#include <optional>

namespace zov::test {

// The rounds of a kill test: ZOV_KILL_SEED (random when unset) replays a run,
// ZOV_KILL_ROUNDS (`defaultRounds` when unset, at least 2) lengthens it. Nothing when either
// holds no number. Both are printed under `name`, so that a failure can be replayed.
struct KillRounds {
    quint32 seed = 0;
    int rounds = 0;
};
std::optional<KillRounds> killRoundsFromEnvironment(const char *name, int defaultRounds);

} // namespace zov::test
