// Which of the pixel picture's terminal cells a frame has to draw again:
// those that show a dirty tile of the screen, whole cells, so that no stale
// pixel stays beside what changed. A frame that sends only these, in a few
// pieces where the changes lie apart, sends a fraction of the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/terminal/pixel_picture.h"
#include "pc/graphics_screen.h"
#include "picture/picture_fit.h"

namespace kelpo {

// The terminal columns the picture covers, the last one perhaps in part.
int PictureCellColumns(const PixelPictureLayout& layout);

// The picture's cells, counted from 0 at its top left, that show a dirty
// tile.
struct ChangedCellMap {
  int rows = 0;
  int columns = 0;
  std::vector<uint8_t> changed;  // rows * columns, row by row
  bool At(int row, int column) const {
    return changed[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] !=
           0;
  }
};

ChangedCellMap ChangedCells(const DirtyTiles& dirty, const PixelPictureLayout& layout);

// A rectangle of the picture's cells, counted from 0 at its top left.
struct CellRect {
  int first_row = 0;
  int rows = 0;
  int first_column = 0;
  int columns = 0;
  bool operator==(const CellRect&) const = default;
};

// The changed cells covered by rectangles, each to be sent as one piece:
// the changes of a cell row joined where fewer than join_columns unchanged
// cells lie between them (a piece costs more than that many cells), and
// the runs of the rows below joined to those above that they overlap. A
// rectangle may take in unchanged cells; every changed cell is in one.
std::vector<CellRect> ChangedRects(const ChangedCellMap& map, int join_columns);

// The picture's pixels a rectangle of its cells covers, clipped to the
// picture.
PixelRect PixelsOf(const CellRect& cells, const PixelPictureLayout& layout);

}  // namespace kelpo
