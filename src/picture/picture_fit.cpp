#include "picture/picture_fit.h"

#include <algorithm>

namespace kelpo {

namespace {
constexpr PixelSize kPreferredWindow{960, 720};
}  // namespace

PixelSize StartWindowSize(PixelSize usable) {
  if (usable.width >= kPreferredWindow.width && usable.height >= kPreferredWindow.height) {
    return kPreferredWindow;
  }
  const int units = std::max(1, WholeUnitsThatFit(usable, {4, 3}));
  return {units * 4, units * 3};
}

PixelRect FitPicture(PixelSize window) {
  // Width 4 for every 3 of height, whichever side is the tighter; a window
  // too small for that still shows the picture in a pixel at least.
  if (window.width <= 0 || window.height <= 0) return {};
  const int height = std::clamp(FourByThreeHeight(window.width), 1, window.height);
  const int width = std::clamp(height * 4 / 3, 1, window.width);
  return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

}  // namespace kelpo
