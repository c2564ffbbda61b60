// The graphics show drawn in a terminal's own pixels, whichever way the
// terminal takes them (sixel, graphics commands): where the picture goes,
// which of its pixels show which screen pixel, and which part of it a frame
// has to send again.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/graphics_screen.h"
#include "picture/picture_fit.h"

namespace kelpo {

// The graphics screen, and its picture at 4:3 (320x240).
inline constexpr PixelSize kGraphicsScreen{kScreenWidth, kScreenHeight};
inline constexpr PixelSize kGraphicsAt4x3{kScreenWidth, FourByThreeHeight(kScreenWidth)};

// Where the graphics show's picture goes when drawn in pixels: the screen
// at 4:3 (320x240) times a whole number, as large as fits the terminal
// above its last row (a picture that touched the last row would scroll the
// terminal), centred on whole cells.
struct PixelPictureLayout {
  int scale = 0;  // 0: it does not fit, or the terminal's pixels are unknown
  int width_px = 0;
  int height_px = 0;
  int first_row = 1;  // terminal cell of the picture's top left corner
  int first_column = 1;
  int cell_width_px = 0;
  int cell_height_px = 0;
  // The terminal rows the picture covers, the last one perhaps in part.
  int CellRows() const { return scale > 0 ? (height_px + cell_height_px - 1) / cell_height_px : 0; }
};

PixelPictureLayout PixelLayoutFor(int columns, int rows, int cell_width_px, int cell_height_px);

// Rows of the picture's cells, counted from 0 at its top row.
struct CellRowBand {
  int first = 0;
  int count = 0;
};

// The picture's cell rows that show any screen row with a dirty tile: a
// frame sends these again, whole cells, so that no stale pixel stays
// beside what changed. Empty when nothing changed.
CellRowBand ChangedCellRows(const DirtyTiles& dirty, const PixelPictureLayout& layout);

// The screen's attributes at 4:3 times scale, one byte a picture pixel,
// for the picture's pixel rows first_row_px to first_row_px + rows_px - 1.
std::vector<uint8_t> ScaledAttributes(const GraphicsScreen& screen, int scale, int first_row_px, int rows_px);

// Whether bytes written to the terminal on fd still wait to go out (a slow
// serial line); a terminal that cannot say counts as keeping up.
bool OutputStillQueued(int fd);

}  // namespace kelpo
