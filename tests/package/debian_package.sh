#!/usr/bin/env bash
# Builds the Debian package from a build tree (cpack -G DEB) and checks it:
# the files a user gets, dependencies found from the shared libraries, a
# fresh usage record in the packaged KELPO.EXE, and no errors from lintian.
# Every program the launcher runs must come with a dependency or with
# Debian's essential packages: the packaged launcher runs its ways (a first
# start, an upgrade, --root outside a saver on a virtual display,
# --add-to-xscreensaver) with only those programs on its PATH.
#
#   debian_package.sh BUILD_DIR
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/virtual_display.sh"

build_dir=$(realpath "${1:?usage: debian_package.sh BUILD_DIR}")
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

(cd "$build_dir" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
}
deb=$(ls "$work"/out/kelpo_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no kelpo_*.deb"; exit 1; }

contents=$(dpkg-deb --contents "$deb" | awk '{ print $1, $6 }')
for entry in \
  "-rwxr-xr-x ./usr/bin/kelpo" \
  "-rwxr-xr-x ./usr/lib/kelpo/KELPO.EXE" \
  "-rw-r--r-- ./usr/lib/kelpo/KELPO.DAT" \
  "-rw-r--r-- ./usr/lib/kelpo/KELPO.ADV" \
  "-rw-r--r-- ./usr/share/man/man6/kelpo.6.gz" \
  "-rw-r--r-- ./usr/share/applications/kelpo.desktop" \
  "-rw-r--r-- ./usr/share/applications/screensavers/kelpo.desktop" \
  "-rw-r--r-- ./usr/share/xscreensaver/config/kelpo.xml" \
  "lrwxrwxrwx ./usr/libexec/xscreensaver/kelpo" \
  "-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/kelpo.png" \
  "-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/kelpo.png" \
  "-rw-r--r-- ./usr/share/doc/kelpo/copyright"; do
  grep -qxF -- "$entry" <<<"$contents" || fail "the package lacks $entry"
done

depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libstdc++6 x11-utils; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ -n "$(dpkg-deb --field "$deb" Description)" ] || fail "no Description"

# The packaged program starts from a count of none.
mkdir -p "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
record=$(dd if="$work/tree/usr/lib/kelpo/KELPO.EXE" bs=1 skip=119990 count=10 status=none | od -An -tx1 | tr -d ' \n')
[ "$record" = 00000000000000000000 ] || fail "the packaged KELPO.EXE holds a used count: $record"
# The launcher finds the program it was packaged with.
[ "$(XDG_DATA_HOME=$work/data "$work/tree/usr/bin/kelpo" --folder)" = "$work/data/kelpo" ] ||
  fail "the packaged launcher does not run"

# The saver's entry runs the launcher from the folder MATE's saver allows.
[ "$(readlink "$work/tree/usr/libexec/xscreensaver/kelpo")" = ../../bin/kelpo ] ||
  fail "the saver's link does not lead to the launcher"
grep -qxF "Exec=/usr/libexec/xscreensaver/kelpo --root" "$work/tree/usr/share/applications/screensavers/kelpo.desktop" ||
  fail "the saver's entry does not run /usr/libexec/xscreensaver/kelpo --root"

# The programs of the essential packages and of the dependencies, alone on
# the launcher's PATH.
allowed=$work/allowed
mkdir -p "$allowed"
{
  dpkg-query -W -f='${Package} ${Essential}\n' | sed -n 's/ yes$//p'
  tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g'
} | sort -u | while read -r package; do
  dpkg -L "$package" 2>/dev/null | grep -E '^/(usr/)?s?bin/[^/]+$'
done | while read -r program; do
  [ -x "$program" ] && ln -sf "$program" "$allowed/"
done
start_virtual_display 640x480x24 "$work/xvfb.log" || exit 1
user_home=$work/user
mkdir -p "$user_home"
# Without a display: a refused command line would stay in a window.
launch() {
  env -i PATH="$allowed" HOME="$user_home" "$work/tree/usr/bin/kelpo" "$@" </dev/null
}
check_programs() {
  grep -E ': not found|cannot be found' "$work/launch.err" && fail "$1: the launcher ran a program it does not depend on"
}
launch -x >/dev/null 2>"$work/launch.err"
check_programs "a first start"
[ -f "$user_home/.local/share/kelpo/KELPO.EXE" ] || fail "a first start with the dependencies alone made no program folder"
printf 'newer' >>"$work/tree/usr/lib/kelpo/KELPO.EXE"
launch --speed 5 -x >/dev/null 2>"$work/launch.err"
check_programs "an upgrade"
tail -c 5 "$user_home/.local/share/kelpo/KELPO.EXE" | grep -q newer || fail "the upgrade with the dependencies alone did not happen"
launch --add-to-xscreensaver >/dev/null 2>"$work/launch.err"
check_programs "--add-to-xscreensaver"
grep -q 'kelpo --root' "$user_home/.xscreensaver" || fail "--add-to-xscreensaver with the dependencies alone did not list KELPO"
# Outside a saver --root draws on the root window, found by xwininfo.
timeout 3 env -i PATH="$allowed" HOME="$user_home" DISPLAY="$DISPLAY" "$work/tree/usr/bin/kelpo" --root \
  </dev/null >/dev/null 2>"$work/launch.err"
[ $? = 124 ] || fail "--root outside a saver did not run the show: $(cat "$work/launch.err")"
check_programs "--root outside a saver"

lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
if grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors:"
  grep '^E: ' "$work/lintian.log"
fi
grep '^W: ' "$work/lintian.log"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the package holds what a user needs, and lintian finds no error"
