#!/usr/bin/env bash
# The real KELPO.EXE in a window on a virtual X display (Xvfb), driven with
# xdotool and looked at from outside with x11_probe:
#   - the window, its title and size, and the title banners in their colours
#     once the palette is set; End closes it and the report is in the terminal
#   - keys typed in the terminal wake the show: through the held titles the
#     program sleeps, and End typed there ends the show
#   - closing the window ends the show as End does
#   - Alt+Enter (with no window manager) makes the window cover the screen,
#     the picture at 4:3, and is no key for the show
#   - with no terminal, the text screen shows in the window and stays after
#     the end until a key is pressed
#   - the window killed or destroyed from outside, or the X server ended:
#     the terminal given back, one line of the program's own, exit code 74
#
#   bash kelpo_in_xvfb.sh PROGRAM_FOLDER X11_PROBE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../virtual_display.sh"

program_dir=$(realpath "$1")
probe=$(realpath "$2")
work=$(mktemp -d)
# Each case has its own tmux server, so that one ending cannot race the next.
cases=0
socket=
xvfb_pid=
failures=0

cleanup() {
  for n in $(seq "$cases"); do tmux -L "kelpo-window-$$-$n" kill-server 2>/dev/null; done
  for pid in $(jobs -p); do kill "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

start_virtual_display 1280x1024x24 "$work/xvfb.log" || exit 1

# A fresh copy of the program folder for one case.
folder() {
  cp -r "$program_dir" "$work/$1"
  echo "$work/$1"
}

# KELPO.EXE in a terminal (tmux); the pane shows what it writes and then
# its exit code. The terminal's settings before and after the run go into
# stty.before and stty.after in the case's folder. A second argument is
# put into KELPO.EXE's environment.
start_in_terminal() {
  [ -n "$socket" ] && tmux -L "$socket" kill-server 2>/dev/null
  cases=$((cases + 1))
  socket="kelpo-window-$$-$cases"
  tmux -L "$socket" new-session -d -x 100 -y 30 -c "$1" \
    "stty -g >stty.before; DISPLAY=$DISPLAY ${2:-} ./KELPO.EXE; echo \"exit code \$?\"; stty -g >stty.after; sleep 600"
}

pane() { tmux -L "$socket" capture-pane -p; }

# Presses a key that may close the window. When the window is gone before the
# release, xdotool stops with an error and the display still holds the key
# down, so the key is released once more on the display itself: a key left
# down would reach the next case's window as soon as it opens.
closing_key() {
  xdotool key --window "$1" "$2" 2>/dev/null
  xdotool keyup "$2" 2>/dev/null
}

# What there is to see when the window of a case in the terminal did not
# open: the terminal, the windows on the display and the X server's log.
no_window() {
  fail "no window opened for the case $(basename "$dir")"
  echo "--- the terminal:" >&2
  pane | sed '/^$/d' >&2
  echo "--- the windows on the display:" >&2
  xwininfo -root -children 2>&1 | sed -n '1,20p' >&2
  echo "--- the X server's log:" >&2
  tail -n 20 "$work/xvfb.log" >&2
}

# Waits up to 10 s for the pane to show a text.
wait_pane() {
  for _ in $(seq 100); do
    pane | grep -q -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# Whether a window row shows a colour (RRGGBB), looking for up to 10 s.
wait_colour() {
  for _ in $(seq 100); do
    "$probe" colours "$1" "$2" 2>/dev/null | grep -q "^$3\$" && return 0
    sleep 0.1
  done
  return 1
}

# The window rows that show screen row y of the 320x200 screen in a 960x720
# window: 3.6 window rows for each, so the middle of the row is at
# (y + 0.5) * 3.6.
window_row() { echo $(( (($1 * 10 + 5) * 36) / 100 )); }

# --- The window, its title and the banners; End ends the show ------------
dir=$(folder banners)
start_in_terminal "$dir"
if window=$(wait_window '^KELPO$'); then
  [ "$(xdotool getwindowname "$window")" = "KELPO" ] || fail "the window's title is not KELPO"
  geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
  [ "$geometry" = "960x720" ] || fail "the window is $geometry, not 960x720"
  # The version banner's top glyph row is screen row 61 in attribute 46
  # (0,0,36: 000092), its bottom one row 69 in 54 (0,0,51: 0000CE); the
  # maker banner's top row is 101 in attribute 136 (60,34,0: F38A00).
  wait_colour "$window" "$(window_row 61)" 000092 || fail "no version banner in 000092 on screen row 61"
  wait_colour "$window" "$(window_row 69)" 0000CE || fail "no version banner in 0000CE on screen row 69"
  wait_colour "$window" "$(window_row 101)" F38A00 || fail "no maker banner in F38A00 on screen row 101"
  "$probe" colours "$window" "$(window_row 30)" | grep -qv '^000000$' && fail "screen row 30 is not black"
  closing_key "$window" End
  wait_window_gone '^KELPO$' || fail "End did not close the window"
  wait_pane "Terminated at" || fail "End did not bring the exit report to the terminal"
  wait_pane "exit code" || fail "KELPO.EXE did not end after End"
else
  no_window
fi

# --- Keys typed in the terminal wake the show ------------------------------
# The titles stand still for 4 s. The program sleeps through them, waking
# about once a second for the time it ran ahead (it would wake 20 times a
# second if it looked at the terminal on a timer), and End typed in the
# terminal wakes it and ends the show.
# The sleeps of all of a process's threads so far.
sleeps() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
dir=$(folder terminal-keys)
start_in_terminal "$dir"
if window=$(wait_window '^KELPO$'); then
  wait_colour "$window" "$(window_row 101)" F38A00 || fail "terminal keys: no maker banner in F38A00 on screen row 101"
  program=$(pgrep -P "$(tmux -L "$socket" list-panes -F '#{pane_pid}')" -x KELPO.EXE)
  before=$(sleeps "$program")
  sleep 1.5
  woken=$(($(sleeps "$program") - before))
  [ "$woken" -le 8 ] || fail "through the held titles the program woke $woken times in 1.5 s"
  tmux -L "$socket" send-keys End
  wait_window_gone '^KELPO$' || fail "End typed in the terminal did not close the window"
  wait_pane "Terminated at" || fail "End typed in the terminal did not bring the exit report"
else
  no_window
fi

# --- Closing the window ends the show as End does --------------------------
dir=$(folder close)
start_in_terminal "$dir"
if window=$(wait_window '^KELPO$'); then
  sleep 5  # into the show loop, past the titles
  "$probe" close "$window" || fail "could not ask the window to close"
  wait_window_gone '^KELPO$' || fail "the window did not close"
  wait_pane "Terminated at" || fail "closing did not bring the exit report to the terminal"
  wait_pane "exit code" || fail "KELPO.EXE did not end after the window closed"
else
  no_window
fi

# --- Alt+Enter fills the screen and is no key for the show ----------------
# Xvfb has no window manager to ask: the window covers the 1280x1024 screen
# by itself, the picture 1280x960 at 4:3 with bars of 32 rows above and
# below, screen row y at window row 32 + (y + 0.5) * 4.8.
full_row() { echo $(( 32 + (($1 * 10 + 5) * 48) / 100 )); }
dir=$(folder alt-enter)
start_in_terminal "$dir"
if window=$(wait_window '^KELPO$'); then
  # During the titles: a key now would end the show at its first cycle.
  xdotool key --window "$window" alt+Return
  covered=
  for _ in $(seq 30); do
    [ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')" = 1280x1024 ] && { covered=1; break; }
    sleep 0.1
  done
  [ -n "$covered" ] || fail "Alt+Enter did not make the window cover the screen"
  wait_colour "$window" "$(full_row 61)" 000092 || fail "fullscreen: no version banner in 000092 on screen row 61"
  wait_colour "$window" "$(full_row 101)" F38A00 || fail "fullscreen: no maker banner in F38A00 on screen row 101"
  "$probe" colours "$window" 16 | grep -qv '^000000$' && fail "fullscreen: the bar above the picture is not black"
  sleep 6  # the titles end and the show loop looks for a key
  xdotool search --name '^KELPO$' >/dev/null 2>&1 || fail "Alt+Enter ended the show as a key would"
  pane | grep -q "Terminated at" && fail "Alt+Enter brought the exit report"
  closing_key "$window" End
  wait_pane "Terminated at" || fail "End did not end the show after Alt+Enter"
else
  no_window
fi
tmux -L "$socket" kill-server 2>/dev/null

# --- No terminal: the text screen in the window ---------------------------
dir=$(folder no-terminal)
(cd "$dir" && exec ./KELPO.EXE >"$work/stdout" 2>"$work/stderr" </dev/null) &
kelpo=$!
if window=$(wait_window '^KELPO$'); then
  sleep 2
  closing_key "$window" End
  # The exit report's first row: "Vga Screen By:" in light blue (5555FF).
  wait_colour "$window" 12 5555FF || fail "the exit report is not in the window"
  sleep 1
  kill -0 "$kelpo" 2>/dev/null || fail "the window did not wait for a key after the end"
  closing_key "$window" space
  wait_window_gone '^KELPO$' || fail "a key did not close the window after the end"
  for _ in $(seq 50); do kill -0 "$kelpo" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$kelpo" 2>/dev/null && fail "KELPO.EXE did not end after the key"
  grep -q "Terminated at" "$work/stdout" || fail "the last screen was not written to stdout"
else
  fail "no window opened with no terminal: $(head -c 2000 "$work/stderr")"
fi

# --- The window or the display gone from outside --------------------------
# The terminal is given back as it was, one line of the program's own says
# so, and the exit code is the one for a display that went away. Nothing on
# the dead display is closed, so a build with the leak checker would count
# what SDL and Xlib hold as leaks: the checker is off for these runs.
no_leak_check="ASAN_OPTIONS=detect_leaks=0"
display_gone() {
  wait_pane "exit code 74" || fail "$1: not the exit code of a display that went away"
  pane | grep -q "^KELPO.EXE: the display went away$" || fail "$1: no line saying the display went away"
  pane | grep -qi "X Error\|XIO" && fail "$1: X's own error text was printed"
  for _ in $(seq 20); do [ -s "$dir/stty.after" ] && break; sleep 0.1; done
  cmp -s "$dir/stty.before" "$dir/stty.after" || fail "$1: the terminal was not given back as it was"
}
for how in windowkill windowclose; do
  dir=$(folder "$how")
  start_in_terminal "$dir" "$no_leak_check"
  if window=$(wait_window '^KELPO$'); then
    sleep 2
    xdotool "$how" "$window"
    display_gone "xdotool $how"
  else
    no_window
  fi
done
# The X server itself ends: a display of its own, so the others stay.
exec {gone_fd}<> <(:)
Xvfb -displayfd "$gone_fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb-gone.log" 2>&1 &
gone_pid=$!
if read -r -t 10 -u "$gone_fd" gone_display; then
  dir=$(folder server-gone)
  DISPLAY=":$gone_display" start_in_terminal "$dir" "$no_leak_check"
  if window=$(DISPLAY=":$gone_display" wait_window '^KELPO$'); then
    sleep 2
    kill "$gone_pid"
    display_gone "the X server ended"
  else
    no_window
  fi
else
  fail "the second Xvfb did not start"
fi
kill "$gone_pid" 2>/dev/null
tmux -L "$socket" kill-server 2>/dev/null

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all window checks passed"
