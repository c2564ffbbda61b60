/*
 * Writes pixels held in memory as 8-bit RGB PNG files through libpng. The screen writer looks each
 * pixel up in the palette's table and passes the resulting 0xRRGGBB buffer to the general writer,
 * which does the file and libpng work. Failing to open the file, set up libpng, write or flush
 * ends in one exception that names the path.
 */
#include "picture/screen_png.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "picture/palette_table.h"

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
  const PaletteTable colours = TableOf(screen.Colours());
  std::vector<uint32_t> rgb(screen.Pixels().size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = colours[screen.Pixels()[i]];
  WriteRgbPng(rgb.data(), {kScreenWidth, kScreenHeight}, path);
}

void WriteRgbPng(const uint32_t* rgb, PixelSize size, const std::string& path) {
  // One row buffer serves the whole picture. It is made before the setjmp below because a longjmp
  // past a live destructor is undefined.
  std::vector<png_byte> line(static_cast<size_t>(size.width) * 3);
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
  png_set_IHDR(png, info, static_cast<png_uint_32>(size.width), static_cast<png_uint_32>(size.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size.height; ++y) {
    const uint32_t* row = rgb + static_cast<size_t>(y) * size.width;
    for (int x = 0; x < size.width; ++x) {
      // PNG wants the bytes in the order red, green, blue: 0x123456 becomes 0x12, 0x34, 0x56, each
      // cast keeping the low eight bits.
      line[3 * x] = static_cast<png_byte>(row[x] >> 16);
      line[3 * x + 1] = static_cast<png_byte>(row[x] >> 8);
      line[3 * x + 2] = static_cast<png_byte>(row[x]);
    }
    png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only here, and FileCloser drops the result of fclose, so a
  // full disk has to be noticed now.
  if (std::fflush(file.get()) != 0) CannotWrite(path);
}

}  // namespace kelpo
