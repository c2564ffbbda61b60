#!/usr/bin/env bash
# Soak: runs one show for a while and records the program's memory, to show
# that a long run stays steady.
#
#   bench/soak.sh terminal-graphics|terminal-text SECONDS PROGRAM_DIR
#   bench/soak.sh window-graphics|window-text SECONDS PROGRAM_DIR
#   bench/soak.sh headless-graphics|headless-text HOURS SOAK_TOOL
#
# terminal-*: KELPO.EXE from a copy of PROGRAM_DIR in a tmux session of 80x25.
# window-*:   KELPO.EXE in a window on a private Xvfb display (its text show
#             goes to the window too, as there is no terminal).
# headless-*: HOURS of program time on the headless backend, through the soak
#             tool (build dir tests/hardening/kelpo-headless-soak).
# Prints the resident memory every 10 s of wall time (or every hour of
# program time) and a summary: peak, at the first sample, at the end, growth.
set -euo pipefail

mode=${1:?usage: bench/soak.sh MODE SECONDS|HOURS PROGRAM_DIR|SOAK_TOOL}
amount=${2:?}
where=${3:?}
sample_s=10

case "$mode" in
  *-text) switch=-T ;;
  *-graphics) switch= ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

case "$mode" in
  headless-*)
    exec "$where" "${mode#headless-}" "$amount"
    ;;
esac

work=$(mktemp -d /tmp/kelpo-soak-XXXXXX)
session=kelpo-soak-$$
xvfb_pid=
cleanup() {
  tmux kill-session -t "$session" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$where"/KELPO.EXE "$where"/KELPO.DAT "$where"/KELPO.ADV "$work"/ 2>/dev/null || cp "$where"/KELPO.EXE "$work"/

case "$mode" in
  terminal-*)
    tmux new-session -d -s "$session" -x 80 -y 25 "cd '$work' && exec env -u DISPLAY -u WAYLAND_DISPLAY ./KELPO.EXE $switch"
    sleep 1
    program_pid=$(tmux list-panes -t "$session" -F '#{pane_pid}')
    ;;
  window-*)
    display=:$(( 90 + $$ % 100 ))
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    (cd "$work" && DISPLAY=$display exec ./KELPO.EXE $switch </dev/null >"$work/out.txt" 2>&1) &
    program_pid=$!
    sleep 1
    ;;
esac

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status"; }
hwm_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$program_pid/status"; }

first=
start=$(date +%s)
while :; do
  now=$(date +%s)
  [ -d "/proc/$program_pid" ] || { echo "KELPO.EXE ended early" >&2; exit 1; }
  rss=$(rss_kb)
  [ -z "$first" ] && first=$rss
  echo "t=$(( now - start ))s rss_kb=$rss"
  [ $(( now - start )) -ge "$amount" ] && break
  sleep "$sample_s"
done
peak=$(hwm_kb)
echo "summary mode=$mode seconds=$amount peak_rss_kb=$peak first_rss_kb=$first last_rss_kb=$rss growth_kb=$(( rss - first ))"
