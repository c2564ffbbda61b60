#!/usr/bin/env bash
# The real KELPO.EXE under a real window manager (openbox) on a virtual X
# display (Xvfb), driven with wmctrl and xdotool as a user's desktop would:
#   - small windows (100x75, 50x40) show the whole picture after a minimize
#     and a restore: both banners, in their blues and oranges
#   - Alt+Enter after the manager put the window in fullscreen leaves it at
#     once, and after the manager took it out goes back in
#   - minimized, the program wakes up about once a second, not once a frame
#
#   bash kelpo_under_openbox.sh PROGRAM_FOLDER X11_PROBE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../virtual_display.sh"

program_dir=$(realpath "$1")
probe=$(realpath "$2")
work=$(mktemp -d)
cases=0
socket=
xvfb_pid=
manager_pid=
failures=0

cleanup() {
  for n in $(seq "$cases"); do tmux -L "kelpo-openbox-$$-$n" kill-server 2>/dev/null; done
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

start_virtual_display 1280x1024x24 "$work/xvfb.log" || exit 1
openbox >"$work/openbox.log" 2>&1 &
manager_pid=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || { echo "openbox did not start" >&2; exit 1; }

# KELPO.EXE -A (only End ends the show) in a terminal of its own, from a
# fresh copy of the program folder; its window's id goes into window. With
# an argument, it has no terminal at all (as started from the desktop).
start() {
  if [ -n "$socket" ]; then
    tmux -L "$socket" kill-server 2>/dev/null
    wait_window_gone '^KELPO$'
  fi
  cases=$((cases + 1))
  socket="kelpo-openbox-$$-$cases"
  cp -r "$program_dir" "$work/case-$cases"
  local command="./KELPO.EXE -A"
  [ -n "${1:-}" ] && command="setsid ./KELPO.EXE -A </dev/null >/dev/null 2>&1"
  tmux -L "$socket" new-session -d -x 100 -y 30 -c "$work/case-$cases" \
    "$command; echo \"exit code \$?\"; sleep 600"
  window=$(wait_window '^KELPO$')
}
kelpo_pid() { pgrep -f -n "^./KELPO.EXE -A"; }
geometry() { xdotool getwindowgeometry "$1" | awk '/Geometry/ { print $2 }'; }
wait_geometry() {
  for _ in $(seq 30); do
    [ "$(geometry "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Whether some row of the window shows a blue of the version banner and an
# orange of the maker banner (blended at small sizes, so by their hue).
both_banners() {
  local height blue= orange=
  height=$(geometry "$1" | cut -dx -f2)
  for y in $(seq 0 $((height - 1))); do
    while read -r rgb; do
      local r=$((16#${rgb:0:2})) g=$((16#${rgb:2:2})) b=$((16#${rgb:4:2}))
      [ "$b" -gt 64 ] && [ "$r" -lt 32 ] && [ "$g" -lt 32 ] && blue=1
      [ "$r" -gt 128 ] && [ "$g" -gt 32 ] && [ "$b" -lt 32 ] && orange=1
    done < <("$probe" colours "$1" "$y" 2>/dev/null)
  done
  [ -n "$blue" ] && [ -n "$orange" ]
}
# CPU time of a process's main thread in nanoseconds, and the context
# switches of all its threads (each a wake-up).
cpu_ns() { awk '{ print $1 }' "/proc/$1/schedstat"; }
wake_ups() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }

# --- Small windows show the whole picture after a restore -----------------
for size in 100x75 50x40; do
  if start; then
    wmctrl -i -r "$window" -e "0,10,10,${size/x/,}"
    wait_geometry "$window" "$size" || fail "$size: the window is $(geometry "$window")"
    xdotool windowminimize --sync "$window"
    wmctrl -i -a "$window"
    sleep 0.2
    both_banners "$window" || fail "$size: the banners are not both in the window after a restore"
  else
    fail "$size: no window opened"
  fi
done

# --- Alt+Enter after the window manager changed fullscreen ----------------
if start; then
  windowed=$(geometry "$window")
  wmctrl -i -r "$window" -b add,fullscreen
  wait_geometry "$window" 1280x1024 || fail "the window manager did not make the window fullscreen"
  xdotool key --window "$window" alt+Return
  wait_geometry "$window" "$windowed" || fail "Alt+Enter after the manager's fullscreen did not leave it at once"
  wmctrl -i -r "$window" -b add,fullscreen
  wait_geometry "$window" 1280x1024 || fail "the window manager did not make the window fullscreen again"
  wmctrl -i -r "$window" -b remove,fullscreen
  wait_geometry "$window" "$windowed" || fail "the window manager did not take the window out of fullscreen"
  xdotool key --window "$window" alt+Return
  wait_geometry "$window" 1280x1024 || fail "Alt+Enter after the manager left fullscreen did not go back in"
else
  fail "fullscreen: no window opened"
fi

# --- Minimized, the show costs next to nothing ----------------------------
# Nothing is presented: the program runs a second ahead at a time and sleeps
# it off, where a shown show wakes for every frame (60 a second). Its time
# goes on. The CPU of both is printed; what the program draws costs the
# same either way, so only the wake-ups are held to a bound. Started as from
# the desktop, with no terminal: one started from a terminal also looks at
# the terminal's keys every 50 ms.
if start "no terminal"; then
  pid=$(kelpo_pid)
  sleep 5  # past the titles, into the effects
  shown_start=$(cpu_ns "$pid")
  sleep 5
  shown_ns=$(( $(cpu_ns "$pid") - shown_start ))
  xdotool windowminimize --sync "$window"
  sleep 0.5
  hidden_start=$(cpu_ns "$pid")
  wakes_start=$(wake_ups "$pid")
  sleep 5
  hidden_ns=$(( $(cpu_ns "$pid") - hidden_start ))
  hidden_wakes=$(( $(wake_ups "$pid") - wakes_start ))
  echo "CPU in 5 s: shown ${shown_ns} ns, minimized ${hidden_ns} ns; wake-ups minimized: ${hidden_wakes}"
  [ "$hidden_wakes" -le 15 ] || fail "minimized the program woke ${hidden_wakes} times in 5 s"
  kill -0 "$pid" 2>/dev/null || fail "KELPO.EXE ended while minimized"
  wmctrl -i -a "$window"
  sleep 0.5
  [ "$(geometry "$window")" = 960x720 ] || fail "the window did not come back at 960x720"
else
  fail "minimized: no window opened"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all window manager checks passed"
