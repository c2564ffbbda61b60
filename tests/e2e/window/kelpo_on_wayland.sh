#!/usr/bin/env bash
# The real KELPO.EXE on a pure Wayland desktop: Debian's weston compositor,
# nested in a virtual X display (Xvfb), and KELPO.EXE started with only
# WAYLAND_DISPLAY set, so that no X connection is open to it. Looked at from
# outside through weston's own X window:
#   - the title banners show in their blues and oranges, through buffers
#     shared with the compositor (not OpenGL)
#   - the still titles look the same at every look, and the maker banner
#     goes when they end: the buffers the compositor takes in turn each get
#     the changes of the frames they missed
#   - End typed into weston's window ends the show with the exit report in
#     the terminal
#
#   bash kelpo_on_wayland.sh PROGRAM_FOLDER X11_PROBE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../virtual_display.sh"

program_dir=$(realpath "$1")
probe=$(realpath "$2")
work=$(mktemp -d)
socket="kelpo-wayland-$$"
xvfb_pid=
weston_pid=
failures=0

cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

command -v weston >/dev/null || { echo "weston is not installed" >&2; exit 1; }

start_virtual_display 1280x1024x24 "$work/xvfb.log" || exit 1

mkdir -m 700 "$work/run"
XDG_RUNTIME_DIR="$work/run" weston --backend=x11-backend.so --use-pixman --idle-time=0 \
  --socket=wayland-kelpo >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$work/run/wayland-kelpo" ] && break; sleep 0.1; done
[ -S "$work/run/wayland-kelpo" ] || { echo "weston did not start:" >&2; tail -20 "$work/weston.log" >&2; exit 1; }
weston_window=
for _ in $(seq 100); do
  weston_window=$(xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor/ { print $1; exit }')
  [ -n "$weston_window" ] && break
  sleep 0.1
done
[ -n "$weston_window" ] || { echo "weston's window did not open" >&2; exit 1; }

# SDL's Wayland video leaves allocations of libwayland and libdecor behind at
# its end, which a build with the leak checker would count against the
# program: the checker is off for this run.
cp -r "$program_dir" "$work/KELPO"
tmux -L "$socket" new-session -d -x 100 -y 30 -c "$work/KELPO" \
  "env -u DISPLAY XDG_RUNTIME_DIR=$work/run WAYLAND_DISPLAY=wayland-kelpo ASAN_OPTIONS=detect_leaks=0 ./KELPO.EXE; echo \"exit code \$?\"; sleep 600"
pane() { tmux -L "$socket" capture-pane -p; }
wait_pane() {
  for _ in $(seq 100); do
    pane | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The banners stand for 4 s: the version banner's blue 000092 (attribute 46)
# and the maker banner's orange F38A00 (attribute 136) on weston's screen.
version_row=-1 maker_row=-1
for _ in $(seq 50); do
  read -r version_row maker_row < <("$probe" first-rows "$weston_window" 000092 F38A00 | tr '\n' ' ')
  [ "$version_row" -ge 0 ] && [ "$maker_row" -ge 0 ] && break
  sleep 0.2
done
if [ "$version_row" -lt 0 ] || [ "$maker_row" -lt 0 ]; then
  fail "no banners in 000092 and F38A00 on weston's screen (rows '$version_row', '$maker_row')"
else
  kelpo_pid=$(pgrep -P "$(tmux -L "$socket" display -p '#{pane_pid}')" -x KELPO.EXE)
  grep -q 'memfd:kelpo-canvas' "/proc/$kelpo_pid/maps" 2>/dev/null ||
    fail "the picture does not go through buffers shared with the compositor"
  # The titles stand still: each look shows both banners where they were,
  # where a buffer that missed a frame's changes would show one without the
  # other, or neither.
  for _ in 1 2 3 4 5; do
    sleep 0.2
    read -r version_now maker_now < <("$probe" first-rows "$weston_window" 000092 F38A00 | tr '\n' ' ')
    [ "$version_now" = "$version_row" ] && [ "$maker_now" = "$maker_row" ] ||
      { fail "a look at the still titles shows the banners at rows '$version_now', '$maker_now'"; break; }
  done
  now_row=$(first_row_moves "$probe" "$weston_window" F38A00 "$maker_row")
  [ "$now_row" != "$maker_row" ] || fail "the maker banner stays on weston's screen where the show went on"
fi

xdotool key --window "$weston_window" End
wait_pane "Terminated at" || fail "End did not bring the exit report to the terminal"
wait_pane "exit code 0" || fail "KELPO.EXE did not end with exit code 0 after End"

if [ "$failures" -gt 0 ]; then
  echo "--- the terminal:" >&2
  pane | sed '/^$/d' >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all Wayland checks passed"
