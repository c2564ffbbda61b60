#include "backends/terminal/sixel_painter.h"

#include <sixel.h>

#include <algorithm>
#include <vector>

#include "picture/palette_table.h"

namespace kelpo {

namespace {

// A sixel picture is drawn six pixel rows at a time.
constexpr int kSixelRows = 6;
// Changes in a cell row this many cells apart or more go as pieces of
// their own: the cells between would cost more than a piece's header.
constexpr int kJoinColumns = 4;

int Append(char* data, int size, void* bytes) {
  static_cast<std::string*>(bytes)->append(data, static_cast<size_t>(size));
  return 0;
}

}  // namespace

std::string SixelPainter::Paint(const GraphicsScreen& screen, const DirtyTiles& dirty) const {
  const std::vector<CellRect> rects = ChangedRects(ChangedCells(dirty, layout_), kJoinColumns);
  if (rects.empty()) return {};
  const PaletteBytes palette = BytesOf(screen.Colours());
  std::string out;
  for (const CellRect& rect : rects) {
    if (!PaintRect(screen, palette.data(), rect, out)) return {};
  }
  return out;
}

bool SixelPainter::PaintRect(const GraphicsScreen& screen, const unsigned char* palette, const CellRect& rect,
                             std::string& out) const {
  const PixelRect pixels = PixelsOf(rect, layout_);
  // A terminal may draw a picture's last sixel row whole, below its last
  // cell: that row carries the picture's own pixels there.
  const int rows_px =
      std::min(layout_.height_px - pixels.y, (pixels.height + kSixelRows - 1) / kSixelRows * kSixelRows);
  const std::vector<uint8_t> attributes = ScaledAttributes(screen, layout_.scale, pixels.y, rows_px);
  // The piece's pixels as registers of the colours it uses, so that only
  // those are defined and the encoder passes over no colour it lacks.
  std::array<int, 256> registers;
  registers.fill(-1);
  std::vector<unsigned char> used_palette;
  std::vector<uint8_t> picture(static_cast<size_t>(pixels.width) * rows_px);
  for (int row = 0; row < rows_px; ++row) {
    const uint8_t* from = attributes.data() + static_cast<size_t>(row) * layout_.width_px + pixels.x;
    uint8_t* to = picture.data() + static_cast<size_t>(row) * pixels.width;
    for (int x = 0; x < pixels.width; ++x) {
      int& index = registers[from[x]];
      if (index < 0) {
        index = static_cast<int>(used_palette.size() / 3);
        used_palette.insert(used_palette.end(), palette + 3 * from[x], palette + 3 * from[x] + 3);
      }
      to[x] = static_cast<uint8_t>(index);
    }
  }
  const int colours = static_cast<int>(used_palette.size() / 3);
  out += sequences_.MoveTo(layout_.first_row + rect.first_row, layout_.first_column + rect.first_column);
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  bool written = false;
  if (SIXEL_SUCCEEDED(sixel_output_new(&output, Append, &out, nullptr)) &&
      SIXEL_SUCCEEDED(sixel_dither_new(&dither, colours, nullptr))) {
    // The registers are the picture's colours: nothing is quantised or
    // dithered.
    sixel_dither_set_palette(dither, used_palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    sixel_output_set_palette_type(output, SIXEL_PALETTETYPE_RGB);
    written = SIXEL_SUCCEEDED(sixel_encode(picture.data(), pixels.width, rows_px, 8, dither, output));
  }
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  return written;
}

}  // namespace kelpo
