#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, starting from the seed corpus in
# fuzz/corpus/<target>. The time given is the total for all targets: each gets an equal share,
# at least one second. Fails when a target finds a crash or a broken property (the input is
# kept), and when the build holds no fuzz target at all.
set -euo pipefail
build=${1:?build directory}
total=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

targets=()
for target in "$build"/fuzz/*_fuzzer; do
  [[ -x "$target" ]] && targets+=("$target")
done
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "no fuzz targets in $build/fuzz (configure with ZOV_BUILD_FUZZ=ON)"
  exit 1
fi
share=$((total / ${#targets[@]}))
((share >= 1)) || share=1

# The targets that write files (ZOV.INI, the journal, DIR.ZOV) run several times faster with
# their temporary files in memory.
scratch_parent=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && scratch_parent=/dev/shm

failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  work=$(mktemp -d)
  scratch=$(mktemp -d -p "$scratch_parent")
  corpus="$work/corpus"
  mkdir -p "$corpus"
  if [[ -d "$root/fuzz/corpus/$name" ]]; then
    cp -r "$root/fuzz/corpus/$name/." "$corpus/"
  fi
  echo "fuzzing $name for ${share}s"
  status=0
  TMPDIR="$scratch" "$target" -max_total_time="$share" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$corpus" >"$work/log" 2>&1 || status=$?
  rm -rf "$scratch"
  if [[ $status -ne 0 ]]; then
    tail -n 40 "$work/log"
    echo "$name failed; the failing input is kept in $work"
    failed+=("$name")
    continue
  fi
  # The counters line tells how much of the code under test the target sees.
  grep -E '^(INFO: Loaded [0-9]+ modules|Done|stat::(number_of_executed_units|new_units_added|peak_rss_mb))' \
    "$work/log" || true
  rm -rf "$work"
done

if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
