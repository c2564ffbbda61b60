// How a screen's picture is enlarged in the recording: every pixel k times
// across, and down either k times (square pixels, as the screen stores them)
// or so that the picture has the 4:3 shape of a VGA monitor, by the pictures'
// row rule (FourByThreeRowStart), so no two rows are ever blended into a
// colour of their own.
#pragma once

#include <vector>

namespace kelpo::record {

class PictureScale {
 public:
  // A screen of screen_width x screen_height pixels; factor 1 or more.
  PictureScale(int screen_width, int screen_height, int factor, bool square);

  int ScreenWidth() const { return screen_width_; }
  int ScreenHeight() const { return static_cast<int>(row_starts_.size()) - 1; }
  int Factor() const { return factor_; }
  int Width() const { return screen_width_ * factor_; }
  int Height() const { return row_starts_.back(); }
  // The first picture row that shows screen row `row` (0 to ScreenHeight();
  // ScreenHeight() gives Height()): row shows on RowStart(row) up to
  // RowStart(row + 1).
  int RowStart(int row) const { return row_starts_[row]; }

 private:
  int screen_width_;
  int factor_;
  std::vector<int> row_starts_;
};

}  // namespace kelpo::record
