#include "backends/window/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace kelpo {

namespace {
constexpr PixelSize kPreferredWindow{960, 720};
}  // namespace

PixelSize StartWindowSize(PixelSize usable) {
  if (usable.width >= kPreferredWindow.width && usable.height >= kPreferredWindow.height) {
    return kPreferredWindow;
  }
  const int units = std::max(1, std::min(usable.width / 4, usable.height / 3));
  return {units * 4, units * 3};
}

PixelRect FitPicture(PixelSize window) {
  // Width 4 for every 3 of height, whichever side is the tighter; a window
  // too small for that still shows the picture in a pixel at least.
  if (window.width <= 0 || window.height <= 0) return {};
  const int height = std::clamp(window.width * 3 / 4, 1, window.height);
  const int width = std::clamp(height * 4 / 3, 1, window.width);
  return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

std::vector<AxisSample> SharpAxis(int screen_length, int picture_length) {
  std::vector<AxisSample> samples(static_cast<size_t>(std::max(picture_length, 0)));
  if (screen_length <= 0 || picture_length <= 0) return samples;
  // The whole-number enlargement that stays within the picture (at least 1:
  // a smaller picture is reached by linear scaling down).
  const int repeat = std::max(1, picture_length / screen_length);
  const int repeated_length = screen_length * repeat;
  const double step = static_cast<double>(repeated_length) / picture_length;
  for (int i = 0; i < picture_length; ++i) {
    // The window pixel's centre in the repeated image, between two of its
    // pixel centres.
    const double at = (i + 0.5) * step - 0.5;
    const int left = std::clamp(static_cast<int>(std::floor(at)), 0, repeated_length - 1);
    const int right = std::min(left + 1, repeated_length - 1);
    const double fraction = std::clamp(at - left, 0.0, 1.0);
    AxisSample& s = samples[static_cast<size_t>(i)];
    s.first = static_cast<uint16_t>(left / repeat);
    s.second = static_cast<uint16_t>(right / repeat);
    s.weight = s.first == s.second
                   ? 0
                   : static_cast<uint16_t>(std::min(255L, std::lround(fraction * 256)));
    if (s.weight == 0) s.second = s.first;
  }
  return samples;
}

}  // namespace kelpo
