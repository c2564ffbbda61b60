#!/usr/bin/env bash
# KELPO as the blanker of GNU screen: the real screen runs the installed
# launcher as its blankerprg once its user has been idle for a second
# (idle 1 blanker). Screen ends its blanker at the first byte the terminal
# sends, so a question to the terminal whose answer came back would end the
# show as soon as it began. The session is attached in a terminal of the
# test's own, the pane of a tmux, which the test reads and types in.
#   - the show appears in the terminal, drawn by KELPO.EXE from the user's
#     program folder, and stays there; the start counts
#   - a key ends it: the window is back as it was (the key typed into
#     nothing), KELPO.EXE is gone
#   - nothing is left in the terminal: after the session detaches, the
#     terminal shows what it showed before screen, no exit report
#
#   screen_blanker.sh BUILD_DIR
set -uo pipefail

build_dir=$(realpath "${1:?usage: screen_blanker.sh BUILD_DIR}")
work=$(mktemp -d)
session="kelpo-blank-$$"
outer="kelpo-terminal-$$"
export SCREENDIR=$work/sockets
cleanup() {
  screen -S "$session" -X quit >/dev/null 2>&1
  tmux -L "$outer" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/usage_count.sh"

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
home=$work/home
mkdir -p "$home"
mkdir -m 700 "$SCREENDIR"
folder=$home/.local/share/kelpo
count() { usage_count "$folder/KELPO.EXE"; }

# The user's settings: the show after a second without a key.
cat >"$work/screenrc" <<RC
startup_message off
idle 1 blanker
blankerprg env -u XDG_DATA_HOME HOME=$home $prefix/bin/kelpo --terminal-saver
RC
# The terminal the user works in: its own text before screen, then the
# session in it.
tmux -L "$outer" -f /dev/null new-session -d -s terminal -x 80 -y 30 \
  "env -u TMUX SCREENDIR='$SCREENDIR' PS1='> ' bash --norc --noprofile"
tmux -L "$outer" set-option -g status off
terminal() { tmux -L "$outer" capture-pane -p -t terminal; }
tmux -L "$outer" send-keys -t terminal -l \
  "echo BEFORE SCREEN; PS1='\$ ' screen -c '$work/screenrc' -S '$session' bash --norc --noprofile"
tmux -L "$outer" send-keys -t terminal Enter
for _ in $(seq 100); do screen -S "$session" -Q windows >/dev/null 2>&1 && break; sleep 0.1; done
tmux -L "$outer" send-keys -t terminal -l "echo MY WORK"
tmux -L "$outer" send-keys -t terminal Enter
# The window as the user left it.
window() {
  rm -f "$work/window"
  screen -S "$session" -p 0 -X hardcopy "$work/window" >/dev/null 2>&1
  for _ in $(seq 20); do [ -s "$work/window" ] && break; sleep 0.1; done
  cat "$work/window" 2>/dev/null
}

# The show: half blocks in the terminal, KELPO.EXE in the folder, and still
# there a moment later (nothing the terminal sent ended it).
shown=
for _ in $(seq 300); do
  [ "$(terminal | grep -c '▀')" -ge 2 ] && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "no show in the terminal after a second idle"
# It blanks once: after the key the window stays with the user.
screen -S "$session" -X idle off
kelpo_pid=$(pgrep -x KELPO.EXE | while read -r pid; do
  [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$folder" ] && echo "$pid"; done)
[ -n "$kelpo_pid" ] || fail "no KELPO.EXE in the user's folder"
sleep 1
[ -n "$kelpo_pid" ] && ! kill -0 "$kelpo_pid" 2>/dev/null && fail "the show ended by itself, with no key"
terminal | grep -q '▀' || fail "the show went away by itself, with no key"
[ "$(count)" = 1 ] || fail "the blanker's start did not count (count '$(count)')"

# A key ends it, and the window comes back as it was.
tmux -L "$outer" send-keys -t terminal x
gone=
for _ in $(seq 10); do
  [ -n "$kelpo_pid" ] && kill -0 "$kelpo_pid" 2>/dev/null || { gone=1; break; }
  sleep 0.1
done
[ -n "$gone" ] || fail "KELPO.EXE still runs a second after the key"
for _ in $(seq 30); do terminal | grep -q "MY WORK" && break; sleep 0.1; done
terminal | grep -q "MY WORK" || fail "the window did not come back: $(terminal | head -5)"
terminal | grep -q '▀' && fail "the show stayed in the terminal"
window | grep -q "MY WORK" || fail "the window lost its text: $(window | head -5)"
window | grep -q '^\$ x' && fail "the key that ended the show went to the window"

# Nothing of KELPO's is left in the terminal once screen is gone from it.
screen -S "$session" -X detach
for _ in $(seq 30); do terminal | grep -q "detached" && break; sleep 0.1; done
after=$(terminal)
grep -q "BEFORE SCREEN" <<<"$after" || fail "the terminal lost what it showed before screen: $after"
grep -qi "times used\|thank you" <<<"$after" && fail "KELPO left its exit report in the terminal: $after"
grep -q '▀' <<<"$after" && fail "KELPO left its show in the terminal"

if [ "$failures" -gt 0 ]; then
  echo "--- the terminal:"
  terminal
  echo "$failures failure(s)"
  exit 1
fi
echo "screen's blanker runs KELPO in the terminal until a key, and gets the terminal back"
