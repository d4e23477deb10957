#!/usr/bin/env bash
# Installs what the benchmarks need (scripts/install-deps.sh --bench), builds them in the
# default build and runs them one after another; with names (tagscan preview share structure
# million rename tagwrite fromname cleanup filelist) only those. The million-file cases take
# minutes and about 4.5 GB of the temporary directory's disk: they run when named or with
# ZOV_BENCH_MILLION=1. A benchmark reports each goal it misses; neither that nor a benchmark
# that fails ends the others, and the script's exit status says only whether all ran.
# Not part of ./test.sh: CI does not run them.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --bench || exit 1
jobs=${ZOV_BENCH_JOBS:-4}
cmake --preset default >/dev/null || exit 1

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  names=(tagscan preview share structure rename tagwrite fromname cleanup filelist)
  if [[ "${ZOV_BENCH_MILLION:-}" == 1 ]]; then
    names+=(million)
  fi
fi
targets=()
for name in "${names[@]}"; do
  targets+=("${name}_bench")
done
cmake --build --preset default -j "$jobs" --target "${targets[@]}" || exit 1

failed=0
for name in "${names[@]}"; do
  echo
  echo "== ${name}_bench"
  if ! "build/default/bench/${name}_bench"; then
    echo "${name}_bench did not finish"
    failed=1
  fi
done
exit "$failed"
