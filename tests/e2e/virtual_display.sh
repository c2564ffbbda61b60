# A virtual X display for the tests and benchmarks that show KELPO in a
# window or an X terminal. Sourced, then:
#
#   start_virtual_display 1280x1024x24 "$work/xvfb.log" || exit 1
#
# sets xvfb_pid (for the caller's clean-up) and exports DISPLAY once the
# display answers; and for the windows on it
#
#   window=$(wait_window '^KELPO$' [TRIES [POLL_S]]) || fail ...
#
# waits for a window of that name (300 looks, 0.1 s apart unless told: a
# loaded machine starts slowly) and prints its id,
#
#   wait_window_gone '^KELPO$' || fail ...
#
# waits up to 5 s until there is none, and
#
#   row=$(first_row_moves "$probe" "$window" F38A00 "$row")
#
# waits up to 20 s for the first row of a window in a colour (as x11_probe
# finds it, -1 for none) to be another than the one given, and prints it.
#
# Xvfb picks a display number nobody uses and tells it on a pipe, so runs
# side by side never meet. It must not reset when its last client leaves: a
# test's own probes come and go, and a KELPO.EXE that connects during a reset
# finds no display and draws its show in the terminal instead.
start_virtual_display() {
  local size=$1 log=$2 display display_fd
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 "$size" -nolisten tcp -noreset >"$log" 2>&1 &
  xvfb_pid=$!
  if ! read -r -t 10 -u "$display_fd" display; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  exec {display_fd}>&-
  export DISPLAY=":$display"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the virtual display :$display does not answer" >&2
  return 1
}

wait_window() {
  local name=$1 tries=${2:-300} poll_s=${3:-0.1} id
  for _ in $(seq "$tries"); do
    id=$(xdotool search --name "$name" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep "$poll_s"
  done
  return 1
}

wait_window_gone() {
  for _ in $(seq 50); do
    xdotool search --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

first_row_moves() {
  local probe=$1 window=$2 colour=$3 row=$4 now=$4
  for _ in $(seq 100); do
    now=$("$probe" first-rows "$window" "$colour")
    [ "$now" != "$row" ] && break
    sleep 0.2
  done
  echo "$now"
}
