// An animated GIF made from pictures of a screen taken at moments of show
// time. Each frame holds only the rectangle that changed in what the viewer
// sees since the frame before, left in place for the next one to draw over;
// a picture that changes nothing seen makes no frame, so the frame before
// lasts on; inside the rectangle, the pixels that stay are see-through.
// Every frame is drawn in the colour table its picture came with:
// the table most frames use is the GIF's global one, any other goes with its
// frame as a local table. Colours are never dithered, merged or invented.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/record/picture_scale.h"

namespace kelpo::record {

// A picture of the screen: a colour number for each pixel, row by row, and
// the colours (0xRRGGBB) the numbers stand for.
struct ScreenPicture {
  std::vector<uint8_t> colour_numbers;
  // 2, 4, 8, 16, 32, 64, 128 or 256 of them, as a GIF colour table holds.
  std::vector<uint32_t> colours;
};

class GifAnimation {
 public:
  explicit GifAnimation(const PictureScale& scale);

  // The screen as it stands at show time at_us; the moments must increase.
  void AddPicture(const ScreenPicture& picture, int64_t at_us);
  // The GIF file, endlessly looping, its last frame lasting until end_us.
  // Each frame lasts from its moment to the next one's, in the hundredths
  // of a second a GIF counts in, the fractions carried on so that the
  // delays add up to the time recorded. Throws std::runtime_error when
  // giflib fails.
  std::vector<uint8_t> Encode(int64_t end_us) const;

  int Frames() const { return static_cast<int>(frames_.size()); }

 private:
  // One frame: the changed rectangle of the screen, in screen pixels, and
  // its colour numbers.
  struct Frame {
    int64_t at_us = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> colour_numbers;
    size_t table = 0;  // into tables_
    // The colour number that leaves the pixel as it was, or none.
    int see_through = kNoneSeeThrough;
  };
  static constexpr int kNoneSeeThrough = -1;

  size_t TableOf(const std::vector<uint32_t>& colours);

  PictureScale scale_;
  std::vector<Frame> frames_;
  std::vector<std::vector<uint32_t>> tables_;
  // What the viewer sees after the last frame, as 0xRRGGBB screen pixels.
  std::vector<uint32_t> seen_;
};

}  // namespace kelpo::record
