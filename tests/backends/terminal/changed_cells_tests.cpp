// The rectangles a frame's changed cells are sent in, from maps of changed
// (X) and unchanged (.) cells drawn by hand.
#include "backends/terminal/changed_cells.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelpo {
namespace {

ChangedCellMap MapOf(const std::vector<std::string>& rows) {
  ChangedCellMap map;
  map.rows = static_cast<int>(rows.size());
  map.columns = static_cast<int>(rows[0].size());
  for (const std::string& row : rows) {
    for (const char cell : row) map.changed.push_back(cell == 'X');
  }
  return map;
}

struct RectsCase {
  const char* name;
  std::vector<std::string> map;
  int join_columns;
  std::vector<CellRect> rects;  // first row, rows, first column, columns
};

class ChangedRectsCases : public ::testing::TestWithParam<RectsCase> {};

TEST_P(ChangedRectsCases, CoverTheChangedCellsInAsFewPiecesAsPay) {
  EXPECT_EQ(ChangedRects(MapOf(GetParam().map), GetParam().join_columns), GetParam().rects);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ChangedRectsCases,
    ::testing::Values(
        RectsCase{"NothingChanged", {"......", "......"}, 3, {}},
        RectsCase{"AGapNarrowerThanTheJoinIsTakenIn", {"XX..XX"}, 3, {{0, 1, 0, 6}}},
        RectsCase{"AGapAsWideAsTheJoinParts", {"XX..XX"}, 2, {{0, 1, 0, 2}, {0, 1, 4, 2}}},
        RectsCase{"RowsThatOverlapGoTogether", {"XX....", ".XX...", "..X..."}, 1, {{0, 3, 0, 3}}},
        RectsCase{"RowsSideBySideDoNot", {"XX....", "..XX.."}, 1, {{0, 1, 0, 2}, {1, 1, 2, 2}}},
        RectsCase{"AnUnchangedRowParts", {"XX", "..", "XX"}, 1, {{0, 1, 0, 2}, {2, 1, 0, 2}}},
        RectsCase{"TwoColumnsApartStayApart", {"X....X", "X....X"}, 2, {{0, 2, 0, 1}, {0, 2, 5, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangedCells, AreTheCellsThatShowADirtyTile) {
  // 80x25 cells of 10x20: twice 320x240. The tile of screen columns 40-47
  // and rows 0-7 is picture columns 80-95, rows 0-18: cells 8 and 9 of the
  // first row.
  DirtyTiles dirty;
  dirty.set(5);
  const ChangedCellMap map = ChangedCells(dirty, PixelLayoutFor(80, 25, 10, 20));
  ASSERT_EQ(map.rows, 24);
  ASSERT_EQ(map.columns, 64);
  std::vector<int> changed;
  for (int row = 0; row < map.rows; ++row) {
    for (int column = 0; column < map.columns; ++column) {
      if (map.At(row, column)) changed.push_back(row * 100 + column);
    }
  }
  EXPECT_EQ(changed, (std::vector<int>{8, 9}));
}

TEST(PixelsOf, AreTheCellsPixelsClippedToThePicture) {
  // Cells of 9x19 at 80x25: 320x240 once; the picture's 36th cell column
  // and 13th row are cut off at its edge.
  const PixelPictureLayout layout = PixelLayoutFor(80, 25, 9, 19);
  const PixelRect pixels = PixelsOf({12, 1, 35, 1}, layout);
  EXPECT_EQ(pixels.x, 315);
  EXPECT_EQ(pixels.y, 228);
  EXPECT_EQ(pixels.width, 5);
  EXPECT_EQ(pixels.height, 12);
}

}  // namespace
}  // namespace kelpo
