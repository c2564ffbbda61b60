// kelpo-icon: draws KELPO's icon with the show's own big font and palette,
// "KEL" over "PO" in the blues of the version banner and the oranges of the
// maker banner, on the black of the graphics screen. It writes the icon as
// PNG pictures for the desktop's icon theme, each screen pixel repeated a
// whole number of times so the dots stay sharp, and as a C++ source that
// gives the window the same picture.
//
//   kelpo-icon pictures DIR      writes DIR/kelpo-32.png ... DIR/kelpo-256.png
//   kelpo-icon window-source FILE  writes the window's icon as C++ source
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/window/window_icon.h"
#include "font/big_font.h"
#include "font/big_text.h"
#include "pc/pc.h"
#include "program/program.h"
#include "show/graphics_show.h"

namespace {

constexpr int kIconPixels = kelpo::kWindowIconPixels;
constexpr int kScales[] = {1, 2, 4, 8};
// Where the two rows are drawn: each glyph's dots lie in columns x+1 to x+8
// and rows y+1 to y+9 of its cell, so "KEL" covers columns 2-29 and "PO"
// 7-24, over rows 5-13 and 18-26.
constexpr float kTopX = 1, kTopY = 4;
constexpr float kBottomX = 6, kBottomY = 17;
// The banners' colours: glyph row r in attribute colour + r.
constexpr float kVersionBannerColour = 45;
constexpr float kMakerBannerColour = 135;

// The icon as 0xRRGGBB, row by row.
std::vector<uint32_t> DrawIcon() {
  kelpo::HeadlessBackend backend;
  kelpo::Pc pc{backend, kelpo::Clock{}, kelpo::Files{"."}, ""};
  kelpo::Program program{pc};
  kelpo::LoadBigFont(program);
  pc.SetGraphicsMode();
  kelpo::SetUpPalette(program);
  float x = kTopX, y = kTopY;
  kelpo::BigText(program, "KEL", x, y, kVersionBannerColour);
  x = kBottomX, y = kBottomY;
  kelpo::BigText(program, "PO", x, y, kMakerBannerColour);
  std::vector<uint32_t> rgb;
  for (int row = 0; row < kIconPixels; ++row) {
    for (int column = 0; column < kIconPixels; ++column) {
      rgb.push_back(kelpo::PaletteRgb(pc.graphics.Colours()[pc.graphics.Pixel(column, row)]));
    }
  }
  return rgb;
}

bool WritePng(const std::vector<uint32_t>& rgb, int scale, const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  const int size = kIconPixels * scale;
  png_init_io(png, file);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> line(static_cast<size_t>(size) * 3);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      const uint32_t colour = rgb[(row / scale) * kIconPixels + column / scale];
      line[column * 3] = static_cast<png_byte>(colour >> 16);
      line[column * 3 + 1] = static_cast<png_byte>(colour >> 8);
      line[column * 3 + 2] = static_cast<png_byte>(colour);
    }
    png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool WriteWindowIconSource(const std::vector<uint32_t>& rgb, const std::string& path) {
  std::ofstream out(path);
  out << "// Written by kelpo-icon from the show's big font and palette.\n"
         "#include \"backends/window/window_icon.h\"\n\n"
         "namespace kelpo {\n\n"
         "const uint32_t kWindowIconRgb[kWindowIconPixels * kWindowIconPixels] = {\n";
  char value[16];
  for (size_t i = 0; i < rgb.size(); ++i) {
    std::snprintf(value, sizeof value, "0x%06X,", static_cast<unsigned>(rgb[i]));
    out << (i % 8 == 0 ? "    " : " ") << value << (i % 8 == 7 ? "\n" : "");
  }
  out << "};\n\n}  // namespace kelpo\n";
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc == 3 ? argv[1] : "";
  if (what != "pictures" && what != "window-source") {
    std::cerr << "usage: kelpo-icon pictures DIR | kelpo-icon window-source FILE\n";
    return 2;
  }
  const std::string out = argv[2];
  const std::vector<uint32_t> rgb = DrawIcon();
  if (what == "window-source") {
    if (WriteWindowIconSource(rgb, out)) return 0;
    std::cerr << "kelpo-icon: cannot write " << out << '\n';
    return 1;
  }
  for (const int scale : kScales) {
    const std::string path = out + "/kelpo-" + std::to_string(kIconPixels * scale) + ".png";
    if (!WritePng(rgb, scale, path)) {
      std::cerr << "kelpo-icon: cannot write " << path << '\n';
      return 1;
    }
  }
  return 0;
}
