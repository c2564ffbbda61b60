#include "pc/text_colours.h"

#include <array>

namespace kelpo {
namespace {

// The VGA text colours 0-15 as red, green and blue levels.
constexpr std::array<uint32_t, 16> kVgaTextRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

uint32_t VgaTextRgb(int colour) { return kVgaTextRgb[colour & 15]; }

}  // namespace kelpo
