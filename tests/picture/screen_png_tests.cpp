/*
 * Saves a GraphicsScreen as a PNG, reads the file back through libpng and compares single pixels,
 * so palette lookup, level widening and file writing are checked together. A path that can't be
 * opened must give a std::runtime_error.
 */
#include "picture/screen_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelpo {
namespace {

struct Picture {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> At(int x, int y) const {
    // Pixels count from 0, in rows of three bytes each without padding.
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

Picture ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error(image.message);
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    throw std::runtime_error(image.message);
  }
  return picture;
}

TEST(ScreenPngTest, WritesTheScreenThroughThePaletteAtEightBitLevels) {
  GraphicsScreen screen;
  screen.PlotPixel(0, 0, 1);       // start-up blue 0,0,42
  screen.PlotPixel(319, 199, 15);  // white
  screen.FillBox(10, 20, 12, 22, 100);
  // Changed after the box is drawn, so the file must use the palette as it stands when saving.
  // Level 21 widens to (21 * 255 + 31) / 63 = 85, 1 to 4 and 62 to 251.
  screen.SetPaletteEntry(100, 21, 1, 62);
  const std::string path = ::testing::TempDir() + "kelpo_screen_png_test.png";

  WriteScreenPng(screen, path);
  const Picture picture = ReadPng(path);
  // Removed before the checks, so a failed comparison leaves no file behind.
  std::remove(path.c_str());

  EXPECT_EQ(picture.width, 320u);
  EXPECT_EQ(picture.height, 200u);
  EXPECT_EQ(picture.At(0, 0), (std::vector<uint8_t>{0, 0, 170}));
  EXPECT_EQ(picture.At(319, 199), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(picture.At(11, 21), (std::vector<uint8_t>{85, 4, 251}));
  EXPECT_EQ(picture.At(1, 0), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(ScreenPngTest, AnUnwritablePathThrows) {
  GraphicsScreen screen;
  EXPECT_THROW(WriteScreenPng(screen, ::testing::TempDir() + "no-such-folder/screen.png"),
               std::runtime_error);
}

}  // namespace
}  // namespace kelpo
