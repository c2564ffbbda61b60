// The 4:3 shape of a VGA monitor, which every screen keeps whatever its
// pixel count (320x200 pixels or 720x400 text dots): where the picture lies
// in a window or a terminal, and which of its rows shows which screen row.
#pragma once

#include <algorithm>

namespace kelpo {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The window's size when it opens: 960x720, or the largest 4:3 size that
// fits the usable part of the desktop.
PixelSize StartWindowSize(PixelSize usable);

// The largest 4:3 picture that fits an area of this size (a window's
// pixels, a terminal's half blocks), centred, with bars around it.
PixelRect FitPicture(PixelSize window);

// How many whole units of a 4:3 picture fit in area, each unit one
// unit.width x unit.height (itself 4:3): 0 when not one does.
constexpr int WholeUnitsThatFit(PixelSize area, PixelSize unit) {
  return std::max(0, std::min(area.width / unit.width, area.height / unit.height));
}

// The height of the 4:3 picture of a screen this many pixels wide.
constexpr int FourByThreeHeight(int screen_width) { return screen_width * 3 / 4; }

// The row rule: the picture at 4:3 shows each screen row a whole number of
// times, never blending two rows into a colour of their own; screen row row
// starts where its share of the 4:3 height begins, rounded down, so the rows
// shown twice fall at the end of each run of the pattern (320x200: rows
// shown 1, 1, 1, 1, 2 times, over and over, make 240). Row screen.height
// gives the picture's height.
constexpr int FourByThreeRowStart(int row, PixelSize screen) {
  return row * FourByThreeHeight(screen.width) / screen.height;
}

// The screen row that row row_4x3 of the 4:3 picture shows: the last one
// that starts at or above it.
constexpr int ScreenRowAt(int row_4x3, PixelSize screen) {
  return ((row_4x3 + 1) * screen.height - 1) / FourByThreeHeight(screen.width);
}

}  // namespace kelpo
