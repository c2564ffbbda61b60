#!/usr/bin/env bash
# KELPO as the saver of a terminal multiplexer: the real tmux runs the
# installed launcher as its lock-command once its client has been idle for
# a second (lock-after-time 1). The client is attached in a terminal of the
# test's own, the pane of a second tmux, which the test reads and types in.
#   - the show appears in the client's terminal, drawn by KELPO.EXE from the
#     user's program folder, and the start counts
#   - a key ends it at once: the client is back within a second, shows the
#     pane as it was (the key typed into nothing), KELPO.EXE is gone
#   - nothing is left in the terminal: after the client detaches, the
#     terminal shows what it showed before tmux, no exit report
#
#   tmux_lock.sh BUILD_DIR
set -uo pipefail

build_dir=$(realpath "${1:?usage: tmux_lock.sh BUILD_DIR}")
work=$(mktemp -d)
inner="kelpo-lock-$$"
outer="kelpo-terminal-$$"
cleanup() {
  tmux -L "$inner" kill-server 2>/dev/null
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
folder=$home/.local/share/kelpo
count() { usage_count "$folder/KELPO.EXE"; }

# The user's session, locked by the launcher after a second without a key.
tmux -L "$inner" -f /dev/null new-session -d -s work -x 80 -y 30 \
  "env -u XDG_DATA_HOME HOME='$home' PS1='$ ' bash --norc --noprofile"
tmux -L "$inner" set-option -g status off
tmux -L "$inner" send-keys -t work -l "echo MY WORK"
tmux -L "$inner" send-keys -t work Enter
tmux -L "$inner" set-option -g lock-command "env -u XDG_DATA_HOME HOME='$home' '$prefix/bin/kelpo' --terminal-saver"
tmux -L "$inner" set-option -g lock-after-time 1
# The terminal the user attaches from: its own text before tmux, then the
# client in it.
tmux -L "$outer" -f /dev/null new-session -d -s terminal -x 80 -y 30 "env -u TMUX PS1='> ' bash --norc --noprofile"
tmux -L "$outer" set-option -g status off
terminal() { tmux -L "$outer" capture-pane -p -t terminal; }
tmux -L "$outer" send-keys -t terminal -l "echo BEFORE TMUX; tmux -L '$inner' attach -t work"
tmux -L "$outer" send-keys -t terminal Enter
for _ in $(seq 100); do terminal | grep -q "MY WORK" && break; sleep 0.1; done
terminal | grep -q "MY WORK" || fail "the client did not attach"
suspended() { tmux -L "$inner" list-clients -F '#{client_flags}' | grep -q suspended; }

# The show: half blocks in the client's terminal, KELPO.EXE in the folder.
shown=
for _ in $(seq 300); do
  [ "$(terminal | grep -c '▀')" -ge 2 ] && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "no show in the terminal after a second idle"
suspended || fail "tmux did not lock its client"
# It locks once: after the key the client stays with the user.
tmux -L "$inner" set-option -g lock-after-time 0
kelpo_pid=$(pgrep -x KELPO.EXE | while read -r pid; do
  [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$folder" ] && echo "$pid"; done)
[ -n "$kelpo_pid" ] || fail "no KELPO.EXE in the user's folder"
[ "$(count)" = 1 ] || fail "the saver's start did not count (count '$(count)')"

# A key ends it at once, and the pane comes back as it was.
sleep 1
tmux -L "$outer" send-keys -t terminal x
back=
for _ in $(seq 10); do
  suspended || { back=1; break; }
  sleep 0.1
done
[ -n "$back" ] || fail "the client is still locked a second after a key"
[ -n "$kelpo_pid" ] && kill -0 "$kelpo_pid" 2>/dev/null && fail "KELPO.EXE still runs after the key"
for _ in $(seq 30); do terminal | grep -q "MY WORK" && break; sleep 0.1; done
terminal | grep -q "MY WORK" || fail "the pane did not come back: $(terminal | head -5)"
terminal | grep -q '▀' && fail "the show stayed in the terminal"
tmux -L "$inner" capture-pane -p -t work | grep -q '^\$ x' && fail "the key that ended the show went to the pane"

# Nothing of KELPO's is left in the terminal once tmux is gone from it.
tmux -L "$inner" detach-client -s work
for _ in $(seq 30); do terminal | grep -q "detached" && break; sleep 0.1; done
after=$(terminal)
grep -q "BEFORE TMUX" <<<"$after" || fail "the terminal lost what it showed before tmux: $after"
grep -qi "times used\|thank you" <<<"$after" && fail "KELPO left its exit report in the terminal: $after"
grep -q '▀' <<<"$after" && fail "KELPO left its show in the terminal"

if [ "$failures" -gt 0 ]; then
  echo "--- the terminal:"
  terminal
  echo "$failures failure(s)"
  exit 1
fi
echo "tmux's lock runs KELPO in the terminal until a key, and gets the terminal back"
