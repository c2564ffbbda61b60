#include "backends/terminal/pixel_picture.h"

#include <sys/ioctl.h>

#include <algorithm>

namespace kelpo {

PixelPictureLayout PixelLayoutFor(int columns, int rows, int cell_width_px, int cell_height_px) {
  PixelPictureLayout layout;
  if (cell_width_px <= 0 || cell_height_px <= 0 || columns <= 0 || rows <= 1) return layout;
  const int width_px = columns * cell_width_px;
  const int height_px = (rows - 1) * cell_height_px;
  layout.scale = WholeUnitsThatFit({width_px, height_px}, kGraphicsAt4x3);
  if (layout.scale == 0) return layout;
  layout.width_px = kGraphicsAt4x3.width * layout.scale;
  layout.height_px = kGraphicsAt4x3.height * layout.scale;
  layout.cell_width_px = cell_width_px;
  layout.cell_height_px = cell_height_px;
  const int picture_columns = (layout.width_px + cell_width_px - 1) / cell_width_px;
  layout.first_column = 1 + std::max(0, (columns - picture_columns) / 2);
  layout.first_row = 1 + std::max(0, (rows - 1 - layout.CellRows()) / 2);
  return layout;
}

CellRowBand ChangedCellRows(const DirtyTiles& dirty, const PixelPictureLayout& layout) {
  if (layout.scale <= 0 || dirty.none()) return {};
  int first_tile_row = kDirtyRows;
  int last_tile_row = -1;
  for (int tile_row = 0; tile_row < kDirtyRows; ++tile_row) {
    for (int tile_column = 0; tile_column < kDirtyColumns; ++tile_column) {
      if (!dirty.test(static_cast<size_t>(tile_row) * kDirtyColumns + static_cast<size_t>(tile_column)))
        continue;
      first_tile_row = std::min(first_tile_row, tile_row);
      last_tile_row = tile_row;
      break;
    }
  }
  const int first_px = FourByThreeRowStart(first_tile_row * kDirtyTile, kGraphicsScreen) * layout.scale;
  const int last_px =
      FourByThreeRowStart((last_tile_row + 1) * kDirtyTile, kGraphicsScreen) * layout.scale - 1;
  const int first_cell = first_px / layout.cell_height_px;
  return {first_cell, last_px / layout.cell_height_px - first_cell + 1};
}

std::vector<uint8_t> ScaledAttributes(const GraphicsScreen& screen, int scale, int first_row_px,
                                      int rows_px) {
  const int width = kScreenWidth * scale;
  std::vector<uint8_t> picture(static_cast<size_t>(width) * rows_px);
  int last_screen_row = -1;
  for (int row = 0; row < rows_px; ++row) {
    uint8_t* out = picture.data() + static_cast<size_t>(row) * width;
    const int screen_row = ScreenRowAt((first_row_px + row) / scale, kGraphicsScreen);
    // The rows that show the same screen row are copies of the first.
    if (screen_row == last_screen_row) {
      std::copy_n(out - width, width, out);
      continue;
    }
    last_screen_row = screen_row;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t attribute = screen.Pixel(x, screen_row);
      for (int copy = 0; copy < scale; ++copy) *out++ = attribute;
    }
  }
  return picture;
}

bool OutputStillQueued(int fd) {
  int queued = 0;
  return ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0;
}

}  // namespace kelpo
