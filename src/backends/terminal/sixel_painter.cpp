#include "backends/terminal/sixel_painter.h"

#include <sixel.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>

#include "backends/terminal/escapes.h"

namespace kelpo {

namespace {

constexpr int kFourByThreeHeight = kScreenHeight * 6 / 5;

int Append(char* data, int size, void* bytes) {
  static_cast<std::string*>(bytes)->append(data, static_cast<size_t>(size));
  return 0;
}

}  // namespace

std::vector<uint8_t> ScaledAttributes(const GraphicsScreen& screen, int scale) {
  const int width = kScreenWidth * scale;
  std::vector<uint8_t> picture(static_cast<size_t>(width) * kFourByThreeHeight * scale);
  for (int row = 0; row < kFourByThreeHeight * scale; ++row) {
    uint8_t* out = picture.data() + static_cast<size_t>(row) * width;
    const int screen_row = ScreenRowFor(row / scale);
    for (int x = 0; x < kScreenWidth; ++x) {
      std::fill_n(out + x * scale, scale, screen.Pixel(x, screen_row));
    }
  }
  return picture;
}

bool OutputStillQueued(int fd) {
  int queued = 0;
  return ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0;
}

std::string SixelPainter::Paint(const GraphicsScreen& screen) const {
  if (layout_.scale <= 0) return {};
  std::array<unsigned char, 3 * 256> palette{};
  for (int attribute = 0; attribute < 256; ++attribute) {
    const uint32_t rgb = PaletteRgb(screen.Colours()[attribute]);
    palette[3 * attribute] = static_cast<unsigned char>(rgb >> 16);
    palette[3 * attribute + 1] = static_cast<unsigned char>(rgb >> 8);
    palette[3 * attribute + 2] = static_cast<unsigned char>(rgb);
  }
  std::vector<uint8_t> picture = ScaledAttributes(screen, layout_.scale);
  std::string out = MoveTo(layout_.first_row, layout_.first_column);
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
    written = SIXEL_SUCCEEDED(sixel_encode(picture.data(), layout_.width_px, layout_.height_px,
                                           8, dither, output));
  }
  if (dither != nullptr) sixel_dither_unref(dither);
  if (output != nullptr) sixel_output_unref(output);
  if (!written) return {};
  return out;
}

}  // namespace kelpo
