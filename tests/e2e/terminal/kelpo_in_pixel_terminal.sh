#!/usr/bin/env bash
# The real KELPO.EXE in a real terminal that shows pixels, on a virtual X
# display (Xvfb), with no display for the program itself, so that the show
# goes into the terminal:
#   xterm-sixel  Debian's xterm as a VT340, as Debian makes it
#   kitty        Debian's kitty with no configuration of its own, drawing
#                through Mesa's software OpenGL (kitty graphics protocol)
# In each:
#   - the title banners show as pixels in the palette's colours (within the
#     rounding of sixel's percent levels), the version banner's top above
#     the maker banner's by 48 rows of the 4:3 picture times a whole scale
#   - the banner goes when the titles end: the changed rows sent again
#     replace those the terminal showed
#   - End ends the show with the exit report and exit code 0
#
#   bash kelpo_in_pixel_terminal.sh xterm-sixel|kitty PROGRAM_FOLDER X11_PROBE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../virtual_display.sh"

terminal=$1
program_dir=$(realpath "$2")
probe=$(realpath "$3")
work=$(mktemp -d)
xvfb_pid=
terminal_pid=
failures=0

cleanup() {
  [ -n "$terminal_pid" ] && kill "$terminal_pid" 2>/dev/null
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

cp -r "$program_dir" "$work/program"
cat >"$work/run.sh" <<RUN
#!/usr/bin/env bash
cd "$work/program"
env -u DISPLAY -u WAYLAND_DISPLAY ./KELPO.EXE >"$work/output" 2>&1
echo "\$?" >"$work/exit_code"
RUN
chmod +x "$work/run.sh"
case "$terminal" in
  xterm-sixel)
    xterm -ti vt340 -xrm 'XTerm*maxGraphicSize: 1280x1024' \
      -T kelpo-pixels -geometry 80x25 -fa Mono -fs 14 -e "$work/run.sh" >"$work/terminal.log" 2>&1 &
    ;;
  kitty)
    # Software OpenGL: the virtual display has no graphics card.
    LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o remember_window_size=no \
      -o initial_window_width=80c -o initial_window_height=25c -o font_size=14 \
      --title kelpo-pixels "$work/run.sh" >"$work/terminal.log" 2>&1 &
    ;;
  *)
    echo "no such terminal here: $terminal" >&2
    exit 2
    ;;
esac
terminal_pid=$!

window=$(wait_window '^kelpo-pixels$' 100) || { echo "FAIL: $terminal did not open" >&2; cat "$work/terminal.log" >&2; exit 1; }

# The version banner's top glyph row is screen row 61 in 000092, the maker
# banner's top row is 101 in F38A00: rows 73 and 121 of the 4:3 picture.
version_row=-1 maker_row=-1
for _ in $(seq 50); do
  read -r version_row maker_row < <("$probe" first-rows "$window" 000092 F38A00 | tr '\n' ' ')
  [ "$version_row" -ge 0 ] && [ "$maker_row" -ge 0 ] && break
  sleep 0.2
done
"$probe" grab "$window" "${KELPO_SCREENSHOT:-$work/banners.png}"
if [ "$version_row" -lt 0 ] || [ "$maker_row" -lt 0 ]; then
  fail "the banners are not shown in their colours (version row '$version_row', maker row '$maker_row')"
else
  distance=$((maker_row - version_row))
  if [ "$distance" -le 0 ] || [ $((distance % 48)) -ne 0 ]; then
    fail "the banners are $distance window rows apart, not a whole multiple of 48"
  fi
  # Half blocks would need 48 cells for that; 25 rows have no room.
  now_row=$(first_row_moves "$probe" "$window" F38A00 "$maker_row")
  [ "$now_row" != "$maker_row" ] || fail "the maker banner stays where the show went on"
fi

# The terminal takes the keys of the focus, not those sent to a window.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key End
for _ in $(seq 100); do
  [ -s "$work/exit_code" ] && break
  sleep 0.1
done
[ "$(cat "$work/exit_code" 2>/dev/null)" = "0" ] || fail "KELPO.EXE did not end with 0 after End"

exit $((failures > 0))
