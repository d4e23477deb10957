#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian system (a debootstrap chroot of the release
# this machine runs) and checks it as a user meets it: `apt install ./zov_*.deb` pulls every
# dependency; zov-cli --version, zov-cli genres, a German message, man zov-cli and the bash
# completion work; zov starts under Xvfb and shows its window, in German with its German help
# after the switch, and "Shell registration" writes an entry that starts the installed
# program; the launcher and the icon are where desktops look for them; removing the package
# leaves nothing behind in /usr.
#
# Needs root, downloads Debian packages and takes minutes, so it is no part of ./test.sh.
#   scripts/check-package-chroot.sh [DEB]     (default: the package scripts/package.sh made)
# ZOV_CHROOT_BASE=DIR copies a minimal chroot made before instead of running debootstrap;
# ZOV_CHROOT_KEEP=1 keeps the chroot; screenshots go to build/package/chroot-*.png.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "needs root (debootstrap, chroot, mount)" >&2
  exit 1
fi
debs=(build/package/zov_*.deb)
deb=$(realpath "${1:-${debs[0]}}")
[[ -f $deb ]] || { echo "no package: run scripts/package.sh first" >&2; exit 1; }
version=$(dpkg-deb -f "$deb" Version)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=${ZOV_DEBIAN_MIRROR:-http://deb.debian.org/debian}
out=$(realpath build/package)

root=$(mktemp -d /var/tmp/zov-chroot.XXXXXX)
chmod 755 "$root" # apt downloads as its own user
unmount() {
  for m in dev/pts dev proc sys; do
    mountpoint -q "$root/$m" && umount -l "$root/$m"
  done
  return 0
}
finish() {
  [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null
  unmount
  if [[ -z ${ZOV_CHROOT_KEEP:-} ]]; then rm -rf "$root"; else echo "chroot kept in $root"; fi
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { printf '\n== %s\n' "$*"; }

step "a minimal Debian $suite in $root"
if [[ -n ${ZOV_CHROOT_BASE:-} ]]; then
  cp -a "$ZOV_CHROOT_BASE/." "$root/"
else
  command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$out/chroot-debootstrap.log"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
# A command in the chroot, as a user with a home of their own would run it.
inside() {
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/home/user LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
inside mkdir -p /home/user
inside apt-get update -qq
# man is no part of a minimal system; it comes before the snapshot, so that it is not
# counted among what the package pulls or leaves behind.
inside apt-get install -y -qq --no-install-recommends man-db >/dev/null
(cd "$root" && find usr | sort) >"$root/tmp/usr-before"
inside dpkg-query -W -f='${Package}\n' | sort >"$root/tmp/packages-before"

step "apt install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
inside sh -c "cd /tmp && apt install -y ./$(basename "$deb")" >"$out/chroot-apt.log" 2>&1 ||
  { tail -n 30 "$out/chroot-apt.log"; fail "apt install"; }
inside dpkg-query -W -f='${Package}\n' | sort | comm -13 "$root/tmp/packages-before" - >"$out/chroot-pulled.txt"
echo "$(wc -l <"$out/chroot-pulled.txt") packages installed with it (list: build/package/chroot-pulled.txt)"
if inside ldd /usr/bin/zov /usr/bin/zov-cli /usr/lib/zov/modules/zov-mpris.so | grep 'not found'; then
  fail "a library is missing"
fi

step "zov-cli"
[[ $(inside zov-cli --version) == "zov-cli $version" ]] || fail "zov-cli --version"
inside zov-cli --version
[[ $(inside zov-cli genres | wc -l) -eq 145 ]] || fail "zov-cli genres"
inside zov-cli genres | sed -n '1,3p'
inside sh -c 'mkdir -p /tmp/music && head -c 600 /dev/zero >/tmp/music/a.mp3'
german=$(inside zov-cli --lang de rename --apply /tmp/music 2>&1 || true)
grep -q "nicht umbenannt" <<<"$german" || fail "zov-cli --lang de: no German message: $german"
echo "zov-cli --lang de: $(grep "nicht umbenannt" <<<"$german")"
# The player comes as a module that zov-cli loads when it first talks to the player: with a
# player configured and none running, "player next" finds the module and no player.
inside zov-cli genres >/dev/null # writes ZOV.INI
inside sed -i '12s|.*|WinAmp=/usr/bin/true|' /home/user/.config/zov/ZOV.INI
player=$(inside zov-cli player next 2>&1 || true)
grep -q "no player is running" <<<"$player" && ! grep -q "cannot load" <<<"$player" ||
  fail "zov-cli player next: $player"
echo "zov-cli player next: $player"

step "man zov-cli, man zov, completion"
inside man -w zov-cli zov
inside sh -c 'MANPAGER=cat MANWIDTH=80 man zov-cli 2>&1' >"$out/chroot-man-zov-cli.txt"
grep -q "structure create" "$out/chroot-man-zov-cli.txt" || fail "man zov-cli"
sed -n '1,12p' "$out/chroot-man-zov-cli.txt"
inside sh -c 'MANPAGER=cat man zov' | grep -q -- "-open" || fail "man zov"
completed=$(inside bash -c 'source /usr/share/bash-completion/completions/zov-cli
  COMP_WORDS=(zov-cli structure ""); COMP_CWORD=2; _zov_cli; echo "${COMPREPLY[*]}"')
[[ $completed == "break create reorganize" ]] || fail "completion: '$completed'"
echo "zov-cli structure <TAB>: $completed"

step "the launcher and the icon"
for f in /usr/share/applications/zov.desktop /usr/share/icons/hicolor/scalable/apps/zov.svg \
  /usr/share/icons/hicolor/48x48/apps/zov.png /usr/share/metainfo/io.sourceforge.zov.metainfo.xml; do
  [[ -f $root$f ]] || fail "missing $f"
  echo "$f"
done
exec_line=$(grep '^Exec=' "$root/usr/share/applications/zov.desktop")
[[ $(inside sh -c "command -v ${exec_line#Exec=}") == /usr/bin/zov ]] || fail "$exec_line"
echo "$exec_line starts /usr/bin/zov"

step "zov under Xvfb"
inside apt-get install -y -qq --no-install-recommends xvfb xdotool x11-utils x11-apps >/dev/null
chroot "$root" Xvfb :91 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
x() { inside env DISPLAY=:91 "$@"; }
# Starts zov and waits for its main window.
start_zov() {
  x sh -c 'zov >/tmp/zov.log 2>&1 & echo $! >/tmp/zov.pid'
  x timeout 30 xdotool search --sync --onlyvisible --name "$main" >/dev/null ||
    { cat "$root/tmp/zov.log"; fail "no window"; }
  sleep 2
}
main='^ZOV  \(Quobble\)'
# Ends zov by "Exit", the last item of "Properties" (its key: alt+o, German alt+e), and waits
# for its end.
exit_zov() {
  local pid
  pid=$(cat "$root/tmp/zov.pid")
  # The window is gone before the last key is let go of: xdotool's complaint about it is no
  # failure.
  x xdotool search --onlyvisible --name "$main" windowfocus --sync key "$1" Up Return 2>/dev/null ||
    true
  for _ in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 1
  done
  fail "zov did not end"
}
shot() { x sh -c "xwd -root -silent >/tmp/$1.xwd" && cp "$root/tmp/$1.xwd" "$out/chroot-$1.xwd"; }
start_zov
x xwininfo -root -tree | grep -E '"ZOV' | head -n 3
shot window-en
echo "the main window shows (build/package/chroot-window-en.xwd)"
# "Shell registration" is the last item of "Properties" before "Exit".
x xdotool search --onlyvisible --name "$main" windowfocus --sync key alt+o Up Up Return
sleep 2
entry=$root/home/user/.local/share/applications/zov-open-directory-en.desktop
[[ -f $entry ]] || fail "Shell registration wrote no entry"
grep '^Exec=' "$entry"
grep -qx 'Exec="/usr/bin/zov" -open %f' "$entry" || fail "the shell entry does not start /usr/bin/zov"
x xdotool search --onlyvisible --name "$main" windowfocus --sync key alt+o Up Up Return
sleep 1
exit_zov alt+o

# The switch to German is kept in registry.ini; the next start is German, and so is its help.
inside sh -c 'mkdir -p /home/user/.config/zov &&
  printf "[SOFTWARE]\nZOV\\\\Language=german\n" >/home/user/.config/zov/registry.ini'
start_zov
x xdotool search --onlyvisible --name "$main" windowfocus --sync key F1
x timeout 20 xdotool search --sync --onlyvisible --name '^ZOV-Hilfe$' >/dev/null ||
  fail "no German help window"
sleep 1
shot help-de
echo "German interface and help: window 'ZOV-Hilfe' (build/package/chroot-help-de.xwd)"
exit_zov alt+e
kill "$xvfb" 2>/dev/null || true
xvfb=
sleep 1

step "removal"
inside dpkg -L zov >"$root/tmp/zov-files"
inside apt-get purge -y -qq zov >/dev/null
while read -r f; do
  [[ -f $root$f || -L $root$f ]] && fail "left after the removal: $f"
done <"$root/tmp/zov-files"
left=$(cd "$root" && find usr -iname '*zov*')
[[ -z $left ]] || fail "left after the removal: $left"
echo "apt purge zov: none of its $(wc -l <"$root/tmp/zov-files") paths and nothing named zov left in /usr"
# With everything that came with it (the packages of the checks too) /usr is as it was.
inside dpkg-query -W -f='${Package}\n' | sort | comm -13 "$root/tmp/packages-before" - >"$root/tmp/added"
# shellcheck disable=SC2046 # one word a package
inside apt-get purge -y -qq $(cat "$root/tmp/added") >/dev/null
(cd "$root" && find usr | sort) >"$root/tmp/usr-after"
if ! diff "$root/tmp/usr-before" "$root/tmp/usr-after" >"$out/chroot-usr-diff.txt"; then
  head -n 40 "$out/chroot-usr-diff.txt"
  fail "removal left files in /usr (build/package/chroot-usr-diff.txt)"
fi
echo "apt purge of the $(wc -l <"$root/tmp/added") packages it pulled: /usr is as it was before"

if command -v convert >/dev/null; then
  for f in "$out"/chroot-*.xwd; do convert "xwd:$f" "${f%.xwd}.png" && rm "$f"; done
fi
printf '\nall checks passed\n'
