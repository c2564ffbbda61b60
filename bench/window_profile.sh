#!/usr/bin/env bash
# Where KELPO.EXE's time goes in a window: a perf profile (self time, 4000
# samples a second) of 20 s of the default show in a 960x720 window under
# Xvfb, after the first 2 s; prints the sample count and the top lines,
# functions of KELPO.EXE by name.
#
#   bash bench/window_profile.sh [PROGRAM_FOLDER]
#
# PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
# copied. KELPO.EXE replaces its own file when it counts the start, so its
# addresses are named from the copy taken before. Needs linux-perf, Xvfb.
set -euo pipefail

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
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
sleep 0.5
(cd "$work/KELPO" && exec ./KELPO.EXE >/dev/null 2>&1 </dev/null) &
kelpo_pid=$!
sleep 2
perf record -F 4000 -p "$kelpo_pid" -o "$work/perf.data" -- sleep 20 >/dev/null 2>&1

perf report -i "$work/perf.data" --stdio 2>/dev/null | grep "of event" | sed 's/^# //' || true
perf report -i "$work/perf.data" --no-children --stdio --sort dso,sym 2>/dev/null | grep -E "^ +[0-9]" |
  while read -r percent dso rest; do
    symbol=${rest##*\] }
    if [[ "$dso" == KELPO.EXE* ]]; then
      symbol=$(addr2line -f -C -e "$work/KELPO.symbols" "$(grep -o '0x[0-9a-f]*' <<<"$rest" | tail -1)" | head -1)
      symbol=${symbol%%(*}
      dso=KELPO.EXE
    fi
    echo "${percent%\%} $dso $symbol"
  done | awk '{ p = $1; $1 = ""; s[$0] += p } END { for (k in s) printf "%6.2f%% %s\n", s[k], k }' | sort -rn | head -12
