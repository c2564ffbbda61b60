// The palette as the colours a picture is drawn in: every attribute's entry
// widened once by PaletteRgb, so that a picture's pixels look their colour
// up instead of converting it.
#pragma once

#include <array>
#include <cstdint>

#include "pc/graphics_screen.h"

namespace kelpo {

// 0xRRGGBB by attribute.
using PaletteTable = std::array<uint32_t, 256>;
PaletteTable TableOf(const Palette& palette);

// Red, green and blue bytes by attribute, three an attribute, as pictures
// of packed RGB bytes and sixel colour registers take them.
using PaletteBytes = std::array<uint8_t, 3 * 256>;
PaletteBytes BytesOf(const Palette& palette);

}  // namespace kelpo
