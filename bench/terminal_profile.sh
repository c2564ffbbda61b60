#!/usr/bin/env bash
# Where KELPO.EXE's time goes in a terminal: a perf profile (self time, 4000
# samples a second) of 20 s of KELPO.EXE -A in tmux at 80x25 with 24-bit
# colour, after the first 2 s; prints the sample count and the top lines,
# functions of KELPO.EXE by name.
#
#   bash bench/terminal_profile.sh [PROGRAM_FOLDER]
#
# PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
# copied. KELPO.EXE replaces its own file when it counts the start, so its
# addresses are named from the copy taken before. Needs linux-perf, tmux.
set -euo pipefail

folder=$(realpath "${1:-build/KELPO}")
work=$(mktemp -d)
socket="kelpo-profile-$$"
finish() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

cp -r "$folder" "$work/KELPO"
cp "$folder/KELPO.EXE" "$work/KELPO.symbols"
printf 'set -g default-terminal tmux-256color\nset -g status off\n' > "$work/tmux.conf"
env -u DISPLAY -u WAYLAND_DISPLAY -u TMUX COLORTERM=truecolor \
  tmux -L "$socket" -f "$work/tmux.conf" new-session -d -s profile -x 80 -y 25 -c "$work/KELPO" \
  "exec ./KELPO.EXE -A"
kelpo_pid=$(tmux -L "$socket" display-message -p -t profile "#{pane_pid}")
sleep 2
perf record -F 4000 -p "$kelpo_pid" -o "$work/perf.data" -- sleep 20 >/dev/null 2>&1
tmux -L "$socket" send-keys -t profile End

samples=$(perf script -i "$work/perf.data" -F ip 2>/dev/null | wc -l)
awk -v n="$samples" 'BEGIN { printf "%d samples, %.2f%% of a core\n", n, 100 * n / (4000 * 20) }'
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
