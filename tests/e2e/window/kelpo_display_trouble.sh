#!/usr/bin/env bash
# The real KELPO.EXE when the display is not what it should be, on virtual
# X displays (Xvfb) of the test's own:
#   - a screen saver's window id that names no window: exit code 69 and one
#     line of the program's own, none of Xlib's error text
#   - DISPLAY naming a server that is gone, and no Wayland: a line of the
#     program's own says why there is no window (in the terminal, where the
#     show is then drawn, and with no terminal, exit code 69), none of the
#     display libraries' own text
#   - the X server frozen (SIGSTOP) under the running show: End and Ctrl+C
#     typed in the terminal still end it
#
#   bash kelpo_display_trouble.sh PROGRAM_FOLDER
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../virtual_display.sh"
# Under the sanitizers: the desktop's D-Bus library keeps a buffer to the
# end also when the display is gone at once.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../desktop_leaks.supp"):print_suppressions=0"

program_dir=$(realpath "$1")
work=$(mktemp -d)
# Each case has its own tmux server, so that one ending cannot race the next.
cases=0
socket=
xvfb_pid=
frozen_pid=
failures=0

cleanup() {
  for n in $(seq "$cases"); do tmux -L "kelpo-trouble-$$-$n" kill-server 2>/dev/null; done
  # A stopped server would never see its TERM.
  [ -n "$frozen_pid" ] && kill -CONT "$frozen_pid" 2>/dev/null && kill "$frozen_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

start_virtual_display 1024x768x24 "$work/xvfb.log" || exit 1

folder() {
  cp -r "$program_dir" "$work/$1"
  echo "$work/$1"
}

# KELPO.EXE in a terminal (tmux), stderr into a file of the case's folder;
# the pane shows its exit code after it. A second argument goes into its
# environment.
start_in_terminal() {
  [ -n "$socket" ] && tmux -L "$socket" kill-server 2>/dev/null
  cases=$((cases + 1))
  socket="kelpo-trouble-$$-$cases"
  tmux -L "$socket" new-session -d -x 100 -y 30 -c "$1" \
    "${2:-} ./KELPO.EXE 2>stderr; echo \"exit code \$?\"; sleep 600"
}
pane() { tmux -L "$socket" capture-pane -p; }
# Waits up to $2 s (10 unless told) for the pane to show a text.
wait_pane() {
  for _ in $(seq $((${2:-10} * 10))); do
    pane | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# The lines of a file that are not the program's own.
foreign_lines() { grep -v '^KELPO.EXE: ' "$1"; }

# --- A saver's window that is no window -----------------------------------
for id in 1 0x7ffffff0; do
  dir=$(folder "saver-$id")
  (cd "$dir" && XSCREENSAVER_WINDOW=$id timeout 20 ./KELPO.EXE </dev/null >stdout 2>stderr)
  code=$?
  [ "$code" = 69 ] || fail "XSCREENSAVER_WINDOW=$id: exit code $code, not 69"
  [ "$(wc -l <"$dir/stderr")" = 1 ] || fail "XSCREENSAVER_WINDOW=$id: not one line on stderr: $(head -c 500 "$dir/stderr")"
  grep -q "^KELPO.EXE: .*XSCREENSAVER_WINDOW" "$dir/stderr" ||
    fail "XSCREENSAVER_WINDOW=$id: no line of the program's own: $(head -c 500 "$dir/stderr")"
done

# --- A display that is gone, and no Wayland -------------------------------
# A display number that names no server: far above those Xvfb takes (the
# lowest free), where a number freed by a server that ended could be taken
# at once by another run on the same machine.
gone_display=
for n in $(seq 64000 64100); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { gone_display=$n; break; }
done
[ -n "$gone_display" ] || fail "no display number is free"
no_wayland="env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:$gone_display"

dir=$(folder gone-terminal)
start_in_terminal "$dir" "$no_wayland"
# The show is drawn in the terminal; End ends it there.
sleep 3
tmux -L "$socket" send-keys End
wait_pane "exit code 0" || fail "display gone: the show in the terminal did not end with exit code 0"
grep -q "^KELPO.EXE: .*:$gone_display" "$dir/stderr" ||
  fail "display gone: no line of the program's own names the display: $(head -c 500 "$dir/stderr")"
[ -z "$(foreign_lines "$dir/stderr")" ] || fail "display gone: the libraries' own text: $(foreign_lines "$dir/stderr" | head -c 500)"

dir=$(folder gone-no-terminal)
(cd "$dir" && $no_wayland timeout 20 ./KELPO.EXE </dev/null >stdout 2>stderr)
code=$?
[ "$code" = 69 ] || fail "display gone, no terminal: exit code $code, not 69"
grep -q "^KELPO.EXE: .*:$gone_display" "$dir/stderr" ||
  fail "display gone, no terminal: no line of the program's own names the display: $(head -c 500 "$dir/stderr")"
[ -z "$(foreign_lines "$dir/stderr")" ] ||
  fail "display gone, no terminal: the libraries' own text: $(foreign_lines "$dir/stderr" | head -c 500)"

# --- The X server frozen under the show -----------------------------------
# Each key on a server of its own, stopped seven seconds into the show
# (past the titles, into the effects, whose changes fill the window's shared
# memory about once a second) and left stopped: the key typed in the
# terminal must end the show all the same. The last server shares no memory
# with its clients, as one on another machine cannot: the picture then goes
# through SDL's window surface.
for case in "End" "C-c" "End -extension MIT-SHM"; do
  read -r key server_options <<<"$case"
  exec {frozen_fd}<> <(:)
  # shellcheck disable=SC2086
  Xvfb -displayfd "$frozen_fd" -screen 0 1024x768x24 -nolisten tcp -noreset $server_options \
    >"$work/xvfb-frozen.log" 2>&1 &
  frozen_pid=$!
  if ! read -r -t 10 -u "$frozen_fd" frozen_display; then
    fail "the display to freeze did not start"
    continue
  fi
  exec {frozen_fd}>&-
  dir=$(folder "frozen-$key${server_options:+-no-shm}")
  start_in_terminal "$dir" "DISPLAY=:$frozen_display ASAN_OPTIONS=detect_leaks=0"
  if DISPLAY=":$frozen_display" wait_window '^KELPO$' >/dev/null; then
    sleep 7
    kill -STOP "$frozen_pid"
    sleep 2
    tmux -L "$socket" send-keys "$key"
    [ "$key" = End ] && expected=0 || expected=130
    wait_pane "exit code $expected" 10 ||
      fail "the server ${server_options:+($server_options) }frozen: $key typed in the terminal did not end the show"
  else
    fail "no window opened on the display to freeze; the terminal: $(pane | sed '/^$/d' | head -c 500)"
  fi
  tmux -L "$socket" kill-server 2>/dev/null
  kill -CONT "$frozen_pid"
  kill "$frozen_pid"
  wait "$frozen_pid" 2>/dev/null
  frozen_pid=
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all display trouble checks passed"
