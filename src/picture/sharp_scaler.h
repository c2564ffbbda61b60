// Paints the sharp picture of a screen (pixels as 0xRRGGBB) into a window
// surface of 32-bit pixels, one changed area at a time, so that a frame costs
// what changed and not the whole window. The picture is scaled sharply:
// every screen pixel is first repeated a whole number of times, then that is
// scaled linearly to the picture's size, so edges stay crisp and only a band
// of at most one window pixel at each edge is blended.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture_fit.h"

namespace kelpo {

// Where red, green and blue sit in a 32-bit window pixel.
struct ChannelShifts {
  int red = 16;
  int green = 8;
  int blue = 0;
};

// Window pixels to paint into: the one at window (x, y) is
// pixels[(y - origin_y) * pitch + (x - origin_x)]. A whole window's canvas
// has its origin at (0, 0); a rectangle's own pixels, at its corner.
struct WindowPixels {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  int origin_x = 0;
  int origin_y = 0;
};

// How one window pixel along an axis samples the screen: a blend of two
// neighbouring screen pixels, weight/256 of the second.
struct AxisSample {
  uint16_t first = 0;
  uint16_t second = 0;
  uint16_t weight = 0;  // 0-255; 0 when first and second are the same pixel
};

// The samples of each of picture_length window pixels along an axis that
// shows screen_length screen pixels.
std::vector<AxisSample> SharpAxis(int screen_length, int picture_length);

class SharpScaler {
 public:
  // The screen has screen.width x screen.height pixels; its picture lies at
  // picture in the window.
  void Layout(PixelSize screen, PixelRect picture);
  const PixelRect& Picture() const { return picture_; }
  const PixelSize& Screen() const { return screen_; }

  // The window rectangle whose pixels show some of the screen pixels in
  // area (clipped to the screen); empty when none.
  PixelRect WindowArea(PixelRect area) const;
  // Paints that rectangle from screen_rgb into target and gives it back.
  PixelRect Paint(const uint32_t* screen_rgb, PixelRect area, WindowPixels target, ChannelShifts shifts);

 private:
  PixelSize screen_;
  PixelRect picture_;
  std::vector<AxisSample> columns_;
  std::vector<AxisSample> rows_;
  // For each screen column (row): the first window column (row) of the
  // picture that samples it and the one past the last.
  std::vector<int> column_from_, column_to_, row_from_, row_to_;
  // The columns of the area being painted, a run of one sample each (a
  // blended column is a run of one).
  struct Span {
    uint16_t first = 0;
    uint16_t second = 0;
    uint16_t weight = 0;
    uint16_t count = 0;
  };
  std::vector<Span> spans_;
  // Screen rows scaled across, kept between the window rows that use them.
  std::vector<uint32_t> upper_line_, lower_line_;
};

}  // namespace kelpo
