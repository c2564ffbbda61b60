/*
 * Narrows a redraw from dirty screen tiles down to the pieces of the picture to send. ChangedCells
 * marks the cells under dirty tiles in a grid, ChangedRects sweeps that grid from top to bottom
 * and gathers the marks into rectangles, and PixelsOf turns one rectangle into pixels. Nothing is
 * kept between calls, so the first and last step need the same layout to agree on positions.
 */
#include "backends/terminal/changed_cells.h"

#include <algorithm>

namespace kelpo {

// Rounds up: a picture 645 pixels wide on cells of 10 takes 65 columns.
int PictureCellColumns(const PixelPictureLayout& layout) {
  return layout.scale > 0 ? (layout.width_px + layout.cell_width_px - 1) / layout.cell_width_px : 0;
}

ChangedCellMap ChangedCells(const DirtyTiles& dirty, const PixelPictureLayout& layout) {
  ChangedCellMap map;
  if (layout.scale <= 0 || dirty.none()) return map;
  map.rows = layout.CellRows();
  map.columns = PictureCellColumns(layout);
  map.changed.assign(static_cast<size_t>(map.rows) * static_cast<size_t>(map.columns), 0);
  const int tile_px = kDirtyTile * layout.scale;
  for (int tile_row = 0; tile_row < kDirtyRows; ++tile_row) {
    // A band is one unbroken run of rows, so asking for one row of tiles at a time keeps distant
    // changes from marking the rows between them.
    DirtyTiles row_tiles;
    for (int tile_column = 0; tile_column < kDirtyColumns; ++tile_column) {
      const size_t tile = static_cast<size_t>(tile_row) * kDirtyColumns + static_cast<size_t>(tile_column);
      if (dirty.test(tile)) row_tiles.set(tile);
    }
    if (row_tiles.none()) continue;
    // The cell rows of this row of tiles, by the picture's row rule.
    const CellRowBand band = ChangedCellRows(row_tiles, layout);
    for (int tile_column = 0; tile_column < kDirtyColumns; ++tile_column) {
      if (!row_tiles.test(static_cast<size_t>(tile_row) * kDirtyColumns + static_cast<size_t>(tile_column)))
        continue;
      // With tiles of 16 pixels and cells of 10, tile column 1 covers pixels 16 to 31, so cells 1
      // to 3.
      const int first_column = tile_column * tile_px / layout.cell_width_px;
      const int last_column = ((tile_column + 1) * tile_px - 1) / layout.cell_width_px;
      for (int row = band.first; row < std::min(map.rows, band.first + band.count); ++row) {
        for (int column = first_column; column <= std::min(last_column, map.columns - 1); ++column) {
          map.changed[static_cast<size_t>(row) * static_cast<size_t>(map.columns) +
                      static_cast<size_t>(column)] = 1;
        }
      }
    }
  }
  return map;
}

std::vector<CellRect> ChangedRects(const ChangedCellMap& map, int join_columns) {
  std::vector<CellRect> rects;
  // The rectangles that reach the row above the one at hand.
  std::vector<size_t> open;
  for (int row = 0; row < map.rows; ++row) {
    std::vector<size_t> still_open;
    int column = 0;
    while (column < map.columns) {
      if (!map.At(row, column)) {
        ++column;
        continue;
      }
      // A run, with the runs that follow it closer than join_columns.
      const int first = column;
      int last = column;
      // With join_columns 3, changes in columns 2 and 5 join, while 2 and 6, with three unchanged
      // cells between them, stay apart.
      for (int next = column + 1; next < map.columns && next - last <= join_columns; ++next) {
        if (map.At(row, next)) last = next;
      }
      column = last + 1;
      const auto above = std::find_if(open.begin(), open.end(), [&](size_t at) {
        const CellRect& rect = rects[at];
        return rect.first_column <= last && first < rect.first_column + rect.columns;
      });
      if (above == open.end()) {
        still_open.push_back(rects.size());
        rects.push_back({row, 1, first, last - first + 1});
        continue;
      }
      CellRect& rect = rects[*above];
      // The right end is worked out before first_column moves: columns 4 to 6 joined with a run
      // from 2 to 5 give end 7, then first column 2 and width 5.
      const int end = std::max(rect.first_column + rect.columns, last + 1);
      rect.first_column = std::min(rect.first_column, first);
      rect.columns = end - rect.first_column;
      rect.rows = row - rect.first_row + 1;
      if (std::find(still_open.begin(), still_open.end(), *above) == still_open.end()) {
        still_open.push_back(*above);
      }
    }
    // A rectangle that took in no run of this row drops out here and never grows again.
    open = std::move(still_open);
  }
  return rects;
}

PixelRect PixelsOf(const CellRect& cells, const PixelPictureLayout& layout) {
  PixelRect pixels;
  pixels.x = cells.first_column * layout.cell_width_px;
  pixels.y = cells.first_row * layout.cell_height_px;
  // A last cell that sticks out is cut: with 645 pixels and cells of 10, column 64 is 5 wide.
  pixels.width =
      std::min(layout.width_px, (cells.first_column + cells.columns) * layout.cell_width_px) - pixels.x;
  pixels.height =
      std::min(layout.height_px, (cells.first_row + cells.rows) * layout.cell_height_px) - pixels.y;
  return pixels;
}

}  // namespace kelpo
