// The control sequences the terminal backend writes, in the form the user's
// terminal takes them: from its terminfo entry where the entry has them, and
// the ANSI (ECMA-48) ones a terminal of that family understands where it
// lacks them. Plain data, read once at start-up; the painters and the
// session take it by reference, so that each can be shown with any entry's
// bytes and without a terminal. Default-made, it is the ANSI terminal's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal/terminal_colours.h"

namespace kelpo {

// The ANSI cursor address as a terminfo parameter program.
inline constexpr std::string_view kAnsiCursorTo = "\x1b[%i%p1%d;%p2%dH";

struct TerminalSequences {
  // The cursor address as a terminfo parameter program (row, column from 0).
  std::string cursor_to{kAnsiCursorTo};
  std::string clear_all = "\x1b[H\x1b[2J";  // clears the screen, cursor to its top left
  std::string attributes_off = "\x1b[0m";   // normal text in the default colours
  std::string blink_on = "\x1b[5m";
  std::string bold_on = "\x1b[1m";
  std::string reverse_on = "\x1b[7m";
  std::string cursor_hidden = "\x1b[?25l";
  std::string cursor_shown = "\x1b[?25h";
  // Into and out of the separate screen of full-screen programs.
  std::string alternate_on = "\x1b[?1049h";
  std::string alternate_off = "\x1b[?1049l";
  // Line wrap at the right margin; the screens are drawn with it off, so
  // that a cell in the last column does not scroll the terminal.
  std::string wrap_on = "\x1b[?7h";
  std::string wrap_off = "\x1b[?7l";
  // The cursor keys and keypad back in their normal mode.
  std::string keypad_off = "\x1b[?1l\x1b>";
  // It takes the ANSI sequences the entry does not name (the scroll region,
  // the mouse reports, 24-bit colour): false for a terminal of another
  // family (a VT52, an ADM-3A), which is sent none of them.
  bool speaks_ansi = true;
  // The sequence that sets each colour of the terminal's palette (ANSI order,
  // 0-255) as the foreground or background; empty, the ANSI ones.
  std::vector<std::string> foreground_of;
  std::vector<std::string> background_of;

  // Puts the cursor on a terminal row and column (both from 1).
  std::string MoveTo(int terminal_row, int terminal_column) const;
  // The colour the terminal shows for rgb at this depth, as the foreground
  // or the background; empty with no colour.
  std::string Colour(uint32_t rgb, bool background, ColourDepth depth) const;
  // Palette colour entry (0-255) as the foreground or background.
  std::string PaletteColour(int entry, bool background) const;
};

// Appends sequence to out. Where out ends with a select-graphic-rendition
// sequence and sequence starts with one, the two become one
// ("\x1b[0m" then "\x1b[33m" give "\x1b[0;33m"), as a terminal sets the
// same attributes either way and the link carries fewer bytes.
void AppendJoined(std::string& out, std::string_view sequence);

}  // namespace kelpo
