#include "app/web_picture.h"

#include <algorithm>

namespace kelpo {

WebPicture::RowBand WebPicture::Update(Pc& pc, bool everything) {
  const bool graphics = pc.Mode() == DisplayMode::kGraphics;
  const PixelSize size = graphics ? GraphicsPicture::kSize : TextPicture::kSize;
  if (!(size == size_)) {
    size_ = size;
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
  RowBand band{size_.height, 0};
  for (const PixelRect& area : changed_) {
    band.first = std::min(band.first, area.y);
    band.last = std::max(band.last, area.y + area.height);
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const uint32_t colour = rgb[y * size_.width + x];
        uint8_t* out = &rgba_[(static_cast<size_t>(y) * size_.width + x) * 4];
        out[0] = static_cast<uint8_t>(colour >> 16);
        out[1] = static_cast<uint8_t>(colour >> 8);
        out[2] = static_cast<uint8_t>(colour);
      }
    }
  }
  return band.first < band.last ? band : RowBand{};
}

}  // namespace kelpo
