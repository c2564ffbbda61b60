// The 80x25 colour text screen, as the program's VGA adapter offers it.
//
// Rows and columns are counted from 1, as the program counts them. Numbers the
// program hands in are reals; they are rounded half to even before use, and a
// row, column or colour that is not allowed throws RunTimeError 5.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kelpo {

inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

// One character cell.
//   code:       code page 437 character 0-255, shown as its glyph
//   foreground: 0-15 colour, +16 when it blinks (0-31)
//   background: 0-7
// Colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 dark grey, 9 light blue, 10 light green, 11 light cyan,
// 12 light red, 13 light magenta, 14 yellow, 15 white.
struct TextCell {
  uint8_t code = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

class TextScreen {
 public:
  // Power-on state: blank light grey on black, cursor at 1,1 and visible,
  // scroll region rows 1-24, colours 7 on 0.
  TextScreen();

  // 80 columns only. Scroll region back to rows 1-24, colours 7 on 0, screen
  // blanked, cursor home and visible.
  void SetTextMode(double columns);
  // Blanks the scroll region in the current colours; cursor to its top left.
  void ClearScreen();
  // fg 0-31 (16 and above blink), bg 0-15 (8-15 show as their low three bits).
  void SetTextColour(double foreground, double background);
  // Rows of the scroll region and row 25 are allowed, columns 1-80.
  void MoveCursor(double row, double column);
  void MoveCursor(double row, double column, double visible);
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  bool CursorVisible() const { return cursor_visible_; }
  // Write at the cursor and advance. Codes 7, 9, 10, 11, 12, 13 and 28-31 act
  // instead of showing (bell, tab, new row, home, clear region, new row,
  // cursor right, left, up, down). A new row from the region's bottom row or
  // from row 25 scrolls the region up and leaves the cursor at the start of
  // the region's bottom row; row 25 itself stays as written.
  //
  // The cursor keys 28-31 move one cell within the cursor's own area (the
  // scroll region, or row 25 alone when it lies outside the region) and do
  // nothing at its edges: they never wrap and never scroll, so a stray code
  // cannot push text off the screen.
  void PutText(std::string_view text);
  // PutText, then a new row.
  void PutLine(std::string_view text);
  // Rows 1-25, top not below bottom; the cursor goes to the region's top
  // left.
  void SetScrollRegion(double top, double bottom);

  const TextCell& Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  int ScrollTop() const { return scroll_top_; }
  int ScrollBottom() const { return scroll_bottom_; }
  // Goes up by one with every change of a cell, the cursor or its flag, so a
  // backend can skip a redraw when nothing changed since its last look.
  uint64_t Generation() const { return generation_; }
  // How many bells have rung (code 7); backends may sound them.
  uint64_t Bells() const { return bells_; }

 private:
  TextCell& At(int row, int column) { return cells_[row - 1][column - 1]; }
  // One code as PutText treats it.
  void PutCode(uint8_t code);
  // A glyph at the cursor, then the cursor one column on (or wrap pending).
  void PutGlyph(uint8_t code);
  void Tab();
  void NewRow();
  void ScrollRegionUp();
  void BlankRows(int first_row, int last_row);
  // The cursor to the region's top left, no wrap pending.
  void HomeCursor();
  bool InRegion(int row) const { return row >= scroll_top_ && row <= scroll_bottom_; }
  // The rows the cursor keys move within: the region, or row 25 alone.
  int AreaTop() const;
  int AreaBottom() const;

  std::array<std::array<TextCell, kTextColumns>, kTextRows> cells_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_visible_ = true;
  // A character written in column 80 leaves the cursor there; the next one
  // goes to column 1 of the row below.
  bool wrap_pending_ = false;
  int foreground_ = 7;
  int background_ = 0;
  int scroll_top_ = 1;
  int scroll_bottom_ = 24;
  uint64_t generation_ = 0;
  uint64_t bells_ = 0;
};

}  // namespace kelpo
