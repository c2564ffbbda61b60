// The picture the desktop shows for KELPO's window: "KEL" over "PO" in the
// banners' blues and oranges on black, drawn when KELPO is built by the
// packaging's icon tool with the show's own big font and palette, so that
// the window and the installed icon are one picture.
#pragma once

#include <cstdint>

namespace kelpo {

inline constexpr int kWindowIconPixels = 32;
// 0xRRGGBB, row by row from the top left.
extern const uint32_t kWindowIconRgb[kWindowIconPixels * kWindowIconPixels];

}  // namespace kelpo
