#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing ZOV need; with --bench also
# those that only the benchmarks need (scripts/run-benchmarks.sh), which the tests' run leaves
# out. Only what is missing is installed; sudo is used when not running as root.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
  # the sanitizers' symbolizer: without it their reports have no function names, and the
  # thread sanitizer's suppressions, which name functions, match nothing
  llvm-14
  # Qt 6 and its translation tools, and Qt's own German texts (the standard buttons)
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
  qt6-translations-l10n
  # tests and the independent tag readers they compare against
  libgtest-dev libgmock-dev libtag1-dev python3 python3-mutagen id3v2 libimage-exiftool-perl
  # the benchmarks: the io_uring read loop that the tag scan is measured against
  liburing-dev
  # the external player: D-Bus for the tests' private session bus, Audacious as a real peer
  dbus-daemon audacious audacious-plugins
  # a display for Audacious when a test has the window start it the way a user's ZOV does
  xvfb
  # the file list's fixed-pitch font, which the tests of the window expect
  fonts-dejavu-core
  # installing and packaging: the PNG icons, the manual pages' check, the Debian package and
  # its checks
  librsvg2-bin groff-base dpkg-dev fakeroot desktop-file-utils appstream lintian
)

# the benchmarks only: the share with its added latency is a FUSE file system (libfuse3 to
# build it, fusermount3 to unmount it)
bench_packages=(fuse3 libfuse3-dev)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=("${bench_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
