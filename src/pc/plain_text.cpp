#include "pc/plain_text.h"

#include "pc/cp437.h"

namespace kelpo {

std::string PlainTextRows(const TextScreen& text) {
  std::string out;
  int last_row = 0;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (!ShowsBlank(text.Cell(row, column).code)) last_row = row;
    }
  }
  for (int row = 1; row <= last_row; ++row) {
    std::string line;
    size_t kept = 0;
    for (int column = 1; column <= kTextColumns; ++column) {
      const uint8_t code = text.Cell(row, column).code;
      line += Cp437ToUtf8(code);
      if (!ShowsBlank(code)) kept = line.size();
    }
    line.resize(kept);
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace kelpo
