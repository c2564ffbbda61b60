#include "font/big_font.h"

#include <array>
#include <cstdint>

#include "font/big_font_glyphs.h"

namespace kelpo {
namespace {

// Every glyph is 9 full rows of 8 cells, each an X or a full stop.
constexpr bool GlyphsAreWellFormed() {
  for (const BigGlyph& glyph : kBigGlyphs) {
    int cells = 0;
    for (const char* dot = glyph.dots; *dot != '\0'; ++dot, ++cells) {
      if (*dot != 'X' && *dot != '.') return false;
    }
    if (cells != kBigGlyphColumns * kBigGlyphRows) return false;
  }
  return true;
}
static_assert(GlyphsAreWellFormed());

constexpr std::array<uint8_t, 256> MakeCharacterMap() {
  std::array<uint8_t, 256> glyph_of_code{};
  for (int glyph = 1; glyph <= kBigGlyphCount; ++glyph) {
    glyph_of_code[kBigGlyphs[glyph - 1].code] = static_cast<uint8_t>(glyph);
  }
  return glyph_of_code;
}

constexpr std::array<uint8_t, 256> kGlyphOfCode = MakeCharacterMap();

}  // namespace

void LoadBigFont(Program& program) {
  // Cell by cell, row 1 left to right, then row 2, ...: a dot stores its own
  // column and row, an empty cell 0, 0, so that BigText can skip it by its
  // column alone.
  for (int glyph = 1; glyph <= kBigGlyphCount; ++glyph) {
    const char* dots = kBigGlyphs[glyph - 1].dots;
    auto& entry = program.big_font[glyph];
    int position = 0;
    for (int row = 1; row <= kBigGlyphRows; ++row) {
      for (int column = 1; column <= kBigGlyphColumns; ++column) {
        const bool dot = *dots++ == 'X';
        entry[position++] = static_cast<int16_t>(dot ? column : 0);
        entry[position++] = static_cast<int16_t>(dot ? row : 0);
      }
    }
  }
}

int BigFontGlyphForCode(unsigned char code) { return kGlyphOfCode[code]; }

}  // namespace kelpo
