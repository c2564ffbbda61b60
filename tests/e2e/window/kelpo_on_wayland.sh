#!/usr/bin/env bash
# The real KELPO.EXE on a pure Wayland desktop: Debian's weston compositor,
# nested in a virtual X display (Xvfb), and KELPO.EXE started with only
# WAYLAND_DISPLAY set, so that no X connection is open to it. Looked at from
# outside through weston's own X window:
#   - the title banners show in their blues and oranges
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
# and the maker banner's orange F38A00 (attribute 136) on some row of
# weston's window.
height=$(xdotool getwindowgeometry "$weston_window" | awk '/Geometry/ { split($2, s, "x"); print s[2] }')
found_blue=
found_orange=
for _ in $(seq 20); do
  for y in $(seq 0 2 $((height - 1))); do
    colours=$("$probe" colours "$weston_window" "$y" 2>/dev/null)
    grep -q '^000092$' <<<"$colours" && found_blue=1
    grep -q '^F38A00$' <<<"$colours" && found_orange=1
  done
  [ -n "$found_blue" ] && [ -n "$found_orange" ] && break
  sleep 0.2
done
[ -n "$found_blue" ] || fail "no version banner in 000092 on weston's screen"
[ -n "$found_orange" ] || fail "no maker banner in F38A00 on weston's screen"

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
