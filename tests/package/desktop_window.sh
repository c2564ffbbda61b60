#!/usr/bin/env bash
# The installed launcher started as a desktop entry starts it (no terminal)
# on a virtual X display (Xvfb): the window carries the WM_CLASS "kelpo",
# "KELPO" and the icon in the banners' colours; the mouse pointer is hidden
# over the graphics show and shown again over the exit report.
#
#   desktop_window.sh BUILD_DIR POINTER_PROBE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/virtual_display.sh"

build_dir=$(realpath "${1:?usage: desktop_window.sh BUILD_DIR POINTER_PROBE}")
pointer_probe=$(realpath "${2:?usage: desktop_window.sh BUILD_DIR POINTER_PROBE}")
work=$(mktemp -d)
xvfb_pid=
kelpo_pid=
cleanup() {
  [ -n "$kelpo_pid" ] && kill "$kelpo_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

start_virtual_display 1280x1024x24 "$work/xvfb.log" || exit 1

# As a desktop starts it: no terminal, its own session.
HOME=$work/home XDG_DATA_HOME=$work/data setsid "$prefix/bin/kelpo" </dev/null >"$work/out" 2>&1 &
kelpo_pid=$!

window=$(wait_window '^KELPO$') || { echo "FAIL: no window"; exit 1; }

class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "kelpo", "KELPO"' ] || fail "the window's class: $class"

# _NET_WM_ICON: width, height, then ARGB pixels as decimal numbers.
icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | tr -d "," | cut -d= -f2)
read -r -a icon_numbers <<<"$icon"
[ "${icon_numbers[0]:-}-${icon_numbers[1]:-}" = "32-32" ] || fail "the window's icon is not 32x32: ${icon_numbers[*]:0:2}"
has_colour() { grep -qx "$(( 0xFF000000 | $1 ))" <<<"$(printf '%s\n' "${icon_numbers[@]:2}")"; }
has_colour 0x000092 || fail "the icon lacks the version banner's blue"
has_colour 0xF38A00 || fail "the icon lacks the maker banner's orange"
has_colour 0x000000 || fail "the icon lacks the black of the screen"

# The pointer over the middle of the window, once the graphics show runs
# (the titles last some 4 s).
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2))
hidden=
for _ in $(seq 100); do
  [ "$("$pointer_probe")" = hidden ] && { hidden=1; break; }
  sleep 0.1
done
[ -n "$hidden" ] || fail "the pointer shows over the graphics show"

# End: the exit report shows in the window, and over it the pointer shows.
xdotool key --window "$window" End
shown=
for _ in $(seq 100); do
  [ "$("$pointer_probe")" = shown ] && { shown=1; break; }
  sleep 0.1
done
[ -n "$shown" ] || fail "the pointer stays hidden over the exit report"
xdotool key --window "$window" space 2>/dev/null
xdotool keyup space 2>/dev/null
for _ in $(seq 100); do kill -0 "$kelpo_pid" 2>/dev/null || break; sleep 0.1; done
wait "$kelpo_pid"
code=$?
kelpo_pid=
[ "$code" = 0 ] || fail "kelpo ended with $code"
grep -q "Times used" "$work/out" || fail "no exit report on stdout"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "the window carries KELPO's class and icon, and hides the pointer over the show"
