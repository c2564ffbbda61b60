#!/usr/bin/env bash
# How much CPU the graphics show costs in a window: KELPO.EXE and the X
# server together, over 20 s of show (titles and effects) in a 960x720 window
# under Xvfb, as a percentage of one core; and the peak memory of KELPO.EXE.
#
#   bash bench/window_cpu.sh [PROGRAM_FOLDER] [SECONDS]
#
# PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
# copied, so the run count of the original stays as it is. Needs Xvfb and
# xdotool (bash setup.sh test installs them).
set -euo pipefail

folder=$(realpath "${1:-build/KELPO}")
seconds=${2:-20}
for f in KELPO.EXE KELPO.DAT; do [ -e "$folder/$f" ] || { echo "no $f in $folder" >&2; exit 2; }; done

work=$(mktemp -d)
xvfb_pid=
kelpo_pid=
finish() {
  [ -n "$kelpo_pid" ] && kill "$kelpo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a display number nobody uses and tells it on a pipe; it does
# not reset when its last client leaves, so that no start finds it resetting.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

cp -r "$folder" "$work/KELPO"
cd "$work/KELPO"
./KELPO.EXE >/dev/null 2>"$work/kelpo.err" </dev/null &
kelpo_pid=$!

# CPU time (user + system) of a process in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^KELPO$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not open" >&2; cat "$work/kelpo.err" >&2; exit 1; }
size=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')

hz=$(getconf CLK_TCK)
kelpo_start=$(ticks "$kelpo_pid")
x_start=$(ticks "$xvfb_pid")
start_ns=$(date +%s%N)
sleep "$seconds"
kelpo_end=$(ticks "$kelpo_pid")
x_end=$(ticks "$xvfb_pid")
end_ns=$(date +%s%N)
peak_kb=$(awk '/VmHWM/ { print $2 }' "/proc/$kelpo_pid/status")

# End the show, then leave the last text screen.
xdotool key --window "$window" End || { echo "KELPO.EXE ended early:"; cat "$work/kelpo.err"; wait "$kelpo_pid"; echo "exit code $?"; } >&2
sleep 1
xdotool key --window "$window" space 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$kelpo_pid" 2>/dev/null || break; sleep 0.1; done

awk -v k=$((kelpo_end - kelpo_start)) -v x=$((x_end - x_start)) -v hz="$hz" \
    -v ns=$((end_ns - start_ns)) -v peak="$peak_kb" -v size="$size" -v s="$seconds" 'BEGIN {
  wall = ns / 1e9
  printf "window %s, %d s of show\n", size, s
  printf "CPU of one core: KELPO.EXE %.2f%%, X server %.2f%%, together %.2f%%\n",
         100 * k / hz / wall, 100 * x / hz / wall, 100 * (k + x) / hz / wall
  printf "peak memory of KELPO.EXE: %.1f MiB\n", peak / 1024
}'
