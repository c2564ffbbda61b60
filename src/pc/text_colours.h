// The sixteen colours of the text screen as the VGA shows them. The terminal,
// the window and the pictures all colour text cells from this one table.
#pragma once

#include <cstdint>

namespace kelpo {

// The 24-bit colour (0xRRGGBB) of a text colour 0-15.
uint32_t VgaTextRgb(int colour);

}  // namespace kelpo
