#!/usr/bin/env bash
# Builds the Debian package build/package/zov_VERSION_ARCH.deb from the default build (the
# binaries stripped), and checks it: the files it must hold, the launcher
# (desktop-file-validate), the AppStream data (appstreamcli validate) and the package itself
# (lintian: no error and no warning; resources/debian/lintian-overrides explains the hints
# left).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zov zov-cli zov_install_data

rm -rf build/package
cpack --config build/default/CPackConfig.cmake -B build/package
debs=(build/package/zov_*.deb)
deb=${debs[0]}

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
expected=(
  usr/bin/zov usr/bin/zov-cli
  usr/share/applications/zov.desktop
  usr/share/metainfo/io.sourceforge.zov.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/zov.svg
  usr/share/man/man1/zov.1.gz usr/share/man/man1/zov-cli.1.gz
  usr/share/bash-completion/completions/zov-cli
  usr/share/doc/zov/copyright usr/share/doc/zov/changelog.gz usr/share/doc/zov/README.md
  usr/share/lintian/overrides/zov
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/zov.png")
done
missing=0
for file in "${expected[@]}"; do
  [[ -f "$tree/$file" ]] || { echo "not in the package: /$file"; missing=1; }
done
((missing == 0))

desktop-file-validate "$tree/usr/share/applications/zov.desktop"
appstreamcli validate --no-net --pedantic "$tree/usr/share/metainfo/io.sourceforge.zov.metainfo.xml"
lintian --fail-on error,warning --display-info --pedantic "$deb" 2> >(grep -v 'running with root privileges' >&2)

echo "$deb: $(stat -c %s "$deb") bytes, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
