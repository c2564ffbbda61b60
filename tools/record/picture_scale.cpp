#include "tools/record/picture_scale.h"

namespace kelpo::record {

PictureScale::PictureScale(int screen_width, int screen_height, int factor, bool square)
    : screen_width_(screen_width), factor_(factor), row_starts_(screen_height + 1) {
  // 4:3 at factor 1 is screen_width x screen_width * 3 / 4; each screen row
  // starts where its share of that height begins, rounded down, so the rows
  // shown twice fall at the end of each run of the pattern.
  const int tall = square ? screen_height : screen_width * 3 / 4;
  for (int row = 0; row <= screen_height; ++row) row_starts_[row] = row * tall / screen_height * factor;
}

}  // namespace kelpo::record
