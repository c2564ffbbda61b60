#!/usr/bin/env bash
# What the graphics show costs in a window, beside a light desktop screen
# saver (xscreensaver's deco) measured in the same run on the same display:
# CPU of the program and of the X server as a percentage of one core,
# wake-ups (context switches of all the program's threads) per second, and
# peak memory; for KELPO.EXE also the time from exec to the first picture.
# With linux-perf the CPU times and context switches are perf's counts (to
# the microsecond), else the clock ticks and counts in /proc; as root, perf
# also times the first picture: from exec to the return of the first
# present (a uprobe on the window's own present, WindowPresenter::HandOver).
# Each runs alone in a 960x720 window under Xvfb for SECONDS after the first
# 2 s; KELPO.EXE runs the default show (titles, then effects).
#
#   bash bench/window_cpu.sh [PROGRAM_FOLDER] [SECONDS] [SEED]
#
# PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
# copied, so the run count of the original stays as it is. KELPO.EXE's show
# is random, and what a run costs follows what it draws; with SEED (0-86399)
# the show runs with its clock started at that second of the day, the same
# show in every run, so that one build can be set beside another: the run is
# then that of the build's bench/kelpo_seeded_window_show (beside the
# folder), which is KELPO.EXE but for its clock. Needs Xvfb,
# xdotool and xscreensaver-data (bash setup.sh test installs them); with
# weston installed, also KELPO.EXE on a pure Wayland desktop (weston nested
# in the same Xvfb), where the picture goes into buffers shared with the
# compositor: its server column is Xvfb and weston.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/virtual_display.sh"

folder=$(realpath "${1:-build/KELPO}")
seconds=${2:-20}
seed=${3:-}
for f in KELPO.EXE KELPO.DAT; do [ -e "$folder/$f" ] || { echo "no $f in $folder" >&2; exit 2; }; done
deco=/usr/libexec/xscreensaver/deco
[ -x "$deco" ] || { echo "no $deco: install xscreensaver-data" >&2; exit 2; }

seeded=$(dirname "$folder")/bench/kelpo_seeded_window_show
if [ -n "$seed" ] && [ ! -x "$seeded" ]; then echo "no $seeded: build the benchmarks" >&2; exit 2; fi

work=$(mktemp -d)
xvfb_pid=
weston_pid=
pid=
probes=()
finish() {
  for probe in "${probes[@]}"; do perf probe -q -d "$probe" >/dev/null 2>&1 || true; done
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

start_virtual_display 1280x1024x24 "$work/xvfb.log" || exit 1

# CPU time (user + system) of a process in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Context switches of all of a process's threads.
switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ { n += $2 } END { print n }'; }
hz=$(getconf CLK_TCK)
use_perf=
perf stat -e task-clock -- true >/dev/null 2>&1 && use_perf=1

# The presents of KELPO.EXE: returns from the window's own present
# (WindowPresenter::HandOver, by its address in the program), as a uprobe;
# counted beside the wake-ups, and timed from exec in five starts. A start
# replaces KELPO.EXE by its counted copy, so the probe is set again on the
# file each start runs.
probes=()
events=
probe_program() {
  local program=${1:-$work/KELPO/KELPO.EXE}
  for probe in "${probes[@]}"; do perf probe -q -d "$probe" >/dev/null 2>&1 || true; done
  probes=()
  events=
  [ -n "$use_perf" ] && [ "$(id -u)" = 0 ] || return 0
  local address
  address=$(nm "$program" 2>/dev/null | awk '/ _ZN5kelpo15WindowPresenter8HandOverEv$/ { print "0x" $1 }')
  [ -n "$address" ] || return 0
  perf probe -q -x "$program" -a "kelpo_bench:present=$address%return" >/dev/null 2>&1 || return 0
  probes=(kelpo_bench:present__return)
  events=kelpo_bench:present__return
}

# CPU ticks of the display server: Xvfb, and weston while it runs on it.
server_ticks() {
  local n
  n=$(ticks "$xvfb_pid")
  [ -n "$weston_pid" ] && n=$((n + $(ticks "$weston_pid")))
  echo "$n"
}

# perf's count of event $2 in the perf stat output file $1, summed.
perf_count() { awk -F, -v e="$2" '$3 == e || $4 == e { n += $1 } END { print n + 0 }' "$1"; }

# Measures the running process $pid for $seconds after 2 s; prints one row.
# The window's size is that of the X window $2.
measure() {
  local name=$1 window=$2 counted=${3:-task-clock,context-switches}
  sleep 2
  local k0 x0 s0 t0 k1 x1 s1 t1 peak servers frames=
  k0=$(ticks "$pid"); x0=$(server_ticks); s0=$(switches "$pid"); t0=$(date +%s%N)
  if [ -n "$use_perf" ]; then
    servers=$xvfb_pid${weston_pid:+,$weston_pid}
    perf stat -x, -e "$counted" -p "$pid" -o "$work/program.stat" -- sleep "$seconds" &
    local program_stat=$!
    perf stat -x, -e task-clock -p "$servers" -o "$work/server.stat" -- sleep "$seconds"
    wait "$program_stat"
  else
    sleep "$seconds"
  fi
  k1=$(ticks "$pid"); x1=$(server_ticks); s1=$(switches "$pid"); t1=$(date +%s%N)
  if [ -n "$use_perf" ]; then
    # In clock ticks and counts like the /proc figures, to the microsecond.
    k0=0; x0=0; s0=0
    k1=$(awk -v ms="$(perf_count "$work/program.stat" task-clock)" -v hz="$hz" 'BEGIN { print ms * hz / 1000 }')
    x1=$(awk -v ms="$(perf_count "$work/server.stat" task-clock)" -v hz="$hz" 'BEGIN { print ms * hz / 1000 }')
    s1=$(perf_count "$work/program.stat" context-switches)
    t0=0; t1=$((seconds * 1000000000))
    [[ "$counted" == *kelpo_bench* ]] && frames=$(awk -F, '/kelpo_bench/ { n += $1 } END { print n + 0 }' "$work/program.stat")
  fi
  peak=$(awk '/VmHWM/ { print $2 }' "/proc/$pid/status")
  awk -v name="$name" -v k="$(awk -v a="$k1" -v b="$k0" 'BEGIN { print a - b }')" \
      -v x="$(awk -v a="$x1" -v b="$x0" 'BEGIN { print a - b }')" -v s=$((s1 - s0)) -v ns=$((t1 - t0)) \
      -v hz="$hz" -v peak="$peak" -v frames="$frames" -v size="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')" 'BEGIN {
    wall = ns / 1e9
    printf "| %s | %s | %.2f%% | %.2f%% | %.2f%% | %.0f | %s | %.1f MiB |\n", name, size,
           100 * k / hz / wall, 100 * x / hz / wall, 100 * (k + x) / hz / wall, s / wall,
           frames == "" ? "" : sprintf("%.0f", frames / wall), peak / 1024
  }'
}

echo "$seconds s after the first 2 s, Xvfb 1280x1024x24, $(nproc) cores"
echo
echo "| | window | program | X server | together | wake-ups/s | presents/s | peak memory |"
echo "|---|---|---|---|---|---|---|---|"

cp -r "$folder" "$work/KELPO"
cd "$work/KELPO"
# What runs the show: KELPO.EXE, or its seeded twin.
show=(./KELPO.EXE)
name=KELPO.EXE
if [ -n "$seed" ]; then
  cp "$seeded" "$work/seeded"
  show=("$work/seeded" "$seed")
  name="KELPO.EXE, the show of seed $seed"
fi
probe_program "${show[0]}"
start_ns=$(date +%s%N)
# As started from the desktop, with no terminal: one started from a
# terminal also looks at the terminal's keys every 50 ms.
setsid "${show[@]}" >/dev/null 2>"$work/kelpo.err" </dev/null &
pid=$!
window=$(wait_window '^KELPO$' 1000 0.01) || { echo "the window did not open" >&2; cat "$work/kelpo.err" >&2; exit 1; }
mapped_ns=$(date +%s%N)
measure "$name" "$window" "task-clock,context-switches${events:+,$events}"
xdotool key --window "$window" End 2>/dev/null || true
sleep 0.5
xdotool key --window "$window" space 2>/dev/null || true
xdotool keyup End space 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

"$deco" -geometry 960x720 >/dev/null 2>&1 &
pid=$!
window=$(wait_window '^deco' 1000 0.01) || { echo "deco's window did not open" >&2; exit 1; }
measure "deco" "$window"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

# The same show on a pure Wayland desktop, in buffers shared with weston.
if command -v weston >/dev/null; then
  mkdir -m 700 "$work/run"
  XDG_RUNTIME_DIR="$work/run" weston --backend=x11-backend.so --use-pixman --idle-time=0 \
    --width=960 --height=720 --socket=wayland-kelpo >"$work/weston.log" 2>&1 &
  weston_pid=$!
  weston_window=
  for _ in $(seq 100); do
    weston_window=$(xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor/ { print $1; exit }')
    [ -n "$weston_window" ] && [ -S "$work/run/wayland-kelpo" ] && break
    sleep 0.1
  done
  if [ -n "$weston_window" ]; then
    (cd "$work/KELPO" && exec env -u DISPLAY XDG_RUNTIME_DIR="$work/run" WAYLAND_DISPLAY=wayland-kelpo \
       setsid "${show[@]}" >/dev/null 2>"$work/kelpo-wayland.err" </dev/null) &
    pid=$!
    sleep 1
    measure "$name on Wayland (weston's output)" "$weston_window"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
  else
    echo "(weston did not start: no Wayland row)"
  fi
fi

echo
echo "KELPO.EXE from exec to its window on the display: $(( (mapped_ns - start_ns) / 1000000 )) ms (polled every 10 ms)"

probe_program
if [ ${#probes[@]} -gt 0 ]; then
  times=()
  for _ in 1 2 3 4 5; do
    probe_program
    (cd "$work/KELPO" && exec perf record -q -k CLOCK_MONOTONIC -e "$events" -o "$work/start.data" -- \
       setsid ./KELPO.EXE >/dev/null 2>&1 </dev/null) &
    recorder=$!
    sleep 1
    pkill -TERM -P "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
    times+=("$(perf script -i "$work/start.data" --show-task-events -F time,event 2>/dev/null | awk '
      /PERF_RECORD_COMM exec/ { sub(":", "", $1); exec = $1 }
      /kelpo_bench/ && exec != "" { sub(":", "", $1); printf "%.0f", ($1 - exec) * 1000; exit }')")
  done
  probe_program
  echo "KELPO.EXE from exec to its first picture handed to the X server, five starts: ${times[*]} ms"
fi
