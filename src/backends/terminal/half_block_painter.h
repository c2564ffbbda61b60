// The 320x200 graphics screen drawn in a terminal: every character cell shows
// two picture pixels, the upper half block in the foreground colour over the
// background colour of the lower pixel, in 24-bit colour or the nearest
// colours the terminal has.
//
// The picture is scaled to the largest 4:3 area that fits the terminal (a
// half block is about as tall as it is wide). Scaling down, each terminal
// pixel takes the brightest screen pixel it covers, so that a line one pixel
// thin on the black background stays visible, which averaging or sampling
// would lose.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backends/terminal/terminal_colours.h"
#include "backends/terminal/terminal_sequences.h"
#include "pc/graphics_screen.h"

namespace kelpo {

// The picture's place on the terminal, in terminal pixels (a cell is one
// pixel wide and two high).
struct HalfBlockLayout {
  int pixel_columns = 0;  // 4:3 with pixel_rows
  int pixel_rows = 0;
  int first_column = 1;  // terminal column of the picture's left edge
  int cell_rows = 0;     // terminal rows the picture takes, from row 1
};

HalfBlockLayout LayoutFor(int terminal_columns, int terminal_rows);

// The colour of terminal pixel (x, y) of a picture pixel_columns x pixel_rows:
// the brightest screen pixel under it, as 0xRRGGBB (8 bits a level).
uint32_t ScaledPixel(const GraphicsScreen& screen, int x, int y, int pixel_columns, int pixel_rows);

class HalfBlockPainter {
 public:
  explicit HalfBlockPainter(const TerminalSequences& sequences = {}) : sequences_(sequences) {}
  // The terminal shows nothing of the picture: the next Paint draws it whole
  // on a terminal of this size, which the caller has cleared.
  void Reset(int terminal_columns, int terminal_rows, ColourDepth depth = ColourDepth::kTrueColour);
  // The bytes for the cells that changed: those under the dirty tiles whose
  // colours differ from what the terminal shows.
  std::string Paint(const GraphicsScreen& screen, const DirtyTiles& dirty);

 private:
  TerminalSequences sequences_;
  ColourDepth depth_ = ColourDepth::kTrueColour;
  HalfBlockLayout layout_;
  // For each picture column, the first and last tile column under it.
  std::vector<std::pair<int, int>> tile_columns_;
  // What each cell shows, upper and lower colour; kUnknown before its first
  // draw.
  static constexpr uint64_t kUnknown = ~uint64_t{0};
  std::vector<uint64_t> shown_;
  // The colours the terminal writes with now; kUnknownColour, which no
  // 0xRRGGBB equals, when the terminal may have any.
  static constexpr uint32_t kUnknownColour = ~uint32_t{0};
  uint32_t current_foreground_ = kUnknownColour;
  uint32_t current_background_ = kUnknownColour;
};

}  // namespace kelpo
