#include "backends/terminal/text_painter.h"

#include <algorithm>
#include <utility>

#include "pc/cp437.h"
#include "pc/text_colours.h"

namespace kelpo {

namespace {

// The ANSI colour number (30 + n is its foreground) of each VGA colour 0-7:
// the VGA counts blue as bit 0, ANSI counts red as bit 0.
constexpr std::array<int, 8> kAnsiOfVga = {0, 4, 2, 6, 1, 5, 3, 7};

// The last column of row that is not the power-on blank; 0 for none.
int LastWrittenColumn(const TextScreen& text, int row) {
  for (int column = kTextColumns; column >= 1; --column) {
    if (text.Cell(row, column) != TextCell{}) return column;
  }
  return 0;
}

}  // namespace

std::string TextColours(const TextCell& cell, ColourDepth depth, const TerminalSequences& sequences) {
  const int foreground = cell.foreground & 15;
  const int background = cell.background & 7;
  std::string out = sequences.attributes_off;
  if ((cell.foreground & 16) != 0) AppendJoined(out, sequences.blink_on);
  switch (depth) {
    case ColourDepth::kTrueColour:
    case ColourDepth::kXterm256:
      AppendJoined(out, sequences.Colour(VgaTextRgb(foreground), false, depth));
      AppendJoined(out, sequences.Colour(VgaTextRgb(background), true, depth));
      break;
    case ColourDepth::kAnsi16:
    case ColourDepth::kAnsi8: {
      // The sixteen text colours are the ANSI ones; with only eight, a
      // bright foreground is the dark one in bold, which most such
      // terminals show brighter.
      const int ansi = kAnsiOfVga[foreground & 7];
      if (foreground >= 8 && depth == ColourDepth::kAnsi8) AppendJoined(out, sequences.bold_on);
      const bool bright = foreground >= 8 && depth == ColourDepth::kAnsi16;
      AppendJoined(out, sequences.PaletteColour(bright ? 8 + ansi : ansi, false));
      AppendJoined(out, sequences.PaletteColour(kAnsiOfVga[background], true));
      break;
    }
    case ColourDepth::kNone: break;
  }
  return out;
}

void TextPainter::Forget() {
  for (auto& row : known_) row.fill(false);
  users_row_ = 0;
  current_colours_.clear();
  cursor_visible_ = -1;
}

void TextPainter::Adopt(const TextScreen& text, int users_row) {
  users_row_ = users_row;
  users_cells_.fill(true);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      shown_[row - 1][column - 1] = text.Cell(row, column);
      known_[row - 1][column - 1] = true;
    }
  }
}

bool TextPainter::ChangedOutsideRow(const TextScreen& text, int row) const {
  for (int r = 1; r <= kTextRows; ++r) {
    if (r == row) continue;
    for (int column = 1; column <= kTextColumns; ++column) {
      if (!known_[r - 1][column - 1] || shown_[r - 1][column - 1] != text.Cell(r, column)) {
        return true;
      }
    }
  }
  return false;
}

std::string TextPainter::Paint(const TextScreen& text, const TextView& view) {
  std::string out;
  // The text columns that lie on the terminal.
  const int first_column = std::max(1, 2 - view.left_column);
  const int last_column = std::min(kTextColumns, view.terminal_columns - view.left_column + 1);
  for (int row = 1; row <= kTextRows; ++row) {
    const int terminal_row = view.top_row + row - 1;
    if (terminal_row < view.first_terminal_row || terminal_row > view.terminal_rows) continue;
    // The terminal column the terminal's cursor stands in after the last
    // write on this row; 0 when it must be moved there.
    int next_terminal_column = 0;
    const int last_written = row == users_row_ ? LastWrittenColumn(text, row) : 0;
    for (int column = first_column; column <= last_column; ++column) {
      const TextCell& cell = text.Cell(row, column);
      bool& known = known_[row - 1][column - 1];
      TextCell& shown = shown_[row - 1][column - 1];
      const bool written_over_users = row == users_row_ && users_cells_[column - 1] && column <= last_written;
      if (known && shown == cell && !written_over_users) continue;
      if (row == users_row_) users_cells_[column - 1] = false;
      const int terminal_column = view.left_column + column - 1;
      if (next_terminal_column != terminal_column) {
        out += sequences_.MoveTo(terminal_row, terminal_column);
      }
      std::string colours = TextColours(cell, view.colours, sequences_);
      if (colours != current_colours_) {
        out += colours;
        current_colours_ = std::move(colours);
      }
      out += Cp437ToUtf8(cell.code);
      shown = cell;
      known = true;
      // In the terminal's last column the cursor stays put.
      next_terminal_column = terminal_column < view.terminal_columns ? terminal_column + 1 : 0;
    }
  }
  const int cursor_row = view.top_row + text.CursorRow() - 1;
  const int cursor_column = view.left_column + text.CursorColumn() - 1;
  const bool cursor_on_terminal = cursor_row >= view.first_terminal_row && cursor_row <= view.terminal_rows &&
                                  cursor_column >= 1 && cursor_column <= view.terminal_columns;
  const bool cursor_visible = text.CursorVisible() && cursor_on_terminal;
  if (cursor_on_terminal) out += sequences_.MoveTo(cursor_row, cursor_column);
  if (static_cast<int>(cursor_visible) != cursor_visible_) {
    out += cursor_visible ? sequences_.cursor_shown : sequences_.cursor_hidden;
    cursor_visible_ = cursor_visible;
  }
  return out;
}

int FirstShown(int first, int cursor, int shown, int total) {
  if (shown >= total) return 1;
  // What is shown moves only when the cursor leaves it.
  if (cursor < first) first = cursor;
  if (cursor > first + shown - 1) first = cursor - shown + 1;
  return std::clamp(first, 1, total - shown + 1);
}

}  // namespace kelpo
