// Pieces of the escape sequences that the terminal backend writes.
#pragma once

#include <cstdint>
#include <string>

namespace kelpo {

// Puts the terminal's cursor on a row and column (both from 1).
inline std::string MoveTo(int terminal_row, int terminal_column) {
  return "\x1b[" + std::to_string(terminal_row) + ";" + std::to_string(terminal_column) + "H";
}

// A 24-bit colour 0xRRGGBB as the three SGR parameters after "38;2;" or
// "48;2;".
inline std::string RgbParameters(uint32_t rgb) {
  return std::to_string(rgb >> 16) + ";" + std::to_string((rgb >> 8) & 0xFF) + ";" +
         std::to_string(rgb & 0xFF);
}

}  // namespace kelpo
