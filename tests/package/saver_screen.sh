# What a screen saver shows of KELPO on a 1280x800 display, for the tests
# that have a saver run it. Sourced, then
#
#   wait_banners PROBE WINDOW || fail ...
#
# waits up to 30 s until both title banners show in their colours in the
# 4:3 picture on WINDOW (the root window shows what the saver's window
# does), as x11_probe reads the rows: the version banner's top glyph row is
# screen row 61 in 000092, the maker banner's top row 101 in F38A00.

# Screen row y of the 320x200 screen on the 800 rows of the display: 4 rows
# each, so its middle is at 4y + 2.
display_row() { echo $(( $1 * 4 + 2 )); }

# Waits up to 30 s for a colour among those of a display row.
wait_colour() {
  local probe=$1 window=$2 row=$3 colour=$4
  for _ in $(seq 300); do
    "$probe" colours "$window" "$row" 2>/dev/null | grep -q "^$colour\$" && return 0
    sleep 0.1
  done
  return 1
}

wait_banners() {
  wait_colour "$1" "$2" "$(display_row 61)" 000092 && wait_colour "$1" "$2" "$(display_row 101)" F38A00
}
