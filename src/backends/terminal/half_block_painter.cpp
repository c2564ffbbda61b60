#include "backends/terminal/half_block_painter.h"

#include <algorithm>

#include "picture/picture_fit.h"

namespace kelpo {

namespace {

int Brightness(const Rgb6& level) { return 299 * level.red + 587 * level.green + 114 * level.blue; }

// The screen pixels [first, last) under terminal pixel i of count.
void SourceRange(int i, int count, int screen_size, int& first, int& last) {
  first = i * screen_size / count;
  last = std::max(first + 1, (i + 1) * screen_size / count);
}

}  // namespace

HalfBlockLayout LayoutFor(int terminal_columns, int terminal_rows) {
  // Centred across, from the top row down.
  const PixelRect picture = FitPicture({std::max(terminal_columns, 1), 2 * std::max(terminal_rows, 1)});
  HalfBlockLayout layout;
  layout.pixel_columns = picture.width;
  layout.pixel_rows = picture.height;
  layout.first_column = 1 + picture.x;
  layout.cell_rows = (layout.pixel_rows + 1) / 2;
  return layout;
}

uint32_t ScaledPixel(const GraphicsScreen& screen, int x, int y, int pixel_columns, int pixel_rows) {
  int x_first, x_last, y_first, y_last;
  SourceRange(x, pixel_columns, kScreenWidth, x_first, x_last);
  SourceRange(y, pixel_rows, kScreenHeight, y_first, y_last);
  const Palette& palette = screen.Colours();
  const Rgb6* brightest = &palette[screen.Pixel(x_first, y_first)];
  int brightest_level = Brightness(*brightest);
  for (int sy = y_first; sy < y_last; ++sy) {
    for (int sx = x_first; sx < x_last; ++sx) {
      const Rgb6& colour = palette[screen.Pixel(sx, sy)];
      const int level = Brightness(colour);
      if (level > brightest_level) {
        brightest = &colour;
        brightest_level = level;
      }
    }
  }
  return PaletteRgb(*brightest);
}

void HalfBlockPainter::Reset(int terminal_columns, int terminal_rows, ColourDepth depth) {
  depth_ = depth;
  layout_ = LayoutFor(terminal_columns, terminal_rows);
  tile_columns_.resize(static_cast<size_t>(layout_.pixel_columns));
  for (int x = 0; x < layout_.pixel_columns; ++x) {
    int first, last;
    SourceRange(x, layout_.pixel_columns, kScreenWidth, first, last);
    tile_columns_[x] = {first / kDirtyTile, (last - 1) / kDirtyTile};
  }
  shown_.assign(static_cast<size_t>(layout_.pixel_columns) * layout_.cell_rows, kUnknown);
  current_foreground_ = current_background_ = kUnknownColour;
}

std::string HalfBlockPainter::Paint(const GraphicsScreen& screen, const DirtyTiles& dirty) {
  std::string out;
  if (dirty.none()) return out;
  const int columns = layout_.pixel_columns;
  for (int cell_row = 0; cell_row < layout_.cell_rows; ++cell_row) {
    const int upper = 2 * cell_row;
    const int lower = upper + 1;
    int y_first, y_last, unused;
    SourceRange(upper, layout_.pixel_rows, kScreenHeight, y_first, unused);
    SourceRange(std::min(lower, layout_.pixel_rows - 1), layout_.pixel_rows, kScreenHeight, unused, y_last);
    const int tile_row_first = y_first / kDirtyTile;
    const int tile_row_last = (y_last - 1) / kDirtyTile;
    int next_column = -1;  // the picture column the terminal cursor is at
    for (int x = 0; x < columns; ++x) {
      bool touched = false;
      for (int ty = tile_row_first; ty <= tile_row_last && !touched; ++ty) {
        for (int tx = tile_columns_[x].first; tx <= tile_columns_[x].second; ++tx) {
          if (dirty[ty * kDirtyColumns + tx]) {
            touched = true;
            break;
          }
        }
      }
      uint64_t& shown = shown_[static_cast<size_t>(cell_row) * columns + x];
      if (!touched && shown != kUnknown) continue;
      // Each colour as the terminal will show it, so that a change it
      // cannot show costs nothing.
      const uint32_t top = ShownColour(ScaledPixel(screen, x, upper, columns, layout_.pixel_rows), depth_);
      // An odd number of picture rows leaves the last lower half black.
      const uint32_t bottom =
          lower < layout_.pixel_rows
              ? ShownColour(ScaledPixel(screen, x, lower, columns, layout_.pixel_rows), depth_)
              : 0;
      const uint64_t cell = uint64_t{top} << 32 | bottom;
      if (cell == shown) continue;
      shown = cell;
      if (next_column != x) {
        out += sequences_.MoveTo(cell_row + 1, layout_.first_column + x);
      }
      if (top == bottom) {
        // A blank in the background colour shows the same and leaves the
        // foreground as it is.
        if (current_background_ != bottom) out += sequences_.Colour(bottom, true, depth_);
        current_background_ = bottom;
        out += ' ';
      } else {
        const bool foreground_differs = current_foreground_ != top;
        const bool background_differs = current_background_ != bottom;
        if (foreground_differs || background_differs) {
          std::string colours = foreground_differs ? sequences_.Colour(top, false, depth_) : "";
          if (background_differs) AppendJoined(colours, sequences_.Colour(bottom, true, depth_));
          out += colours;
        }
        current_foreground_ = top;
        current_background_ = bottom;
        out += "\u2580";
      }
      next_column = x + 1;
    }
  }
  return out;
}

}  // namespace kelpo
