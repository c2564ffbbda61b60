/*
 * Converts a whole palette at once, either to packed colours or to separate bytes made from those,
 * so both forms agree on every attribute.
 */
#include "picture/palette_table.h"

namespace kelpo {

PaletteTable TableOf(const Palette& palette) {
  PaletteTable table;
  for (size_t attribute = 0; attribute < table.size(); ++attribute) {
    table[attribute] = PaletteRgb(palette[attribute]);
  }
  return table;
}

PaletteBytes BytesOf(const Palette& palette) {
  PaletteBytes bytes;
  const PaletteTable table = TableOf(palette);
  for (size_t attribute = 0; attribute < table.size(); ++attribute) {
    // The casts keep the low eight bits: 0x123456 gives 0x12, 0x34, 0x56.
    bytes[3 * attribute] = static_cast<uint8_t>(table[attribute] >> 16);
    bytes[3 * attribute + 1] = static_cast<uint8_t>(table[attribute] >> 8);
    bytes[3 * attribute + 2] = static_cast<uint8_t>(table[attribute]);
  }
  return bytes;
}

}  // namespace kelpo
