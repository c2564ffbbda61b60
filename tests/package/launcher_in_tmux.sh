#!/usr/bin/env bash
# Installs KELPO into a temporary prefix, read-only as a system's tree is,
# and uses the launcher there as a user would, from the home folder in a
# terminal (tmux), with a data home of its own:
#   - the first start makes the program folder and runs the show; End gives
#     the report with the count 01; the second start counts 02
#   - an upgrade (another KELPO.EXE installed) is brought into the folder
#     and keeps the count and the user's message
#   - four launchers at once, on the first start and after an upgrade, count
#     every start and leave the folder whole
#   - --help, --version, --folder, an unknown --option, a speed out of
#     range, switches handed on,
#     an unset XDG_DATA_HOME, and a data home the user cannot write
#
#   launcher_in_tmux.sh BUILD_DIR
set -uo pipefail

build_dir=$(realpath "${1:?usage: launcher_in_tmux.sh BUILD_DIR}")
work=$(mktemp -d)
chmod 755 "$work"
socket="kelpo-launcher-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/usage_count.sh"

# Runs a command as an unprivileged user: root may write where a user may
# not, so a root test run becomes nobody for the cases about permissions.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
chmod -R a-w "$prefix"
kelpo=$prefix/bin/kelpo
home=$work/home
data=$work/data
mkdir -p "$home" "$data"
folder=$data/kelpo
record() { dd if="$folder/KELPO.EXE" bs=1 skip=119990 count=10 status=none | od -An -c | tr -s ' '; }

# --- The launcher's own options --------------------------------------------
out=$(HOME=$home XDG_DATA_HOME=$data "$kelpo" --help 2>"$work/err"); code=$?
[ $code -eq 0 ] || fail "--help: exit code $code"
grep -q "^Usage: kelpo " <<<"$out" || fail "--help: no usage line"
grep -qF "kelpo '-?'" <<<"$out" || fail "--help: does not say how to quote -? in zsh"
grep -qF "$folder" <<<"$out" || fail "--help: does not name the folder"
grep -qF "KELPO.ADV" <<<"$out" || fail "--help: does not say where the message goes"
[ -s "$work/err" ] && fail "--help: wrote to stderr"
[ "$(HOME=$home XDG_DATA_HOME=$data "$kelpo" --version)" = "kelpo 2.0a" ] || fail "--version"
[ "$(HOME=$home XDG_DATA_HOME=$data "$kelpo" --folder)" = "$folder" ] || fail "--folder with XDG_DATA_HOME"
[ "$(env -u XDG_DATA_HOME HOME=$home "$kelpo" --folder)" = "$home/.local/share/kelpo" ] ||
  fail "--folder without XDG_DATA_HOME"
out=$(HOME=$home XDG_DATA_HOME=$data "$kelpo" --x 2>"$work/err"); code=$?
[ $code -eq 2 ] || fail "--x: exit code $code, not 2"
[ -z "$out" ] || fail "--x: wrote to stdout"
grep -qF -- "--help" "$work/err" || fail "--x: no pointer to --help on stderr"
# A speed the launcher cannot make into -SXXX, and a terminal's saver asked
# to draw in a window, are refused before anything runs.
for arguments in "--speed 1000" "--speed -1" "--speed x" "--speed=" "--speed" "--terminal-saver --root"; do
  out=$(HOME=$home XDG_DATA_HOME=$data "$kelpo" $arguments 2>"$work/err" </dev/null); code=$?
  [ $code -eq 2 ] || fail "kelpo $arguments: exit code $code, not 2"
  grep -qF -- "--help" "$work/err" || fail "kelpo $arguments: no pointer to --help on stderr"
done
[ -e "$folder" ] && fail "the options made the folder"

# --- The first start, in a terminal from the home folder ---------------------
tmux -L "$socket" -f /dev/null new-session -d -s launcher -x 100 -y 30 -c "$home" \
  "env -u DISPLAY -u WAYLAND_DISPLAY HOME='$home' XDG_DATA_HOME='$data' PATH='$prefix/bin:$PATH' TERM=xterm-256color PS1='$ ' bash --norc --noprofile"
tmux -L "$socket" set-option -t launcher status off
type_line() { tmux -L "$socket" send-keys -t launcher -l "$1"; tmux -L "$socket" send-keys -t launcher Enter; }
screen() { tmux -L "$socket" capture-pane -p -t launcher; }
wait_for_text() {
  for _ in $(seq 300); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Runs kelpo with the switches, lets the show run a moment (KELPO.EXE has
# the terminal in raw mode once it takes keys), ends it with End and waits
# for the report; the exit code lands in a file.
run_until_report() {
  rm -f "$work/exit.code"
  type_line "clear; kelpo $1; echo \$? > '$work/exit.code'"
  local tty
  tty=$(tmux -L "$socket" display-message -p -t launcher '#{pane_tty}')
  for _ in $(seq 300); do
    pgrep -x KELPO.EXE -t "${tty#/dev/}" >/dev/null && stty -F "$tty" -a 2>/dev/null | grep -q -- '-icanon' && break
    sleep 0.1
  done
  sleep 1
  tmux -L "$socket" send-keys -t launcher End
  for _ in $(seq 300); do [ -s "$work/exit.code" ] && break; sleep 0.1; done
  [ "$(cat "$work/exit.code" 2>/dev/null)" = 0 ] || fail "kelpo $1: exit code $(cat "$work/exit.code" 2>/dev/null)"
}

run_until_report ""
screen | grep -q "Times used   : 01, Thank you for trying KELPO" || fail "first start: the report does not count 01"
for file in KELPO.EXE KELPO.DAT KELPO.ADV; do
  [ -f "$folder/$file" ] || fail "first start: $folder/$file is missing"
done

run_until_report "-T"
screen | grep -q "Times used   : 02" || fail "second start: the report does not count 02"

# Switches reach KELPO.EXE as they are, and its own answer stays its own.
out=$(HOME=$home XDG_DATA_HOME=$data "$kelpo" -x </dev/null 2>&1); code=$?
[ $code -eq 1 ] || fail "kelpo -x: exit code $code, not KELPO.EXE's 1"
grep -qF "Unknown command, Type KELPO.EXE -? for help" <<<"$out" || fail "kelpo -x: not KELPO.EXE's answer"

# --- An upgrade: another KELPO.EXE in the installed tree ---------------------
echo "MY OWN MESSAGE" >>"$folder/KELPO.ADV"
message_before=$(cat "$folder/KELPO.ADV")
chmod u+w "$prefix/lib/kelpo" "$prefix/lib/kelpo/KELPO.EXE"
printf 'new program' >>"$prefix/lib/kelpo/KELPO.EXE"
chmod a-w "$prefix/lib/kelpo" "$prefix/lib/kelpo/KELPO.EXE"
run_until_report "-T"
screen | grep -q "Times used   : 04" || fail "upgrade: the count did not go on to 04"
tail -c 11 "$folder/KELPO.EXE" | grep -q "new program" || fail "upgrade: the new KELPO.EXE was not brought in"
[ "$(cat "$folder/KELPO.ADV")" = "$message_before" ] || fail "upgrade: the user's KELPO.ADV changed"

# --- No XDG_DATA_HOME: the folder under HOME ----------------------------------
env -u XDG_DATA_HOME HOME="$home" "$kelpo" -x </dev/null >/dev/null 2>&1
[ -f "$home/.local/share/kelpo/KELPO.EXE" ] || fail "without XDG_DATA_HOME: no folder under ~/.local/share"

# --- Launchers at the same moment: on the first start and on an upgrade -----
together=$work/together
count_in() { usage_count "$together/kelpo/KELPO.EXE"; }
start_four() {
  for n in 1 2 3 4; do
    HOME=$home XDG_DATA_HOME=$together "$kelpo" -x </dev/null >"$work/together.$n" 2>&1 &
  done
  wait
  for n in 1 2 3 4; do
    grep -qF "Unknown command" "$work/together.$n" || fail "$1: a launcher said $(cat "$work/together.$n")"
  done
}
start_four "four first starts"
[ "$(count_in)" = 4 ] || fail "four first starts: the count is '$(count_in)', not 4"
[ -z "$(ls -A "$together" | grep -v '^kelpo$')" ] || fail "four first starts: left $(ls -A "$together")"
chmod u+w "$prefix/lib/kelpo" "$prefix/lib/kelpo/KELPO.EXE"
printf 'newer still' >>"$prefix/lib/kelpo/KELPO.EXE"
chmod a-w "$prefix/lib/kelpo" "$prefix/lib/kelpo/KELPO.EXE"
start_four "four starts after an upgrade"
[ "$(count_in)" = 8 ] || fail "four starts after an upgrade: the count is '$(count_in)', not 8"
tail -c 11 "$together/kelpo/KELPO.EXE" | grep -q "newer still" || fail "four starts after an upgrade: no new KELPO.EXE"
[ -z "$(ls -A "$together/kelpo" | grep -v '^KELPO\.\(EXE\|DAT\|ADV\)$')" ] ||
  fail "four starts after an upgrade: left $(ls -A "$together/kelpo")"

# --- A data home the user cannot write ----------------------------------------
mkdir -p "$work/locked"
chmod 555 "$work/locked"
out=$(as_user env HOME="$home" XDG_DATA_HOME="$work/locked" "$kelpo" -T </dev/null 2>&1); code=$?
[ $code -eq 73 ] || fail "read-only data home: exit code $code, not 73"
grep -qF "cannot make your program folder $work/locked/kelpo" <<<"$out" ||
  fail "read-only data home: no clear word: $out"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the launcher works from an installed tree"
