// Text in the big font on the graphics screen, glyph row r in attribute
// colour + r.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "program/program.h"

namespace kelpo {

// BigText's x that centres the text, and its y for the default line 95.
inline constexpr float kBigTextCentred = -1;
inline constexpr float kBigTextDefaultLine = -1;
// The colour that erases: every dot goes to attributes 248-255 and 0, which
// stay black.
inline constexpr float kBigTextEraseColour = -9;
// The characters that fit across the 320-pixel screen, 10 pixels each.
inline constexpr size_t kBigTextRowWidth = 32;

// The big font has only capitals; a-z, which would show as blanks, become
// A-Z. The jokes tool checks lines as this shows them.
inline std::string BigTextCapitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// x = -1 centres, y = -1 is the default line 95; on return x and y hold the
// position after the last character. Colour -9 erases (attributes 248-255, 0).
void BigText(Program& program, std::string_view text, float& x, float& y, const float& colour);

// BigText from fresh position variables: the text centred on the row at y
// (kBigTextDefaultLine for the default line).
void DrawCentredBigText(Program& program, std::string_view text, float y, float colour);

}  // namespace kelpo
