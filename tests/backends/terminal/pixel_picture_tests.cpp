#include "backends/terminal/pixel_picture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelpo {
namespace {

TEST(PixelPictureLayout, TakesTheLargestWholeScaleAboveTheLastRowCentredOnCells) {
  struct Case {
    int columns, rows, cell_width_px, cell_height_px;
    int scale, first_row, first_column;
  };
  for (const Case c :
       {Case{80, 25, 10, 20, 2, 1, 9},                                 // 800x480 above the last row
        Case{80, 24, 10, 20, 1, 6, 25},                                // 460 rows left: 320x240
        Case{100, 40, 6, 13, 1, 11, 24},                               // 600x507: 640 is too wide
        Case{200, 60, 10, 20, 4, 6, 37}, Case{80, 25, 0, 0, 0, 1, 1},  // the terminal did not say
        Case{30, 25, 10, 20, 0, 1, 1}}) {                              // 300 pixels wide
    const PixelPictureLayout layout = PixelLayoutFor(c.columns, c.rows, c.cell_width_px, c.cell_height_px);
    const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_EQ(layout.scale, c.scale) << name;
    EXPECT_EQ(layout.first_row, c.first_row) << name;
    EXPECT_EQ(layout.first_column, c.first_column) << name;
    if (c.scale > 0) {
      EXPECT_EQ(layout.width_px, 320 * c.scale) << name;
      EXPECT_EQ(layout.height_px, 240 * c.scale) << name;
    }
  }
}

TEST(ChangedCellRows, AreTheWholeCellRowsThatShowTheDirtyScreenRows) {
  // Twice 320x240 in cells 20 pixels high: 24 cell rows, screen row y on
  // picture rows 2 * (y / 5 * 6 + y % 5) on, twice as many for y % 5 == 4.
  const PixelPictureLayout layout = PixelLayoutFor(80, 25, 10, 20);
  struct Case {
    const char* name;
    std::vector<int> tile_rows;
    int first, count;
  };
  const Case cases[] = {
      {"nothing", {}, 0, 0},
      {"the top tiles: picture rows 0-17", {0}, 0, 1},
      {"screen rows 8-15: picture rows 18-37", {1}, 0, 2},
      {"the bottom tiles: picture rows 460-479", {24}, 23, 1},
      {"from the first dirty row to the last", {3, 10}, 2, 9},
      {"everything", {0, 12, 24}, 0, 24},
  };
  for (const Case& c : cases) {
    DirtyTiles dirty;
    for (const int tile_row : c.tile_rows) dirty.set(static_cast<size_t>(tile_row) * kDirtyColumns + 17);
    const CellRowBand band = ChangedCellRows(dirty, layout);
    EXPECT_EQ(band.first, c.first) << c.name;
    EXPECT_EQ(band.count, c.count) << c.name;
  }
  EXPECT_EQ(ChangedCellRows(DirtyTiles().set(), PixelLayoutFor(80, 25, 0, 0)).count, 0);
}

}  // namespace
}  // namespace kelpo
