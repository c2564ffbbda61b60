#include "backends/terminal/terminal_colours.h"

#include <array>
#include <cstdlib>

#include "pc/text_colours.h"

namespace kelpo {

namespace {

// The six levels of each channel in the xterm colour cube (entries 16-231).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Red(uint32_t rgb) { return static_cast<int>(rgb >> 16); }
int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// Squared distance, each channel weighted by how bright the eye finds it,
// so that a dark blue is not matched with black before a dark grey is.
int Distance(uint32_t a, uint32_t b) {
  const int red = Red(a) - Red(b);
  const int green = Green(a) - Green(b);
  const int blue = Blue(a) - Blue(b);
  return 3 * red * red + 4 * green * green + 2 * blue * blue;
}

int NearestCubeLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) best = i;
  }
  return best;
}

// The VGA text colour of each ANSI colour: ANSI counts red as bit 0, the VGA
// counts blue as bit 0.
constexpr std::array<int, 8> kVgaOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

uint32_t Xterm256Rgb(int entry) {
  if (entry >= 232) {
    const auto grey = static_cast<uint32_t>(8 + 10 * (entry - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int cube = entry - 16;
  return static_cast<uint32_t>(kCubeLevels[cube / 36]) << 16 |
         static_cast<uint32_t>(kCubeLevels[cube / 6 % 6]) << 8 | static_cast<uint32_t>(kCubeLevels[cube % 6]);
}

int NearestXterm256(uint32_t rgb) {
  // The nearest cube colour is nearest channel by channel; the grey ramp is
  // looked at whole, since it lies between the cube's greys.
  int best =
      16 + 36 * NearestCubeLevel(Red(rgb)) + 6 * NearestCubeLevel(Green(rgb)) + NearestCubeLevel(Blue(rgb));
  int best_distance = Distance(rgb, Xterm256Rgb(best));
  for (int entry = 232; entry <= 255; ++entry) {
    const int distance = Distance(rgb, Xterm256Rgb(entry));
    if (distance < best_distance) {
      best = entry;
      best_distance = distance;
    }
  }
  return best;
}

uint32_t AnsiRgb(int ansi) { return VgaTextRgb(kVgaOfAnsi[ansi & 7] + (ansi & 8)); }

int NearestAnsi(uint32_t rgb, bool only_dark) {
  int best = 0;
  for (int ansi = 1; ansi < (only_dark ? 8 : 16); ++ansi) {
    if (Distance(rgb, AnsiRgb(ansi)) < Distance(rgb, AnsiRgb(best))) best = ansi;
  }
  return best;
}

uint32_t ShownColour(uint32_t rgb, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kTrueColour: return rgb;
    case ColourDepth::kXterm256: return Xterm256Rgb(NearestXterm256(rgb));
    case ColourDepth::kAnsi16: return AnsiRgb(NearestAnsi(rgb, false));
    case ColourDepth::kAnsi8: return AnsiRgb(NearestAnsi(rgb, true));
    case ColourDepth::kNone: return 0;
  }
  return rgb;
}

std::string ColourParameters(uint32_t rgb, bool background, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kTrueColour:
      return std::string(background ? "48;2;" : "38;2;") + std::to_string(Red(rgb)) + ";" +
             std::to_string(Green(rgb)) + ";" + std::to_string(Blue(rgb));
    case ColourDepth::kXterm256:
      return std::string(background ? "48;5;" : "38;5;") + std::to_string(NearestXterm256(rgb));
    case ColourDepth::kAnsi16:
    case ColourDepth::kAnsi8: {
      const int ansi = NearestAnsi(rgb, depth == ColourDepth::kAnsi8);
      const int base = (ansi >= 8 ? 90 : 30) + (background ? 10 : 0);
      return std::to_string(base + (ansi & 7));
    }
    case ColourDepth::kNone: return "";
  }
  return "";
}

}  // namespace kelpo
