#!/usr/bin/env bash
# Where KELPO.EXE's time goes in a window: a perf profile (self time, 4000
# samples a second) of 20 s of the default show in a 960x720 window under
# Xvfb, after the first 2 s; prints the sample count and the top lines,
# functions of KELPO.EXE by name.
#
#   bash bench/window_profile.sh [PROGRAM_FOLDER]
#
# PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
# copied. KELPO.EXE's own functions are named from a copy of it taken
# before it runs. Needs linux-perf, Xvfb.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/virtual_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/perf_top.sh"

folder=$(realpath "${1:-build/KELPO}")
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

cp -r "$folder" "$work/KELPO"
cp "$folder/KELPO.EXE" "$work/KELPO.symbols"
start_virtual_display 1280x1024x24 /dev/null || exit 1
(cd "$work/KELPO" && exec ./KELPO.EXE >/dev/null 2>&1 </dev/null) &
kelpo_pid=$!
sleep 2
profile_top "$kelpo_pid" "$work"
