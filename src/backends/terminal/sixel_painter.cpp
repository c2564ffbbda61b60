#include "backends/terminal/sixel_painter.h"

#include <sixel.h>

#include <algorithm>
#include <vector>

#include "picture/palette_table.h"

namespace kelpo {

namespace {

// A sixel picture is drawn six pixel rows at a time.
constexpr int kSixelRows = 6;

int Append(char* data, int size, void* bytes) {
  static_cast<std::string*>(bytes)->append(data, static_cast<size_t>(size));
  return 0;
}

}  // namespace

std::string SixelPainter::Paint(const GraphicsScreen& screen, const DirtyTiles& dirty) const {
  const CellRowBand band = ChangedCellRows(dirty, layout_);
  if (band.count == 0) return {};
  const int first_px = band.first * layout_.cell_height_px;
  const int end_px = std::min(layout_.height_px, (band.first + band.count) * layout_.cell_height_px);
  // A terminal may draw the band's last sixel row whole, below the band's
  // last cell: that row carries the picture's own pixels there.
  const int rows_px =
      std::min(layout_.height_px - first_px,
               (end_px - first_px + kSixelRows - 1) / kSixelRows * kSixelRows);
  PaletteBytes palette = BytesOf(screen.Colours());
  std::vector<uint8_t> picture = ScaledAttributes(screen, layout_.scale, first_px, rows_px);
  std::string out = sequences_.MoveTo(layout_.first_row + band.first, layout_.first_column);
  sixel_output_t* output = nullptr;
  sixel_dither_t* dither = nullptr;
  bool written = false;
  if (SIXEL_SUCCEEDED(sixel_output_new(&output, Append, &out, nullptr)) &&
      SIXEL_SUCCEEDED(sixel_dither_new(&dither, 256, nullptr))) {
    // The attributes are the picture's colour registers: nothing is
    // quantised or dithered.
    sixel_dither_set_palette(dither, palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    sixel_output_set_palette_type(output, SIXEL_PALETTETYPE_RGB);
    written = SIXEL_SUCCEEDED(sixel_encode(picture.data(), layout_.width_px, rows_px, 8, dither, output));
  }
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  if (!written) return {};
  return out;
}

}  // namespace kelpo
