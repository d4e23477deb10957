#!/usr/bin/env bash
# Installs what is missing, builds, and starts ZOV.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"

# The window comes with the application; until then the command-line companion starts.
exec build/default/src/cli/zov-cli "${@:---help}"
