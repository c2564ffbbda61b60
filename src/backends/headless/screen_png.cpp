#include "backends/headless/screen_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelpo {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void CannotWrite(const std::string& path) {
  throw std::runtime_error("cannot write the picture " + path);
}

}  // namespace

void WriteScreenPng(const GraphicsScreen& screen, const std::string& path) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3);
  const Palette& palette = screen.Colours();
  for (size_t i = 0; i < screen.Pixels().size(); ++i) {
    const Rgb6& colour = palette[screen.Pixels()[i]];
    rgb[i * 3] = EightBitLevel(colour.red);
    rgb[i * 3 + 1] = EightBitLevel(colour.green);
    rgb[i * 3 + 2] = EightBitLevel(colour.blue);
  }

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) CannotWrite(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    CannotWrite(path);
  }
  // libpng reports a failure by jumping back here; nothing with a destructor
  // is created between this point and the end of the writing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    CannotWrite(path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    png_write_row(png, &rgb[static_cast<size_t>(y) * kScreenWidth * 3]);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) CannotWrite(path);
}

}  // namespace kelpo
