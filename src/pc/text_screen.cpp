#include "pc/text_screen.h"

#include <cmath>

#include "pc/errors.h"
#include "pc/rounding.h"

namespace kelpo {
namespace {

// Control codes that act instead of showing a glyph.
constexpr uint8_t kBell = 7;
constexpr uint8_t kTab = 9;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kHome = 11;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kCursorRight = 28;
constexpr uint8_t kCursorLeft = 29;
constexpr uint8_t kCursorUp = 30;
constexpr uint8_t kCursorDown = 31;

// Tab stops are at columns 1, 9, 17, ... 73, every 8 columns.
constexpr int kTabWidth = 8;

// The row outside the scroll region that the program may always write on.
constexpr int kStatusRow = 25;

}  // namespace

TextScreen::TextScreen() = default;

void TextScreen::SetTextMode(double columns) {
  AllowedNumber(columns, kTextColumns, kTextColumns);
  foreground_ = 7;
  background_ = 0;
  scroll_top_ = 1;
  scroll_bottom_ = 24;
  BlankRows(1, kTextRows);
  HomeCursor();
  cursor_visible_ = true;
  ++generation_;
}

void TextScreen::ClearScreen() {
  BlankRows(scroll_top_, scroll_bottom_);
  HomeCursor();
  ++generation_;
}

void TextScreen::SetTextColour(double foreground, double background) {
  const int fg = AllowedNumber(foreground, 0, 31);
  const int bg = AllowedNumber(background, 0, 15);
  foreground_ = fg;
  // The adapter has eight background colours; 8-15 select the same ones.
  background_ = bg & 7;
}

void TextScreen::MoveCursor(double row, double column) {
  const int r = AllowedNumber(row, 1, kTextRows);
  const int c = AllowedNumber(column, 1, kTextColumns);
  if (!InRegion(r) && r != kStatusRow) throw RunTimeError{kIllegalFunctionCall};
  cursor_row_ = r;
  cursor_column_ = c;
  wrap_pending_ = false;
  ++generation_;
}

void TextScreen::MoveCursor(double row, double column, double visible) {
  if (std::isnan(visible)) throw RunTimeError{kIllegalFunctionCall};
  MoveCursor(row, column);
  cursor_visible_ = RoundHalfEven(visible) != 0;
}

void TextScreen::PutText(std::string_view text) {
  for (const char ch : text) PutCode(static_cast<uint8_t>(ch));
  ++generation_;
}

void TextScreen::PutLine(std::string_view text) {
  PutText(text);
  NewRow();
}

void TextScreen::SetScrollRegion(double top, double bottom) {
  const int t = AllowedNumber(top, 1, kTextRows);
  const int b = AllowedNumber(bottom, 1, kTextRows);
  if (t > b) throw RunTimeError{kIllegalFunctionCall};
  scroll_top_ = t;
  scroll_bottom_ = b;
  HomeCursor();
  ++generation_;
}

void TextScreen::PutCode(uint8_t code) {
  switch (code) {
    case kBell: ++bells_; return;
    case kTab: Tab(); return;
    case kLineFeed:
    case kCarriageReturn: NewRow(); return;
    case kHome: HomeCursor(); return;
    case kFormFeed: ClearScreen(); return;
    case kCursorRight:
      if (cursor_column_ < kTextColumns) ++cursor_column_;
      wrap_pending_ = false;
      return;
    case kCursorLeft:
      if (cursor_column_ > 1) --cursor_column_;
      wrap_pending_ = false;
      return;
    case kCursorUp:
      if (cursor_row_ > AreaTop()) --cursor_row_;
      wrap_pending_ = false;
      return;
    case kCursorDown:
      if (cursor_row_ < AreaBottom()) ++cursor_row_;
      wrap_pending_ = false;
      return;
    default: PutGlyph(code);
  }
}

void TextScreen::PutGlyph(uint8_t code) {
  if (wrap_pending_) NewRow();
  At(cursor_row_, cursor_column_) =
      TextCell{code, static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  if (cursor_column_ < kTextColumns) {
    ++cursor_column_;
  } else {
    wrap_pending_ = true;
  }
}

// Blanks in the current colours up to the next tab stop, at least one. A tab
// from column 73 or beyond fills the row to column 80 and leaves the wrap
// pending, as a character written there would.
void TextScreen::Tab() {
  do {
    PutGlyph(' ');
  } while (!wrap_pending_ && (cursor_column_ - 1) % kTabWidth != 0);
}

void TextScreen::NewRow() {
  if (cursor_row_ == scroll_bottom_ || cursor_row_ == kStatusRow) {
    ScrollRegionUp();
    cursor_row_ = scroll_bottom_;
  } else {
    ++cursor_row_;
  }
  cursor_column_ = 1;
  wrap_pending_ = false;
}

void TextScreen::ScrollRegionUp() {
  for (int row = scroll_top_; row < scroll_bottom_; ++row) cells_[row - 1] = cells_[row];
  BlankRows(scroll_bottom_, scroll_bottom_);
}

void TextScreen::BlankRows(int first_row, int last_row) {
  const TextCell blank{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  for (int row = first_row; row <= last_row; ++row) cells_[row - 1].fill(blank);
}

void TextScreen::HomeCursor() {
  cursor_row_ = scroll_top_;
  cursor_column_ = 1;
  wrap_pending_ = false;
}

int TextScreen::AreaTop() const { return InRegion(cursor_row_) ? scroll_top_ : cursor_row_; }

int TextScreen::AreaBottom() const { return InRegion(cursor_row_) ? scroll_bottom_ : cursor_row_; }

}  // namespace kelpo
