#!/usr/bin/env bash
# Where KELPO.EXE's time goes in a terminal: a perf profile (self time, 4000
# samples a second) of 20 s of KELPO.EXE -A in tmux at 80x25 with 24-bit
# colour, after the first 2 s; prints the sample count and the top lines,
# functions of KELPO.EXE by name.
#
#   bash bench/terminal_profile.sh [PROGRAM_FOLDER]
#
# PROGRAM_FOLDER is a built program folder (default build/KELPO); it is
# copied. KELPO.EXE's own functions are named from a copy of it taken
# before it runs. Needs linux-perf, tmux.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/perf_top.sh"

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
profile_top "$kelpo_pid" "$work"
tmux -L "$socket" send-keys -t profile End
