// The 320x200 screen with 256 colour attributes and its programmable palette.
//
// Each pixel holds an attribute 0-255; the palette maps an attribute to red,
// green and blue levels of 6 bits (0-63), as the VGA's colour table holds them.
// Changing an entry recolours at once everything drawn in that attribute.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace kelpo {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;

// One palette entry: red, green and blue levels 0-63.
struct Rgb6 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

// A 6-bit level as the 8-bit one a picture shows: 0 stays 0, 63 becomes 255,
// the rest to the nearest.
constexpr uint8_t EightBitLevel(uint8_t level6) { return static_cast<uint8_t>((level6 * 255 + 31) / 63); }

// A palette entry as 0xRRGGBB, each level widened by EightBitLevel: the
// colour the half blocks in the terminal and the window show it in.
constexpr uint32_t PaletteRgb(const Rgb6& levels) {
  return uint32_t{EightBitLevel(levels.red)} << 16 | uint32_t{EightBitLevel(levels.green)} << 8 |
         EightBitLevel(levels.blue);
}

using Palette = std::array<Rgb6, 256>;

// The 256-colour mode's start-up palette: 16 EGA colours, 16 greys, the
// 216-entry hue wheel and 248-255 black.
const Palette& StartupPalette();

// Which parts of the screen changed since a backend last took them. The
// screen is cut into 8x8-pixel tiles; a palette change marks everything.
inline constexpr int kDirtyTile = 8;
inline constexpr int kDirtyColumns = kScreenWidth / kDirtyTile;  // 40
inline constexpr int kDirtyRows = kScreenHeight / kDirtyTile;    // 25
using DirtyTiles = std::bitset<kDirtyColumns * kDirtyRows>;

class GraphicsScreen {
 public:
  // All pixels 0, start-up palette, current colour 15.
  GraphicsScreen();

  // What SetGraphicsMode does to this screen: pixels 0, start-up palette,
  // current colour 15.
  void Reset();
  // All pixels attribute 0.
  void ClearScreen();
  // Programs one attribute. Attribute above 255 or a level above 63 (or below
  // 0) throws RunTimeError 5.
  void SetPaletteEntry(double attribute, double red, double green, double blue);

  // Drawing. Coordinates and colours are rounded half to even; the colour is
  // taken modulo 256; for lines and boxes -1 is the current colour. Whatever
  // falls off the screen is clipped silently. End points are included and
  // corners may come in any order.
  void PlotPixel(double x, double y, double colour);
  void DrawLine(double x1, double y1, double x2, double y2, double colour);
  void DrawBox(double x1, double y1, double x2, double y2, double colour);
  void FillBox(double x1, double y1, double x2, double y2, double colour);

  uint8_t Pixel(int x, int y) const { return pixels_[y * kScreenWidth + x]; }
  const std::array<uint8_t, kScreenWidth * kScreenHeight>& Pixels() const { return pixels_; }
  const Palette& Colours() const { return palette_; }
  int CurrentColour() const { return current_colour_; }

  // For backends: the tiles changed since the last call, and whether the
  // palette changed (then every tile is marked too). Both are cleared.
  DirtyTiles TakeDirtyTiles();
  bool TakePaletteChanged();

 private:
  // The one clipping path every drawing goes through: the rectangle from
  // left,top to right,bottom (left <= right, top <= bottom), cut to the
  // screen, filled row by row, its tiles marked.
  void FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, uint8_t attribute);
  // -1 means the current colour; otherwise the low 8 bits.
  uint8_t LineColour(double colour) const;

  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  Palette palette_{};
  int current_colour_ = 15;
  DirtyTiles dirty_;
  bool palette_changed_ = true;
};

}  // namespace kelpo
