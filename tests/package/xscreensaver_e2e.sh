#!/usr/bin/env bash
# KELPO as a display mode of the real xscreensaver on a virtual X display
# (Xvfb), installed into a temporary prefix and listed in ~/.xscreensaver.
# xscreensaver refuses to start display modes as root, so it runs, with a
# home folder of its own, as an unprivileged user.
#   - xscreensaver-command -activate: the show fills the screen at 4:3 with
#     black bars (the banners' blues and oranges, then the effects)
#   - xscreensaver-command -deactivate: KELPO.EXE is gone within a second,
#     has printed nothing, and the start counted
#   - the choices of KELPO's settings in xscreensaver-settings (pace, own
#     speed, jokes), written as the dialog writes them from KELPO's settings
#     file, reach KELPO.EXE as its own switches when xscreensaver runs them
#   - in a preview window that grows, the picture follows its size; SIGTERM
#     ends a saver with exit code 0, and so does the preview window closing
#   - kelpo --add-to-xscreensaver: a user with no ~/.xscreensaver gets
#     xscreensaver's own modes and KELPO, which xscreensaver then runs; a
#     second time changes nothing; a file of the user's own keeps every line
#     and a copy as it was
#
#   xscreensaver_e2e.sh BUILD_DIR X11_PROBE SAVER_HOST
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/virtual_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/saver_screen.sh"

build_dir=$(realpath "${1:?usage: xscreensaver_e2e.sh BUILD_DIR X11_PROBE}")
probe=$(realpath "${2:?usage: xscreensaver_e2e.sh BUILD_DIR X11_PROBE SAVER_HOST}")
saver_host=$(realpath "${3:?usage: xscreensaver_e2e.sh BUILD_DIR X11_PROBE SAVER_HOST}")
work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
saver_pid=
cleanup() {
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/usage_count.sh"

# The user the saver runs as: nobody when the test runs as root.
# A command, not a function, so that a start in the background is the
# process itself and a signal reaches it.
if [ "$(id -u)" -eq 0 ]; then
  user=nobody
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
  user=$(id -un)
  as_user=()
fi

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
home=$work/home
mkdir -p "$home"

# Choices in KELPO's settings dialog and the switches KELPO.EXE must get
# for them: the dialog's settings, then the switches.
settings_cases=(
  "|"
  "pace=quick|-2"
  "pace=slow|-4"
  "pace=quick speed=300 jokes=off|-2 -S300 -J"
  "speed=0|-S000"
  "speed=999|-S999"
  "jokes=off|-J"
)
# Each choice as a display mode of its own, its line as the dialog writes it.
settings_modes=
for case in "${settings_cases[@]}"; do
  command=$(python3 "$(dirname "${BASH_SOURCE[0]}")/saver_settings_command.py" \
    "$prefix/share/xscreensaver/config/kelpo.xml" ${case%%|*}) || fail "no command for '${case%%|*}'"
  settings_modes+="  $prefix/bin/${command} \\n\\"$'\n'
done
# The display mode's own output goes to files, to show that it says nothing.
cat >"$home/.xscreensaver" <<XSCREENSAVER
mode: one
selected: 0
timeout: 1:00:00
cycle: 0:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: \\
  "KELPO" $prefix/bin/kelpo --root >>$home/kelpo.out 2>>$home/kelpo.err \\n\\
$settings_modes
XSCREENSAVER
[ "$user" = nobody ] && chown -R nobody "$home"

# 16:10, so that the 4:3 picture has black bars left and right.
start_virtual_display 1280x800x24 "$work/xvfb.log" || exit 1
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')

in_home=("${as_user[@]}" env -u XDG_DATA_HOME HOME="$home" DISPLAY="$DISPLAY")
folder=$home/.local/share/kelpo
count() { usage_count "$folder/KELPO.EXE"; }
# This test's KELPO.EXE, in the user's folder (other runs of the tests may
# have theirs on the same machine). One that has ended may wait a moment as
# a zombie for its parent to collect its exit status; it no longer runs.
kelpo_pids() {
  for pid in $(pgrep -r R,S,D,T -u "$user" -x KELPO.EXE); do
    [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$folder" ] && echo "$pid"
  done
}

# The user's folder, made by a first start from the command line.
"${in_home[@]}" env -u DISPLAY "$prefix/bin/kelpo" -x </dev/null >/dev/null 2>&1
[ "$(count)" = 1 ] || fail "the first start did not count 1 (count '$(count)')"

"${in_home[@]}" xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
saver_pid=$!
for _ in $(seq 100); do "${in_home[@]}" xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done
"${in_home[@]}" xscreensaver-command -activate >/dev/null 2>&1 || fail "xscreensaver-command -activate"

# The picture is 1066 wide (4:3), its columns 107 to 1172.
wait_colour "$probe" "$root" "$(display_row 61)" 000092 || fail "no version banner in its blue on screen row 61"
wait_colour "$probe" "$root" "$(display_row 101)" F38A00 || fail "no maker banner in its orange on screen row 101"
# The maker banner spans the picture's width (screen columns 1 to 318 of
# 320): its first and last lit display columns lie just inside the picture,
# the bars beside it are black.
banner_row=$(display_row 105)
lit_columns() {
  for x in "$@"; do
    [ "$("$probe" pixel "$root" "$x" "$banner_row")" = 000000 ] || echo "$x"
  done
}
# The banner is drawn a character at a time: look until it is whole.
for _ in $(seq 30); do
  first_lit=$(lit_columns $(seq 100 125) | head -1)
  last_lit=$(lit_columns $(seq 1155 1180) | tail -1)
  [ -n "$last_lit" ] && [ "$last_lit" -ge 1150 ] && break
  sleep 0.1
done
[ -n "$first_lit" ] && [ "$first_lit" -ge 107 ] && [ "$first_lit" -le 115 ] ||
  fail "the picture does not start at display column 107 (first lit column '$first_lit')"
[ -n "$last_lit" ] && [ "$last_lit" -ge 1150 ] && [ "$last_lit" -le 1172 ] ||
  fail "the picture does not end at display column 1172 (last lit column '$last_lit')"
[ -z "$(lit_columns 0 50 100 1180 1230 1279)" ] || fail "the bars beside the 4:3 picture are not black"

# After the titles the effects draw: rows away from the banners light up.
effects=
for _ in $(seq 300); do
  for y in 20 40 80 130 160 180; do
    if "$probe" colours "$root" "$(display_row $y)" 2>/dev/null | grep -qv '^000000$'; then
      effects=1
      break 2
    fi
  done
  sleep 0.1
done
[ -n "$effects" ] || fail "no effect drew after the titles"
"$probe" grab "$root" "$work/screen.png" >/dev/null 2>&1

[ -n "$(kelpo_pids)" ] || fail "no KELPO.EXE runs while the saver is active"
"${in_home[@]}" xscreensaver-command -deactivate >/dev/null 2>&1 || fail "xscreensaver-command -deactivate"
gone=
for _ in $(seq 10); do
  [ -z "$(kelpo_pids)" ] && { gone=1; break; }
  sleep 0.1
done
[ -n "$gone" ] || fail "KELPO.EXE still runs a second after -deactivate"
pgrep -u "$user" -f "$prefix/bin/kelpo" >/dev/null && fail "the launcher is left behind"
[ -s "$home/kelpo.out" ] && fail "the saver printed on stdout: $(head -c 200 "$home/kelpo.out")"
[ -s "$home/kelpo.err" ] && fail "the saver printed on stderr: $(head -c 200 "$home/kelpo.err")"
[ "$(count)" = 2 ] || fail "the saver's start did not count (count '$(count)', not 2)"

# Each choice of the settings dialog, run by xscreensaver as its mode
# (numbered from 1, after the first KELPO), reaches KELPO.EXE: the switches
# of a KELPO.EXE that the selection started.
switches_of() { tr '\0' ' ' <"/proc/$1/cmdline" | sed 's/^[^ ]* //; s/ $//'; }
mode=2
for case in "${settings_cases[@]}"; do
  want=${case#*|}
  before=" $(kelpo_pids | tr '\n' ' ') "
  "${in_home[@]}" xscreensaver-command -select "$mode" >/dev/null 2>&1 || fail "xscreensaver-command -select $mode"
  got="(no new KELPO.EXE)"
  for _ in $(seq 100); do
    for pid in $(kelpo_pids); do
      [[ $before == *" $pid "* ]] || got=$(switches_of "$pid")
    done
    [ "$got" = "$want" ] && break
    sleep 0.1
  done
  [ "$got" = "$want" ] || fail "settings '${case%%|*}': KELPO.EXE got the switches '$got', not '$want'"
  mode=$((mode + 1))
done
"${in_home[@]}" xscreensaver-command -deactivate >/dev/null 2>&1

# A preview, as a settings dialog shows one: a small window that grows
# while the show runs in it; the picture follows it (a 400x300 window holds
# the 320x200 screen at 1.25 by 1.5). Then SIGTERM ends the saver at once
# with exit code 0.
coproc host { "$saver_host" 160 120; }
read -r -t 10 -u "${host[0]}" preview || fail "the preview window did not open"
"${in_home[@]}" "$prefix/bin/kelpo" --window-id "$preview" >"$work/preview.out" 2>&1 &
preview_pid=$!
# The titles in the first size (the maker banner on window row 63 of 120),
# then the window grows under the running show.
small_lit=
for _ in $(seq 300); do
  "$probe" colours "$preview" 63 2>/dev/null | grep -qv '^000000$' && { small_lit=1; break; }
  sleep 0.1
done
[ -n "$small_lit" ] || fail "the preview shows no titles at its first size"
echo "400 300" >&"${host[1]}"
# The maker banner's rows 101-109 fall on window rows 151-165, and it spans
# the width: lit near both edges of the grown window, where a picture left
# at the first size would leave it black. (The last step to the window's
# size is smoothed, so the colours there are blends.)
lit_in_preview() {
  for x in "$@"; do
    [ "$("$probe" pixel "$preview" "$x" 158 2>/dev/null)" = 000000 ] || echo "$x"
  done
}
for _ in $(seq 100); do
  first_lit=$(lit_in_preview $(seq 0 12) | head -1)
  last_lit=$(lit_in_preview $(seq 370 399) | tail -1)
  [ -n "$first_lit" ] && [ -n "$last_lit" ] && [ "$last_lit" -ge 380 ] && break
  sleep 0.1
done
[ -n "$first_lit" ] && [ -n "$last_lit" ] && [ "$last_lit" -ge 380 ] ||
  fail "the picture does not fill the grown preview (lit from '$first_lit' to '$last_lit')"
kill -TERM "$preview_pid"
wait "$preview_pid"
code=$?
[ "$code" = 0 ] || fail "SIGTERM: exit code $code, not 0"
[ -s "$work/preview.out" ] && fail "the preview printed $(head -c 200 "$work/preview.out")"
exec {host[1]}>&-

# The dialog closes its preview: the window goes, and the saver with it,
# quietly and with exit code 0.
coproc host { "$saver_host" 320 240; }
read -r -t 10 -u "${host[0]}" preview || fail "the second preview window did not open"
"${in_home[@]}" "$prefix/bin/kelpo" --window-id "$preview" >"$work/closed.out" 2>&1 &
preview_pid=$!
for _ in $(seq 300); do
  "$probe" colours "$preview" 127 2>/dev/null | grep -qv '^000000$' && break
  sleep 0.1
done
exec {host[1]}>&-
for _ in $(seq 10); do kill -0 "$preview_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$preview_pid" 2>/dev/null && fail "the saver still runs a second after its window went"
wait "$preview_pid"
code=$?
[ "$code" = 0 ] || fail "a closed preview: exit code $code, not 0"
[ -s "$work/closed.out" ] && fail "a closed preview: printed $(head -c 200 "$work/closed.out")"

# --- kelpo --add-to-xscreensaver ---------------------------------------------
"${in_home[@]}" xscreensaver-command -exit >/dev/null 2>&1
wait "$saver_pid"
saver_pid=
# A user with no ~/.xscreensaver: xscreensaver's own modes and KELPO after
# them, which xscreensaver runs when it is chosen.
fresh=$work/fresh
mkdir -p "$fresh"
[ "$user" = nobody ] && chown nobody "$fresh"
in_fresh=("${as_user[@]}" env -u XDG_DATA_HOME HOME="$fresh" DISPLAY="$DISPLAY")
out=$("${in_fresh[@]}" "$prefix/bin/kelpo" --add-to-xscreensaver 2>&1) ||
  fail "--add-to-xscreensaver with no ~/.xscreensaver: exit code $?: $out"
grep -qF "listed xscreensaver's own display modes and KELPO in $fresh/.xscreensaver" <<<"$out" ||
  fail "--add-to-xscreensaver did not say what it did: $out"
modes=$(grep -c '\\n\\$' "$fresh/.xscreensaver")
[ "$modes" -gt 100 ] || fail "the new ~/.xscreensaver lists $modes modes, not xscreensaver's own"
cp "$fresh/.xscreensaver" "$work/fresh.xscreensaver"
out=$("${in_fresh[@]}" "$prefix/bin/kelpo" --add-to-xscreensaver 2>&1) || fail "a second --add-to-xscreensaver: $out"
grep -qF "already" <<<"$out" || fail "a second --add-to-xscreensaver did not say KELPO was there: $out"
cmp -s "$fresh/.xscreensaver" "$work/fresh.xscreensaver" || fail "a second --add-to-xscreensaver changed the file"
[ -e "$fresh/.xscreensaver.before-kelpo" ] && fail "a copy of a file that was not there"
"${in_fresh[@]}" xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
saver_pid=$!
for _ in $(seq 100); do "${in_fresh[@]}" xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done
folder=$fresh/.local/share/kelpo
"${in_fresh[@]}" xscreensaver-command -select "$modes" >/dev/null 2>&1 || fail "xscreensaver-command -select $modes"
for _ in $(seq 300); do [ -n "$(kelpo_pids)" ] && break; sleep 0.1; done
[ -n "$(kelpo_pids)" ] || fail "xscreensaver did not run KELPO, the last of the modes --add-to-xscreensaver listed"
"${in_fresh[@]}" xscreensaver-command -deactivate >/dev/null 2>&1

# A file of the user's own: one line more, the rest and a copy as it was.
own=$work/own
mkdir -p "$own"
printf '%s\n' "# my settings" "timeout: 0:05:00" "programs: \\" '  "Maze"  maze --root \n\' \
  '- GL:  superquadrics --root \n\' "" "lock: True" >"$own/.xscreensaver"
cp "$own/.xscreensaver" "$work/own.xscreensaver"
HOME=$own "$prefix/bin/kelpo" --add-to-xscreensaver >/dev/null 2>&1 || fail "--add-to-xscreensaver on a file of the user's own"
cmp -s "$own/.xscreensaver.before-kelpo" "$work/own.xscreensaver" || fail "the copy of the user's file is not the file as it was"
added=$(diff "$work/own.xscreensaver" "$own/.xscreensaver")
[ "$(grep -c '^[<>]' <<<"$added")" = 1 ] && [ "$(sed -n 6p "$own/.xscreensaver")" = "$(printf '\t\t\t\t%s --root\t\t\t\t    \\n\\' "$prefix/bin/kelpo")" ] ||
  fail "the user's file did not get KELPO as one line after its modes: $added"

if [ "$failures" -gt 0 ]; then
  echo "--- xscreensaver's log:"
  tail -n 20 "$work/xscreensaver.log"
  echo "$failures failure(s)"
  exit 1
fi
echo "KELPO runs as xscreensaver's display mode and ends quietly"
