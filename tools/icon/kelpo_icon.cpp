// kelpo-icon: draws KELPO's icon with the show's own big font and palette,
// "KEL" over "PO" in the blues of the version banner and the oranges of the
// maker banner, on the black of the graphics screen. It writes the icon as
// PNG pictures for the desktop's icon theme, each screen pixel repeated a
// whole number of times so the dots stay sharp, and as a C++ source that
// gives the window the same picture.
//
//   kelpo-icon pictures DIR      writes DIR/kelpo-32.png ... DIR/kelpo-256.png
//   kelpo-icon window-source FILE  writes the window's icon as C++ source
//
// It needs the show's own drawing, not only the pictures of the screen: the
// icon is the big font's letters in the show's palette, drawn as the show
// draws them, on a machine of its own (the headless backend's).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "font/big_font.h"
#include "font/big_text.h"
#include "pc/pc.h"
#include "picture/palette_table.h"
#include "picture/screen_png.h"
#include "program/program.h"
#include "show/graphics_show.h"

namespace {

// The window's icon is this many pixels square (kWindowIconPixels in the
// source written for it, which checks the two agree).
constexpr int kIconPixels = 32;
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
  const kelpo::PaletteTable colours = kelpo::TableOf(pc.graphics.Colours());
  std::vector<uint32_t> rgb;
  for (int row = 0; row < kIconPixels; ++row) {
    for (int column = 0; column < kIconPixels; ++column) {
      rgb.push_back(colours[pc.graphics.Pixel(column, row)]);
    }
  }
  return rgb;
}

// The icon with each of its pixels repeated scale times across and down.
std::vector<uint32_t> Enlarged(const std::vector<uint32_t>& rgb, int scale) {
  const int size = kIconPixels * scale;
  std::vector<uint32_t> enlarged;
  enlarged.reserve(static_cast<size_t>(size) * size);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      enlarged.push_back(rgb[(row / scale) * kIconPixels + column / scale]);
    }
  }
  return enlarged;
}

bool WriteWindowIconSource(const std::vector<uint32_t>& rgb, const std::string& path) {
  std::ofstream out(path);
  out << "// Written by kelpo-icon from the show's big font and palette.\n"
         "#include \"backends/window/window_icon.h\"\n\n"
         "namespace kelpo {\n\n"
         "static_assert(kWindowIconPixels == "
      << kIconPixels
      << ");\n\n"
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
    try {
      const int size = kIconPixels * scale;
      kelpo::WriteRgbPng(Enlarged(rgb, scale).data(), {size, size}, path);
    } catch (const std::runtime_error& error) {
      std::cerr << "kelpo-icon: " << error.what() << '\n';
      return 1;
    }
  }
  return 0;
}
