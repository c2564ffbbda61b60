// The colours the adapter shows in its 256-colour mode before the program
// programs any entry.
#include <array>

#include "pc/graphics_screen.h"

namespace kelpo {
namespace {

// 0-15: the sixteen colours of the text screen, at 6-bit levels.
constexpr std::array<Rgb6, 16> kEgaColours{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},  // black blue green cyan
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},  // red magenta brown grey
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},  // the same, bright
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// 16-31: sixteen greys from black to white.
constexpr std::array<uint8_t, 16> kGreyLevels{0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// 32-247: nine hue wheels of 24 colours each: bright, medium and dark, each
// strongly, half and weakly saturated. A wheel is made of one ramp of five
// levels from its lowest (the washed-out part of every colour) to its highest.
constexpr int kHuesPerWheel = 24;
constexpr std::array<std::array<uint8_t, 5>, 9> kWheelRamps{{
    {0, 16, 31, 47, 63},  // bright
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  // medium
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},  // dark
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

// One channel around the wheel, at step 0-23: rising over steps 0-4, at the
// top for 4-12, falling over 12-16, at the bottom for 16-24. Red follows it
// from blue (step 0) through magenta, red, yellow and green; green runs 8
// steps behind and blue 8 steps ahead.
uint8_t WheelLevel(const std::array<uint8_t, 5>& ramp, int step) {
  step = (step + kHuesPerWheel) % kHuesPerWheel;
  if (step < 4) return ramp[step];
  if (step < 12) return ramp[4];
  if (step < 16) return ramp[16 - step];
  return ramp[0];
}

Palette MakeStartupPalette() {
  Palette palette{};  // 248-255 stay black
  int attribute = 0;
  for (const Rgb6& colour : kEgaColours) palette[attribute++] = colour;
  for (const uint8_t level : kGreyLevels) palette[attribute++] = {level, level, level};
  for (const auto& ramp : kWheelRamps) {
    for (int hue = 0; hue < kHuesPerWheel; ++hue) {
      palette[attribute++] = {WheelLevel(ramp, hue), WheelLevel(ramp, hue - 8), WheelLevel(ramp, hue + 8)};
    }
  }
  return palette;
}

}  // namespace

const Palette& StartupPalette() {
  static const Palette palette = MakeStartupPalette();
  return palette;
}

}  // namespace kelpo
