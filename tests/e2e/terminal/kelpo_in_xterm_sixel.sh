#!/usr/bin/env bash
# The real KELPO.EXE in a real terminal that shows sixel pictures: xterm as
# a VT340 as Debian's xterm makes it, on a virtual X display (Xvfb), with no
# display for the program itself, so that the show goes into the terminal.
#   - the title banners show as pixels in the palette's colours (within the
#     rounding of sixel's percent levels), the version banner's top above
#     the maker banner's by 48 rows of the 4:3 picture times a whole scale
#   - End ends the show with the exit report and exit code 0
#
#   bash kelpo_in_xterm_sixel.sh PROGRAM_FOLDER X11_PROBE
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../virtual_display.sh"

program_dir=$(realpath "$1")
probe=$(realpath "$2")
work=$(mktemp -d)
xvfb_pid=
xterm_pid=
failures=0

cleanup() {
  [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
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
xterm -ti vt340 -xrm 'XTerm*maxGraphicSize: 1280x1024' \
  -T kelpo-sixel -geometry 80x25 -fa Mono -fs 14 -e "$work/run.sh" &
xterm_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^kelpo-sixel$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: xterm did not open" >&2; exit 1; }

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
fi

# xterm takes no keys sent to a window, only those of the focus.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key End
for _ in $(seq 100); do
  [ -s "$work/exit_code" ] && break
  sleep 0.1
done
[ "$(cat "$work/exit_code" 2>/dev/null)" = "0" ] || fail "KELPO.EXE did not end with 0 after End"

exit $((failures > 0))
