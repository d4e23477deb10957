#!/usr/bin/env bash
# Takes the screenshots of the main window, the rename preview, the tag editor, the
# "Filename -> ID3Tag" page, the tag grid and the "Cleanup filenames" page in docs/ (English
# and German), in real windows
# under Xvfb. The dialogs are opened by their keys, as a user would. Installs Xvfb,
# ImageMagick and xdotool when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for p in xvfb imagemagick xdotool fonts-dejavu-core; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=(); [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[[ -x build/default/src/ui/zov ]] || { cmake --preset default && cmake --build --preset default; }

work=$(mktemp -d)
trap 'kill ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb :97 -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1

# A small collection to show, among enough other albums that the tree, which centres the
# directory shown, shows nothing else.
music="$work/Music/Nordlicht - Gold"
mkdir -p "$music"
for other in "ABBA - Arrival" "Ace of Base - Happy Nation" "Alphaville - Forever Young" \
  "Beatles - Abbey Road" "Blondie - Parallel Lines" "Cher - Believe" "Dire Straits - Brothers in Arms" \
  "Eurythmics - Touch" "Falco - Einzelhaft" "Genesis - Duke" "Kraftwerk - Computerwelt" \
  "Madonna - True Blue" "Nena - 99 Luftballons" "Pet Shop Boys - Actually" "Queen - Innuendo" \
  "Roxette - Joyride" "Sade - Diamond Life" "Toto - IV" "U2 - The Joshua Tree" "Yello - Stella" \
  "Yazoo - Upstairs at Eric´s" "Zucchero - Oro" "ZZ Top - Eliminator"; do
  mkdir -p "$work/Music/$other"
done
python3 - "$music" <<'PY'
import sys
d = sys.argv[1]
frame = b'\xff\xfb\x90\x64' + b'\0' * 413
def tag(title, track):
    f = lambda s, n: s.encode('latin-1')[:n].ljust(n, b'\0')
    return b'TAG' + f(title, 30) + f('Nordlicht', 30) + f('Gold', 30) + b'1999' + f('', 28) + bytes([0, track, 13])
for i, t in enumerate(['Sommer', 'Winter', 'Herbst', 'Frühling', 'Nordwind'], 1):
    open(f'{d}/{i:02d} track.mp3', 'wb').write(frame * 3 + tag(t, i))
open(f'{d}/untagged.mp3', 'wb').write(frame * 3)
PY

# Presses `keys` in the main window, takes the dialog whose title matches `title` into
# `file`, and closes it again.
shoot_dialog() {
  local keys=$1 title=$2 file=$3 window
  # shellcheck disable=SC2086 # the keys are separate words
  DISPLAY=:97 xdotool search --sync --onlyvisible --name "ZOV  \(Quobble\)" windowfocus --sync \
    key $keys || true
  sleep 2
  window=$(DISPLAY=:97 xdotool search --onlyvisible --name "$title" | head -n 1 || true)
  if [[ -n $window ]]; then
    DISPLAY=:97 import -window "$window" "$file" || true
    DISPLAY=:97 xdotool windowfocus --sync "$window" key Escape || true
    sleep 1
  else
    echo "no window for $file" >&2
  fi
}

for lang in english german; do
  config="$work/config-$lang"
  mkdir -p "$config"
  printf '[SOFTWARE]\nZOV\\Language=%s\n' "$lang" > "$config/registry.ini"
  # The default settings, with a window large enough to show every control, at the corner.
  ZOV_CONFIG_DIR="$config" ZOV_WORK_DIR="$work/work-$lang" build/default/src/cli/zov-cli genres >/dev/null
  sed -i -e 's/^Size=.*/Size=900*640/' -e 's/^LastPosition_x=.*/LastPosition_x=0/' \
    -e 's/^LastPosition_y=.*/LastPosition_y=0/' "$config/ZOV.INI"
  DISPLAY=:97 XDG_RUNTIME_DIR="$work" ZOV_CONFIG_DIR="$config" ZOV_WORK_DIR="$work/work-$lang" \
    build/default/src/ui/zov -open "$music" &
  app=$!
  sleep 3
  short=${lang:0:2}; [[ $short == ge ]] && short=de
  DISPLAY=:97 import -window root -crop 900x640+0+0 +repage "docs/zov-$short.png" || true
  # "&Preview" ("&Vorschau") on the rename page opens the preview over the window;
  # "&ID3Tag" opens the tag editor on the files selected (all of them: Ctrl+A).
  key=alt+p; [[ $short == de ]] && key=alt+v
  shoot_dialog "$key" "^(Preview|Vorschau)" "docs/preview-$short.png"
  shoot_dialog "ctrl+a alt+i" "^(Edit ID3Tag/filename|Ändere ID3Tag/Dateiname)" \
    "docs/editor-$short.png"
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  # Again on the third page, "Filename -> ID3Tag"; its "&Go!" ("&Los!") opens the tag grid on
  # all files of the list.
  sed -i -e 's/^Page=.*/Page=2/' "$config/ZOV.INI"
  DISPLAY=:97 XDG_RUNTIME_DIR="$work" ZOV_CONFIG_DIR="$config" ZOV_WORK_DIR="$work/work-$lang" \
    build/default/src/ui/zov -open "$music" &
  app=$!
  sleep 3
  DISPLAY=:97 import -window root -crop 900x640+0+0 +repage "docs/fromname-$short.png" || true
  key=alt+g; [[ $short == de ]] && key=alt+l
  shoot_dialog "$key" "^(Filename to ID3Tag|Dateiname nach ID3Tag)" "docs/taggrid-$short.png"
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  # And on the second page, "Cleanup filenames", with every file selected (Ctrl+A): the page
  # shows the first one's name as the sample.
  sed -i -e 's/^Page=.*/Page=1/' "$config/ZOV.INI"
  DISPLAY=:97 XDG_RUNTIME_DIR="$work" ZOV_CONFIG_DIR="$config" ZOV_WORK_DIR="$work/work-$lang" \
    build/default/src/ui/zov -open "$music" &
  app=$!
  sleep 8 # the tree centres the directory shown once it has read its parents
  DISPLAY=:97 xdotool search --sync --onlyvisible --name "ZOV  \(Quobble\)" windowfocus --sync \
    key ctrl+a || true
  sleep 2
  DISPLAY=:97 import -window root -crop 900x640+0+0 +repage "docs/cleanup-$short.png" || true
  kill $app 2>/dev/null || true
  wait $app 2>/dev/null || true
done
echo "written: docs/zov-en.png docs/zov-de.png docs/preview-en.png docs/preview-de.png" \
  "docs/editor-en.png docs/editor-de.png docs/fromname-en.png docs/fromname-de.png" \
  "docs/taggrid-en.png docs/taggrid-de.png docs/cleanup-en.png docs/cleanup-de.png"
