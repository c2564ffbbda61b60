/*
 * Works out once where each screen row starts in the enlarged picture, with one entry more than
 * there are rows, which holds the full height.
 */
#include "tools/record/picture_scale.h"

#include "picture/picture_fit.h"

namespace kelpo::record {

PictureScale::PictureScale(int screen_width, int screen_height, int factor, bool square)
    : screen_width_(screen_width), factor_(factor), row_starts_(screen_height + 1) {
  const PixelSize screen{screen_width, screen_height};
  for (int row = 0; row <= screen_height; ++row) {
    row_starts_[row] = (square ? row : FourByThreeRowStart(row, screen)) * factor;
  }
}

}  // namespace kelpo::record
