// The screen as the web page's canvas takes it: the shown screen's picture
// (the one the window shows) in RGBA, and the area whose colours changed
// since the page last painted. The browser's work for a frame grows with
// the area painted, so the area is the pixels that really changed, not all
// that the program drew over.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/pc.h"
#include "picture/screen_pictures.h"

namespace kelpo {

class WebPicture {
 public:
  explicit WebPicture(const Cp437Glyphs& glyphs) : text_picture_(glyphs) {}

  // Brings the picture up to date with the shown screen (everything: paint
  // it all anew, as after a change of mode). Returns the smallest rectangle
  // around the pixels whose colour changed (all of them with everything);
  // width 0 when none did.
  PixelRect Update(Pc& pc, bool everything);

  // 4 bytes a pixel, red, green, blue and an opaque alpha, rows top down.
  const uint8_t* Rgba() const { return rgba_.data(); }
  PixelSize Size() const { return size_; }

 private:
  GraphicsPicture graphics_picture_;
  TextPicture text_picture_;
  PixelSize size_;
  std::vector<uint8_t> rgba_;
  std::vector<PixelRect> changed_;
};

}  // namespace kelpo
