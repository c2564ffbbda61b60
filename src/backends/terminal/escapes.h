// Pieces of the escape sequences that the terminal backend writes.
#pragma once

#include <cstdint>
#include <string>

namespace kelpo {

// Puts the terminal's cursor on a row and column (both from 1).
inline std::string MoveTo(int terminal_row, int terminal_column) {
  return "\x1b[" + std::to_string(terminal_row) + ";" + std::to_string(terminal_column) + "H";
}

}  // namespace kelpo
