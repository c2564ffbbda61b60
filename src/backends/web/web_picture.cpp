/*
 * Keeps an RGBA copy of the screen and reports the rectangle of it that changed. Update picks the
 * graphics or text picture by display mode, lets it redraw and list areas in changed_, then copies
 * those areas pixel by pixel, comparing colours on the way.
 */
#include "backends/web/web_picture.h"

#include <algorithm>

namespace kelpo {

PixelRect WebPicture::Update(Pc& pc, bool everything) {
  const bool graphics = pc.Mode() == DisplayMode::kGraphics;
  const PixelSize size = graphics ? GraphicsPicture::kSize : TextPicture::kSize;
  if (!(size == size_)) {
    size_ = size;
    // This fill is what makes the picture opaque: the copy loop writes bytes 0 to 2 of a pixel and
    // leaves the alpha at 255.
    rgba_.assign(static_cast<size_t>(size.width) * size.height * 4, 255);
    everything = true;
  }
  changed_.clear();
  const uint32_t* rgb = nullptr;
  if (graphics) {
    graphics_picture_.Update(pc.graphics, everything, changed_);
    rgb = graphics_picture_.Rgb();
  } else {
    // Blinking goes by program time, which the page keeps in step with its
    // own clock.
    text_picture_.Update(pc.text, pc.clock.ProgramUs(), everything, changed_);
    rgb = text_picture_.Rgb();
  }
  // The bounds start inside out, so the first changed pixel replaces them: one at x 5, y 7 gives
  // left 5, right 6 and width 1. With none, right stays 0.
  int left = size_.width;
  int top = size_.height;
  int right = 0;
  int bottom = 0;
  for (const PixelRect& area : changed_) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const uint32_t colour = rgb[y * size_.width + x];
        uint8_t* out = &rgba_[(static_cast<size_t>(y) * size_.width + x) * 4];
        const uint8_t red = static_cast<uint8_t>(colour >> 16);
        const uint8_t green = static_cast<uint8_t>(colour >> 8);
        const uint8_t blue = static_cast<uint8_t>(colour);
        if (out[0] == red && out[1] == green && out[2] == blue) continue;
        out[0] = red;
        out[1] = green;
        out[2] = blue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
  }
  // A new size or mode: the page's canvas starts afresh and takes it all.
  if (everything) return PixelRect{0, 0, size_.width, size_.height};
  if (right <= left) return PixelRect{};
  return PixelRect{left, top, right - left, bottom - top};
}

}  // namespace kelpo
