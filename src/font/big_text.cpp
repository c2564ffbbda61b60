#include "font/big_text.h"

#include <cstdint>

#include "font/big_font.h"

namespace kelpo {
namespace {

constexpr float kDefaultLine = 95;
constexpr float kCellAdvance = 10;  // 8 dots and 2 empty columns (or 9 + 1 rows)
constexpr unsigned char kLineBreakCode = 14;
static_assert(kBigTextRowWidth * kCellAdvance == kScreenWidth);

}  // namespace

void BigText(Program& program, std::string_view text, float& x, float& y, const float& colour) {
  if (y == kBigTextDefaultLine) y = kDefaultLine;
  // Centred on the 320-pixel width; a text longer than 32 cells gets a
  // negative start and loses its left edge.
  const int64_t length = static_cast<int64_t>(text.size());
  if (x == kBigTextCentred) x = static_cast<float>(kScreenWidth - 10 * length) / 2;

  for (const char character : text) {
    const auto code = static_cast<unsigned char>(character);
    int glyph = 0;
    if (code == kLineBreakCode) {
      // The break itself still takes the first cell of the new line.
      x = 0;
      y += kCellAdvance;
    } else {
      glyph = BigFontGlyphForCode(code);
    }
    const auto& pairs = program.big_font[glyph];
    for (size_t pair = 0; pair < pairs.size(); pair += 2) {
      const int16_t column = pairs[pair];
      const int16_t row = pairs[pair + 1];
      if (column == 0) continue;
      const float pixel_x = x + column;
      const float pixel_y = y + row;
      const float attribute = colour + row;
      program.pc.graphics.PlotPixel(pixel_x, pixel_y, attribute);
    }
    x += kCellAdvance;
    if (x >= kScreenWidth) {
      x = 0;
      y += kCellAdvance;
    }
    // The End key may end the show between any two characters.
    program.pc.Step();
  }
}

void DrawCentredBigText(Program& program, std::string_view text, float y, float colour) {
  float x = kBigTextCentred;
  BigText(program, text, x, y, colour);
}

}  // namespace kelpo
