#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build and the Debian
# package made from it, then the tests under the address and undefined-behaviour sanitizers,
# the tests of the threaded code under the thread sanitizer, and a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
# The Debian package from the same build, with its checks (lintian, the launcher, AppStream).
scripts/package.sh

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The tests of the code that runs on threads under the thread sanitizer: the build preset makes
# only their programs, the test preset runs only them (TSAN_OPTIONS and the suppressions there).
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"

# Fuzzing for a bounded time, shared equally by all targets: 100 s in CI (so that the whole run
# stays within a quarter of an hour on two cores), a few seconds on a developer's machine.
fuzz_seconds=${ZOV_FUZZ_SECONDS:-$([[ -n "${CI:-}" ]] && echo 100 || echo 10)}
scripts/run-fuzzers.sh build/sanitize "$fuzz_seconds"
