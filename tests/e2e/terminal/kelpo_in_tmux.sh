#!/usr/bin/env bash
# Drives the real KELPO.EXE in a terminal (tmux): the help pages, the
# complaint about the command line at its place, the text-mode show and End,
# the exit report, the graphics show in half blocks, and the terminal left as
# it was found after each way of ending.
#
#   kelpo_in_tmux.sh PROGRAM_DIR
set -uo pipefail

program_dir=${1:?usage: kelpo_in_tmux.sh PROGRAM_DIR}
# The helpers beside this script, by a path that holds in any folder.
here=$(cd "$(dirname "$0")" && pwd)
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 1; }

work=$(mktemp -d)
socket="kelpo-e2e-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
fail() {
  echo "FAIL: $1"
  echo "---- screen ----"
  tmux -L "$socket" capture-pane -p -t e2e 2>/dev/null
  echo "----------------"
  failed=$((failed + 1))
}
pass() {
  echo "ok: $1"
  passed=$((passed + 1))
}

# A fresh program folder and a fresh shell in a 100x40 terminal (or the
# size given) for each case.
start_case() {
  local columns=${1:-100} rows=${2:-40}
  tmux -L "$socket" kill-server 2>/dev/null
  rm -rf "$work/run"
  mkdir -p "$work/run"
  cp "$program_dir"/* "$work/run/"
  tmux -L "$socket" -f /dev/null new-session -d -s e2e -x "$columns" -y "$rows" \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u COLORTERM TERM=xterm-256color PS1='$ ' bash --norc --noprofile"
  tmux -L "$socket" set-option -t e2e status off
  # k runs KELPO.EXE with the switches given, keeping the terminal settings
  # before and after and the exit code; short, so that its line never wraps.
  type_line "k() { echo \$\$ > shell.pid; stty -a > stty.before; ./KELPO.EXE \"\$@\"; echo \$? > exit.code; stty -a > stty.after; }"
  type_line "cd '$work/run' && clear"
  sleep 0.3
}
type_line() { tmux -L "$socket" send-keys -t e2e -l "$1"; tmux -L "$socket" send-keys -t e2e Enter; }
keys() { tmux -L "$socket" send-keys -t e2e "$@"; }
screen() { tmux -L "$socket" capture-pane -p -t e2e; }
flag() { tmux -L "$socket" display-message -p -t e2e "#{$1}"; }

# Wait up to 30 s (a loaded machine starts slowly) for text to show on the
# screen, for a file, and for KELPO.EXE to have the terminal in raw mode,
# when it takes keys.
wait_for_text() {
  for _ in $(seq 300); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_for_file() {
  for _ in $(seq 300); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_raw_mode() {
  local tty
  tty=$(flag pane_tty)
  for _ in $(seq 300); do
    [ -n "$(kelpo_pid 2>/dev/null)" ] && stty -F "$tty" -a 2>/dev/null | grep -q -- '-icanon' && return 0
    sleep 0.1
  done
  return 1
}

# What the program writes to the terminal, from the next command on: the
# shell's own line editing writes no escape sequence of its own meanwhile.
record_output() {
  type_line "bind 'set enable-bracketed-paste off'"
  sleep 0.2
  tmux -L "$socket" pipe-pane -t e2e -o "cat > '$work/run/pane.bytes'"
}

run_kelpo() { type_line "k $1"; }
kelpo_pid() { pgrep -P "$(cat "$work/run/shell.pid")" -x KELPO.EXE; }

# The exit code, and the terminal given back as it was found.
check_ending() {
  local name=$1 expected_code=$2
  if ! wait_for_file "$work/run/exit.code" || ! wait_for_file "$work/run/stty.after"; then
    fail "$name: the program did not end"
    return
  fi
  local code
  code=$(cat "$work/run/exit.code")
  [ "$code" = "$expected_code" ] || { fail "$name: exit code $code, not $expected_code"; return; }
  cmp -s "$work/run/stty.before" "$work/run/stty.after" || { fail "$name: stty settings changed"; return; }
  [ "$(flag cursor_flag)" = 1 ] || { fail "$name: cursor left hidden"; return; }
  [ "$(flag wrap_flag)" = 1 ] || { fail "$name: line wrap left off"; return; }
  [ "$(flag keypad_cursor_flag)$(flag keypad_flag)" = 00 ] || { fail "$name: keypad mode left on"; return; }
  [ "$(flag mouse_any_flag)" = 0 ] || { fail "$name: mouse mode left on"; return; }
  [ "$(flag scroll_region_upper)-$(flag scroll_region_lower)" = "0-$(( $(flag pane_height) - 1 ))" ] ||
    { fail "$name: scroll region left set"; return; }
  pass "$name"
}

# --- The complaint about the command line, where the user typed it ---
start_case
type_line "echo first; echo second"
run_kelpo "-x"
check_ending "unknown command: exit code and terminal" 1
row_of() { screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }
command_row=$(row_of "$ k -x")
message_row=$(row_of " Unknown command, Type KELPO.EXE -? for help")
if [ -n "$command_row" ] && [ "$message_row" = $((command_row + 1)) ] &&
   screen | grep -q "^second$"; then
  pass "unknown command: on the row below the command, from column 2, the rest left alone"
else
  fail "unknown command: not below the command (command row '$command_row', message row '$message_row')"
fi

# --- The help pages ---
start_case
run_kelpo "-?"
if wait_for_text "More? No, Yes" && screen | grep -qF "KELPO COMMAND LINE:"; then
  pass "help: page 1 with its prompt"
  prompt_row=$(row_of "More? No, Yes")
  [ "$prompt_row" = 25 ] && pass "help: the prompt on row 25" || fail "help: prompt on row $prompt_row"
  keys y
  if wait_for_text "MANUAL"; then pass "help: page 2 after a key"; else fail "help: no page 2"; fi
  keys x
  check_ending "help: ends after page 2" 0
else
  fail "help: page 1 not shown"
fi

# --- A terminal made wider while the help shows: the page is drawn again ---
# In 60 columns the switch rows are cut after column 60; once the terminal
# has 100, each shows whole, up to its closing bracket in column 80.
start_case 60
run_kelpo "-?"
if wait_for_text "More? No, Yes" && ! screen | grep -q "80286 system\. *\]$"; then
  tmux -L "$socket" resize-window -t e2e -x 100 -y 40
  if wait_for_text "Adjust speed to a 80286 system.                            ]"; then
    pass "resize: the help page drawn again for the wider terminal"
  else
    fail "resize: the page stays as drawn for 60 columns"
  fi
  # Back to the size it started with, so that the terminal is as it was found.
  tmux -L "$socket" resize-window -t e2e -x 60 -y 40
  sleep 0.3
  keys n
  check_ending "resize: the help ends after the resizes" 0
else
  fail "resize: the help page not shown cut to 60 columns"
fi

# --- A terminal of 80x24: the rows shown follow the cursor to the prompt ---
start_case 80 24
run_kelpo "-?"
if wait_for_text "More? No, Yes" && [ "$(row_of "More? No, Yes")" = 24 ] &&
   [ "$(flag cursor_y)" = 23 ] && [ "$(flag cursor_x)" = 13 ] && [ "$(flag cursor_flag)" = 1 ]; then
  pass "80x24: the help's prompt on the last row, the cursor after it"
else
  fail "80x24: prompt row '$(row_of "More? No, Yes")', cursor at $(flag cursor_x),$(flag cursor_y)"
fi
screen | grep -q "Terminal too small" && fail "80x24: a size notice where one row is missing"
keys n
check_ending "80x24: the help ends" 0

# --- A terminal of 40x12: the report's last rows in view, and a size notice ---
start_case 40 12
record_output
run_kelpo "-T"
wait_for_raw_mode
sleep 0.5
keys End
if wait_for_text "Times used" && grep -q "Terminal too small: 80x25" "$work/run/pane.bytes"; then
  pass "40x12: the report's count in view under the size notice"
else
  fail "40x12: no count of times used, or no size notice"
fi
check_ending "40x12: ends with End" 0

# --- The text-mode show, ended with End ---
start_case
run_kelpo "-T"
drawn=0
for _ in $(seq 100); do
  [ "$(screen | tr -d ' \n' | wc -c)" -gt 20 ] && { drawn=1; break; }
  sleep 0.1
done
if [ "$drawn" = 1 ]; then pass "text show: draws"; else fail "text show: nothing drawn"; fi
keys End
if wait_for_text "Times used"; then pass "text show: End leads to the exit report"; else fail "text show: no exit report after End"; fi
check_ending "text show: ends with End" 0

# --- The titles stand through their pause of 4 s: the show keeps to the
# wall clock, sleeping while it is ahead, instead of racing through its
# pauses at the speed of the processor ---
start_case
run_kelpo ""
if wait_for_text "▀"; then
  sleep 1
  titles=$(screen)
  sleep 1.5
  if [ "$(screen)" = "$titles" ]; then
    pass "pacing: the titles stand unchanged for their pause"
  else
    fail "pacing: the screen changed within the titles' pause"
  fi
else
  fail "pacing: no titles drawn"
fi
keys q
check_ending "pacing: a key ends the show after the titles" 0

# --- The screen in a file, the keys still from the terminal ---
start_case
run_kelpo "-T > out.txt"
wait_for_raw_mode
sleep 0.5
keys End
check_ending "screen in a file: End from the terminal ends the show" 0
if grep -qF "Times used" "$work/run/out.txt" && ! grep -q $'\x1b' "$work/run/out.txt"; then
  pass "screen in a file: the exit report as plain text"
else
  fail "screen in a file: no plain exit report in the file"
fi

# --- Stdin redirected: the keys come from the terminal all the same ---
# (Not through k, whose own stty would read the redirected stdin.)
start_case
type_line "echo \$\$ > shell.pid; stty -a > stty.before; echo | ./KELPO.EXE -T; echo \$? > exit.code; stty -a > stty.after"
wait_for_raw_mode
sleep 0.5
keys End
if wait_for_text "Times used"; then pass "stdin redirected: End from the terminal gives the report"; else fail "stdin redirected: no report"; fi
check_ending "stdin redirected: ends with End" 0

# --- Stdout redirected: the help on the terminal, its pages in the file ---
start_case
run_kelpo "-? > help.txt"
if wait_for_text "More? No, Yes"; then pass "stdout redirected: the help shows on the terminal"; else fail "stdout redirected: no help on the terminal"; fi
keys y
wait_for_text "MANUAL"
keys y
check_ending "stdout redirected: the help ends" 0
if [ "$(grep -c "More? No, Yes" "$work/run/help.txt")" -ge 2 ] && grep -qF "KELPO COMMAND LINE:" "$work/run/help.txt" &&
   grep -qF "MANUAL" "$work/run/help.txt" && ! grep -q $'\x1b' "$work/run/help.txt"; then
  pass "stdout redirected: both help pages in the file as plain text"
else
  fail "stdout redirected: the file lacks the help's pages"
fi

# --- The graphics show in half blocks, ended with any key ---
start_case
run_kelpo ""
if wait_for_text "▀"; then pass "graphics: drawn in half blocks"; else fail "graphics: no half blocks"; fi
keys q
if wait_for_text "Times used" && screen | grep -qF "Terminated at"; then
  pass "graphics: a key leads to the exit report"
else
  fail "graphics: no exit report after a key"
fi
check_ending "graphics: ends with a key" 0
report_row=$(row_of "Times used")
if [ -n "$report_row" ] && screen | sed -n "$((report_row + 1))p" | grep -q '^\$ *$'; then
  pass "graphics: the report stays and the prompt comes after its last row"
else
  fail "graphics: the prompt is not on the row after the report"
fi

# --- The other ways out: Ctrl+C, SIGTERM, SIGHUP, the error report ---
start_case
run_kelpo ""
wait_for_raw_mode
sleep 1
keys C-c
check_ending "Ctrl+C ends the show" 130

for signal_name in TERM HUP USR1 USR2 ALRM XCPU VTALRM PROF; do
  start_case
  run_kelpo "-T"
  wait_for_raw_mode
  sleep 0.5
  pid=$(kelpo_pid)
  if [ -z "$pid" ]; then
    fail "SIG$signal_name: KELPO.EXE not running"
    continue
  fi
  kill -"$signal_name" "$pid"
  expected=$((128 + $(kill -l "$signal_name")))
  check_ending "SIG$signal_name ends the show" "$expected"
done

# --- TERM=dumb: the plain text a file gets, no escape sequence at all ---
start_case
record_output
type_line "TERM=dumb k -?"
wait_for_raw_mode
if wait_for_text "More? No, Yes"; then pass "TERM=dumb: the help's first page"; else fail "TERM=dumb: no help page"; fi
keys y
sleep 0.5
keys y
check_ending "TERM=dumb: the help ends" 0
if wait_for_file "$work/run/pane.bytes" && grep -qF "MANUAL" "$work/run/pane.bytes" &&
   ! grep -q $'\x1b' "$work/run/pane.bytes"; then
  pass "TERM=dumb: both pages as plain text, no escape byte"
else
  fail "TERM=dumb: escape bytes in the output, or page 2 missing"
fi

# --- TERM=linux: the entry's own sequences (its clear and its attributes
# off, which ends in a shift-in), never the xterm ones ---
start_case
record_output
type_line "TERM=linux k -?"
wait_for_raw_mode
if wait_for_text "More? No, Yes"; then pass "TERM=linux: the help's first page"; else fail "TERM=linux: no help page"; fi
keys n
check_ending "TERM=linux: the help ends" 0
if grep -qF $'\x1b[H\x1b[J' "$work/run/pane.bytes" && grep -qF $'\x1b[m\x0f' "$work/run/pane.bytes" &&
   ! grep -qF $'\x1b[2J' "$work/run/pane.bytes" && ! grep -qF $'\x1b[0m' "$work/run/pane.bytes"; then
  pass "TERM=linux: cleared and reset by the entry's sequences"
else
  fail "TERM=linux: not the entry's clear and attributes off"
fi

# --- 256 colours without COLORTERM: only 256-colour codes, none of 24 bits ---
for switches in "-T" ""; do
  start_case
  record_output
  run_kelpo "$switches"
  wait_for_raw_mode
  sleep 2
  keys End
  check_ending "xterm-256color '$switches': ends with End" 0
  if grep -q $'\x1b\[[0-9;]*[34]8;5;' "$work/run/pane.bytes" &&
     ! grep -q $'[34]8;2;' "$work/run/pane.bytes"; then
    pass "xterm-256color '$switches': 256-colour codes only"
  else
    fail "xterm-256color '$switches': not the 256-colour codes alone"
  fi
done

# --- Output into a pipe that closes: the program ends quietly, terminal back ---
start_case
run_kelpo "-T | true"
wait_for_raw_mode
sleep 0.5
keys End
check_ending "a closed pipe on stdout ends the program by SIGPIPE" 141
if screen | grep -q "Broken pipe"; then fail "closed pipe: the shell reports a broken pipe"; fi

# --- Ctrl+Z and fg: the terminal as it was while stopped, raw again after ---
# Started without k, whose function would go on when the job stops: the
# shell's fg gives the exit code once the program has really ended.
run_stoppable() {
  type_line "echo \$\$ > shell.pid; stty -a > stty.before; ./KELPO.EXE $1"
}
after_fg() {
  type_line "echo \$? > exit.code; stty -a > stty.after"
}
for switches in "" "-T" "-?"; do
  start_case
  run_stoppable "$switches"
  wait_for_raw_mode
  sleep 1
  keys C-z
  if ! wait_for_text "Stopped"; then
    fail "Ctrl+Z in '$switches': the shell does not say the job stopped"
    continue
  fi
  type_line "stty -a > stty.stopped"
  wait_for_file "$work/run/stty.stopped"
  if cmp -s "$work/run/stty.before" "$work/run/stty.stopped" && [ "$(flag cursor_flag)" = 1 ] &&
     [ "$(flag alternate_on)" = 0 ]; then
    pass "Ctrl+Z in '$switches': the terminal as it was while stopped"
  else
    fail "Ctrl+Z in '$switches': the terminal not given back while stopped"
  fi
  type_line "fg"
  wait_for_raw_mode
  sleep 1
  if [ "$switches" = "-?" ]; then
    if wait_for_text "More? No, Yes"; then pass "fg in -?: the help page redrawn"; else fail "fg in -?: no help page"; fi
    keys n
  else
    keys End
    if wait_for_text "Times used"; then pass "fg in '$switches': End gives the report"; else fail "fg in '$switches': no report after End"; fi
  fi
  after_fg
  check_ending "fg in '$switches': ends as it would have" 0
done

# --- An outside SIGSTOP, then fg: raw mode again ---
start_case
run_stoppable "-T"
wait_for_raw_mode
sleep 0.5
pid=$(pgrep -P "$(cat "$work/run/shell.pid")" -x KELPO.EXE)
kill -STOP "$pid"
wait_for_text "Stopped"
type_line "fg"
wait_for_raw_mode
sleep 0.5
keys End
if wait_for_text "Times used"; then pass "SIGSTOP and fg: raw mode again, End gives the report"; else fail "SIGSTOP and fg: End does nothing"; fi
after_fg
check_ending "SIGSTOP and fg: ends with End" 0

# --- End typed ahead with the command is an ordinary key, dropped at start ---
start_case
tmux -L "$socket" send-keys -t e2e -l "k -T"
keys Enter End
sleep 2
if screen | grep -q "Error Code" || screen | grep -q "Times used"; then
  fail "End typed ahead: taken as the End key"
else
  pass "End typed ahead: the show runs"
  keys End
  check_ending "End typed ahead: a later End ends the show" 0
fi

start_case
rm -f "$work/run/KELPO.DAT"
run_kelpo ""
check_ending "a missing KELPO.DAT ends the program with its message" 2

# --- Over a slow link (the terminal's input 0.5 s late): the late answer to
# the start-up's cursor question is no key, so the show runs on until a key
# and the help stays on page 1 ---
slow_link=$here/slow_link.py
start_case
type_line "python3 '$slow_link' 0.5 ./KELPO.EXE; echo \$? > exit.code"
sleep 6
if [ ! -e "$work/run/exit.code" ] && ! screen | grep -q "Times used"; then
  pass "slow link: the show runs on"
else
  fail "slow link: the show ended by itself"
fi
keys q
if wait_for_text "Times used"; then pass "slow link: a key ends the show"; else fail "slow link: no report after a key"; fi
start_case
type_line "python3 '$slow_link' 0.5 ./KELPO.EXE -?; echo \$? > exit.code"
wait_for_text "More? No, Yes"
sleep 2
if screen | grep -qF "KELPO COMMAND LINE:" && ! screen | grep -q "MANUAL"; then
  pass "slow link: the help stays on page 1"
else
  fail "slow link: the help went on by itself"
fi
keys n
wait_for_file "$work/run/exit.code"

# --- The show in a window: keys typed in the terminal still count ---
if command -v Xvfb >/dev/null; then
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if read -r -t 10 -u "$display_fd" display_number; then
    for key in End C-c; do
      start_case
      # (In the sanitizer build, the D-Bus library SDL loads for the window
      # keeps a buffer to the end, which is no fault of the program's.)
      type_line "export DISPLAY=:$display_number LSAN_OPTIONS=suppressions='$here/../desktop_leaks.supp'"
      run_kelpo ""
      wait_for_raw_mode
      sleep 3
      [ -n "$(kelpo_pid)" ] && screen | grep -q "▀" && fail "window: the show is in the terminal, not the window"
      keys "$key"
      if [ "$key" = End ]; then
        wait_for_text "Times used" && pass "window: End typed in the terminal gives the report" ||
          fail "window: End typed in the terminal does nothing"
        check_ending "window: ends with End from the terminal" 0
      else
        check_ending "window: Ctrl+C typed in the terminal ends at once" 130
      fi
    done
    # Ctrl+Z typed in the terminal stops the show in its window as it stops
    # the others; fg lets it go on, and End typed there then ends it.
    start_case
    type_line "export DISPLAY=:$display_number LSAN_OPTIONS=suppressions='$here/../desktop_leaks.supp'"
    run_stoppable ""
    wait_for_raw_mode
    sleep 3
    keys C-z
    if wait_for_text "Stopped"; then
      type_line "stty -a > stty.stopped"
      wait_for_file "$work/run/stty.stopped"
      cmp -s "$work/run/stty.before" "$work/run/stty.stopped" &&
        pass "window: Ctrl+Z in the terminal stops the show, the terminal as it was" ||
        fail "window: the terminal not given back while stopped"
      type_line "fg"
      wait_for_raw_mode
      sleep 1
      keys End
      wait_for_text "Times used" && pass "window: after fg, End typed in the terminal gives the report" ||
        fail "window: no report after fg and End"
      after_fg
      check_ending "window: ends with End after fg" 0
    else
      fail "window: Ctrl+Z typed in the terminal does not stop the show"
    fi
  else
    fail "window: Xvfb did not start"
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
fi

# --- The pane's title: the start-up question leaves no mark on it ---
# tmux takes a control string it does not pass on for the pane's title.
for run in "-? n" "-T End"; do
  switches=${run% *}
  start_case
  title_before=$(flag pane_title)
  run_kelpo "$switches"
  wait_for_raw_mode
  sleep 0.5
  keys "${run#* }"
  check_ending "title: $switches ends" 0
  title_after=$(flag pane_title)
  if [ "$title_after" = "$title_before" ]; then
    pass "title: $switches leaves the pane's title as it was"
  else
    fail "title: $switches changed the pane's title from '$title_before' to '$title_after'"
  fi
done

# --- The screens' plain copy to a full disk: said, and a failure ---
start_case
run_kelpo "-? > /dev/full"
if wait_for_text "More? No, Yes"; then
  keys n
  check_ending "full disk: the help on the terminal, then exit code 74" 74
  if screen | grep -qF "KELPO.EXE: standard output: No space left on device"; then
    pass "full disk: the failure said on the terminal"
  else
    fail "full disk: no word of the failure"
  fi
else
  fail "full disk: the help not shown on the terminal"
fi

# --- No terminal at all (setsid), stdin at its end: nothing waits for ever ---
tmux -L "$socket" kill-server 2>/dev/null
rm -rf "$work/run"
mkdir -p "$work/run"
cp "$program_dir"/* "$work/run/"
if (cd "$work/run" && timeout 20 setsid -w ./KELPO.EXE -? < /dev/null > eof.txt 2>&1) &&
   [ "$(grep -c "More? No, Yes" "$work/run/eof.txt")" -ge 2 ] && grep -qF "MANUAL" "$work/run/eof.txt"; then
  pass "no terminal, stdin at its end: both help pages written, then the end"
else
  fail "no terminal, stdin at its end: the help waits or is not written"
fi

# --- Floods on stdin with no terminal: memory stays small ---
for source in "yes" "cat /dev/zero"; do
  peak_kb=$(cd "$work/run" && $source | timeout 5 setsid -w /usr/bin/time -f "%M" ./KELPO.EXE -? 2>&1 >/dev/null | tail -1)
  if [ -n "$peak_kb" ] && [ "$peak_kb" -lt 65536 ]; then
    pass "flood from '$source': peak memory ${peak_kb} KB"
  else
    fail "flood from '$source': peak memory '${peak_kb}' KB"
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
