#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, then the tests
# under the address and undefined-behaviour sanitizers, then a bounded fuzzing run.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=$(nproc)
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# Fuzzing, per target: a few seconds on a developer's machine; in CI about a minute, but three
# minutes in all (at least 20 s a target), so that the whole run stays within a quarter of an
# hour on two cores as targets are added.
targets=(build/sanitize/fuzz/*_fuzzer)
fuzz_seconds=10
if [[ -n "${CI:-}" ]]; then
  fuzz_seconds=$((180 / ${#targets[@]}))
  ((fuzz_seconds <= 60)) || fuzz_seconds=60
  ((fuzz_seconds >= 20)) || fuzz_seconds=20
fi
scripts/run-fuzzers.sh build/sanitize "${ZOV_FUZZ_SECONDS:-$fuzz_seconds}"
