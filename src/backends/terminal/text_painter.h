// The text screen on the user's terminal: writes only the cells that changed
// since the last frame, each glyph in UTF-8 with its colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "backends/terminal/terminal_colours.h"
#include "backends/terminal/terminal_sequences.h"
#include "pc/text_screen.h"

namespace kelpo {

// Where the text screen lies on the terminal and what the terminal can do.
struct TextView {
  int top_row = 1;  // the terminal row (from 1) that shows text row 1
  int terminal_columns = 80;
  int terminal_rows = 25;
  ColourDepth colours = ColourDepth::kAnsi16;
  int first_terminal_row = 1;  // rows above it are not the text screen's
  int left_column = 1;         // the terminal column that shows text column 1
};

// On a terminal with fewer rows or columns than the text screen: the first
// of the text rows (or columns) shown, shown of total, when first was
// before and the cursor is on cursor. They follow the cursor, so that a
// prompt on row 25 is on the terminal's last row and what is typed at the
// right stays in view; they move only when the cursor leaves them.
int FirstShown(int first, int cursor, int shown, int total);

// The bytes that set one cell's colours (and blink) from normal text, e.g.
// "\x1b[0;5;38;2;170;170;170;48;2;0;0;0m" on an ANSI terminal in 24-bit
// colour.
std::string TextColours(const TextCell& cell, ColourDepth depth, const TerminalSequences& sequences = {});

class TextPainter {
 public:
  explicit TextPainter(const TerminalSequences& sequences = {}) : sequences_(sequences) {}

  // The terminal shows nothing of the text screen: the next Paint writes
  // every cell.
  void Forget();
  // The terminal shows text as it stands (the user's own terminal text, which
  // the program's blank screen must not wipe out): the next Paint writes only
  // what changes from here. On users_row (the row of the user's cursor, 0
  // for none) the program writes its lines: there every cell up to the last
  // one that is not the power-on blank is written, blanks included, so that
  // they show in their own colours and not in the terminal's.
  void Adopt(const TextScreen& text, int users_row = 0);

  // The bytes that bring the terminal from what it shows to text, then put
  // the terminal's cursor where the text screen's is, shown or hidden.
  // Cells off the terminal are clipped.
  std::string Paint(const TextScreen& text, const TextView& view);

  // Whether some cell on a row other than row has changed since the last
  // Paint.
  bool ChangedOutsideRow(const TextScreen& text, int row) const;

 private:
  TerminalSequences sequences_;
  std::array<std::array<TextCell, kTextColumns>, kTextRows> shown_{};
  std::array<std::array<bool, kTextColumns>, kTextRows> known_{};
  // The bytes that set the colours the terminal writes with now; empty when
  // unknown.
  std::string current_colours_;
  int cursor_visible_ = -1;  // -1 unknown
  // The adopted row the program writes on, and which of its cells still
  // show the user's own text.
  int users_row_ = 0;
  std::array<bool, kTextColumns> users_cells_{};
};

}  // namespace kelpo
