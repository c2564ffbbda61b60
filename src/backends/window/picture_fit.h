// Where the screen's picture lies in the window and how it is scaled there.
//
// The picture keeps the 4:3 shape of a VGA monitor whatever the screen's
// pixel count (320x200 pixels or 720x400 text dots): the largest 4:3
// rectangle that fits, centred, with black bars around it. It is scaled
// sharply: every screen pixel is first repeated a whole number of times,
// then that is scaled linearly to the picture's size, so edges stay crisp
// and only a band of at most one window pixel at each edge is blended.
#pragma once

#include <cstdint>
#include <vector>

namespace kelpo {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The window's size when it opens: 960x720, or the largest 4:3 size that
// fits the usable part of the desktop.
PixelSize StartWindowSize(PixelSize usable);

// The 4:3 picture inside a window of this size.
PixelRect FitPicture(PixelSize window);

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

}  // namespace kelpo
