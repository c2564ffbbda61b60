// The 320x200 graphics screen drawn as a sixel picture, for terminals that
// show pixels: at 4:3 (every fifth row twice, as the monitor stretched the
// 200 rows to its 4:3 face), each pixel a sharp square of whole terminal
// pixels, in the palette's own colours. Debian's libsixel writes the bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/terminal/terminal_answers.h"
#include "pc/graphics_screen.h"

namespace kelpo {

// The screen row shown on row row_4x3 (0-239) of the 4:3 picture.
constexpr int ScreenRowFor(int row_4x3) { return row_4x3 / 6 * 5 + std::min(row_4x3 % 6, 4); }

// The screen's attributes at 4:3 times scale, one byte a picture pixel.
std::vector<uint8_t> ScaledAttributes(const GraphicsScreen& screen, int scale);

// Whether bytes written to the terminal on fd still wait to go out (a slow
// serial line); a terminal that cannot say counts as keeping up.
bool OutputStillQueued(int fd);

class SixelPainter {
 public:
  explicit SixelPainter(const PixelPictureLayout& layout = {}) : layout_(layout) {}
  void Reset(const PixelPictureLayout& layout) { layout_ = layout; }
  const PixelPictureLayout& Layout() const { return layout_; }
  // The bytes that put the whole picture at its place; empty when libsixel
  // fails.
  std::string Paint(const GraphicsScreen& screen) const;

 private:
  PixelPictureLayout layout_;
};

}  // namespace kelpo
