#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, starting from the seed corpus in
# fuzz/corpus/<target>. Fails when a target finds a crash.
set -euo pipefail
build=${1:?build directory}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

for target in "$build"/fuzz/*_fuzzer; do
  [[ -x "$target" ]] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  corpus="$work/corpus"
  mkdir -p "$corpus"
  cp -r "$root/fuzz/corpus/$name/." "$corpus/" 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  status=0
  "$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$corpus" >"$work/log" 2>&1 || status=$?
  tail -n 15 "$work/log"
  if [[ $status -ne 0 ]]; then
    echo "$name failed; the failing input is kept in $work"
    exit 1
  fi
  rm -rf "$work"
done
