#include "pc/graphics_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "pc/errors.h"
#include "pc/rounding.h"

namespace kelpo {
namespace {

// The top-left corner of the screen as rows of '#' (attribute 9) and '.'
// (attribute 0); any other attribute shows as '?'.
std::vector<std::string> Corner(const GraphicsScreen& screen, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const uint8_t a = screen.Pixel(x, y);
      row += a == 9 ? '#' : a == 0 ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

int CountNonZero(const GraphicsScreen& screen) {
  int count = 0;
  for (const uint8_t a : screen.Pixels()) count += a != 0;
  return count;
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value, rounded;
  } cases[] = {{2.5, 2},  {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},
               {-0.5, 0}, {2.4, 2}, {2.6, 3},   {-2.6, -3}, {1e15 + 0.5, 1e15}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(StartupPaletteTest, HoldsTheKnownStartUpColours) {
  const struct {
    int attribute;
    Rgb6 colour;
  } cases[] = {
      {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},    {7, {42, 42, 42}},  {8, {21, 21, 21}},
      {14, {63, 63, 21}},  {15, {63, 63, 63}},  {16, {0, 0, 0}},     {23, {24, 24, 24}}, {31, {63, 63, 63}},
      {32, {0, 0, 63}},    {36, {63, 0, 63}},   {40, {63, 0, 0}},    {44, {63, 63, 0}},  {48, {0, 63, 0}},
      {52, {0, 63, 63}},   {55, {0, 16, 63}},   {56, {31, 31, 63}},  {80, {45, 45, 63}}, {104, {0, 0, 28}},
      {113, {28, 7, 0}},   {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},  {200, {8, 8, 16}},
      {224, {11, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},    {255, {0, 0, 0}},
  };
  const Palette& palette = StartupPalette();
  for (const auto& c : cases) EXPECT_EQ(palette[c.attribute], c.colour) << c.attribute;
}

TEST(PaletteRgbTest, SixBitLevelsBecomeEightBitOnes) {
  struct Case {
    uint8_t level;
    uint32_t level8;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{31, 125}, Case{32, 130}, Case{62, 251}, Case{63, 255}}) {
    EXPECT_EQ(PaletteRgb({c.level, 0, 0}), c.level8 << 16) << int(c.level);
    EXPECT_EQ(PaletteRgb({0, c.level, 0}), c.level8 << 8) << int(c.level);
    EXPECT_EQ(PaletteRgb({0, 0, c.level}), c.level8) << int(c.level);
  }
}

TEST(GraphicsScreenTest, StartsBlackWithTheStartUpPaletteAndColour15) {
  GraphicsScreen screen;
  EXPECT_EQ(CountNonZero(screen), 0);
  EXPECT_EQ(screen.Colours(), StartupPalette());
  EXPECT_EQ(screen.CurrentColour(), 15);
}

TEST(GraphicsScreenTest, ResetAndClearScreen) {
  GraphicsScreen screen;
  screen.FillBox(0, 0, 319, 199, 3);
  screen.SetPaletteEntry(3, 1, 2, 3);
  screen.ClearScreen();
  EXPECT_EQ(CountNonZero(screen), 0);
  EXPECT_EQ(screen.Colours()[3], (Rgb6{1, 2, 3})) << "clearing keeps the palette";
  screen.SetPaletteEntry(3, 1, 2, 3);
  screen.Reset();
  EXPECT_EQ(screen.Colours(), StartupPalette());
}

TEST(GraphicsScreenTest, SetPaletteEntryProgramsOneEntryWithRounding) {
  GraphicsScreen screen;
  screen.SetPaletteEntry(200.4, 63.4, 0.5, 1.5);
  EXPECT_EQ(screen.Colours()[200], (Rgb6{63, 0, 2}));
  EXPECT_EQ(screen.Colours()[201], StartupPalette()[201]);
}

TEST(GraphicsScreenTest, PaletteValuesOutOfRangeAreError5) {
  const struct {
    const char* name;
    double attribute, red, green, blue;
  } cases[] = {
      {"attribute 256", 256, 0, 0, 0},
      {"attribute 255.5 rounds to 256", 255.5, 0, 0, 0},
      {"attribute -1", -1, 0, 0, 0},
      {"red 64", 1, 64, 0, 0},
      {"green 63.5 rounds to 64", 1, 0, 63.5, 0},
      {"blue -1", 1, 0, 0, -1},
      {"attribute NaN", std::nan(""), 0, 0, 0},
  };
  for (const auto& c : cases) {
    GraphicsScreen screen;
    try {
      screen.SetPaletteEntry(c.attribute, c.red, c.green, c.blue);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, 5) << c.name;
    }
    EXPECT_EQ(screen.Colours(), StartupPalette()) << c.name;
  }
}

TEST(GraphicsScreenTest, CoordinatesRoundHalvesToEven) {
  const struct {
    double x, y;
    int px, py;
  } cases[] = {{2.5, 3.5, 2, 4}, {0.5, 0.5, 0, 0}, {-0.5, 1.6, 0, 2}, {319.4, 198.5, 319, 198}};
  for (const auto& c : cases) {
    GraphicsScreen screen;
    screen.PlotPixel(c.x, c.y, 9);
    EXPECT_EQ(screen.Pixel(c.px, c.py), 9) << c.x << "," << c.y;
    EXPECT_EQ(CountNonZero(screen), 1) << c.x << "," << c.y;
  }
}

TEST(GraphicsScreenTest, ColoursAreTakenModulo256) {
  const struct {
    double colour;
    int pixel;  // attribute PlotPixel leaves
    int line;   // attribute DrawLine, DrawBox and FillBox leave
  } cases[] = {
      {9, 9, 9},       {256, 0, 0},  {257, 1, 1},        {-9, 247, 247}, {-2, 254, 254},   {-1, 255, 15},
      {-1.4, 255, 15}, {-0.5, 0, 0}, {1000.5, 232, 232}, {-256, 0, 0},   {-257, 255, 255}, {2.5, 2, 2},
  };
  for (const auto& c : cases) {
    GraphicsScreen screen;
    screen.PlotPixel(0, 0, c.colour);
    screen.DrawLine(1, 0, 1, 0, c.colour);
    screen.DrawBox(2, 0, 2, 0, c.colour);
    screen.FillBox(3, 0, 3, 0, c.colour);
    EXPECT_EQ(screen.Pixel(0, 0), c.pixel) << c.colour;
    EXPECT_EQ(screen.Pixel(1, 0), c.line) << c.colour;
    EXPECT_EQ(screen.Pixel(2, 0), c.line) << c.colour;
    EXPECT_EQ(screen.Pixel(3, 0), c.line) << c.colour;
  }
}

TEST(GraphicsScreenTest, TheEraseColourCoversTheBlackAttributes) {
  // Nine glyph rows in colour -9 + r fall on 248-255 and then 0.
  GraphicsScreen screen;
  for (int r = 1; r <= 9; ++r) screen.PlotPixel(r, 0, -9 + r);
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(screen.Pixel(r, 0), 247 + r);
  EXPECT_EQ(screen.Pixel(9, 0), 0);
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(screen.Colours()[screen.Pixel(r, 0)], (Rgb6{0, 0, 0}));
}

TEST(GraphicsScreenTest, LinesArePixelExact) {
  const struct {
    const char* name;
    double x1, y1, x2, y2;
    std::vector<std::string> picture;
  } cases[] = {
      {"point", 2, 1, 2, 1, {".....", "..#..", "....."}},
      {"horizontal", 1, 1, 4, 1, {".....", ".####", "....."}},
      {"vertical", 1, 0, 1, 2, {".#...", ".#...", ".#..."}},
      {"diagonal", 0, 0, 3, 3, {"#....", ".#...", "..#..", "...#."}},
      {"shallow", 0, 0, 4, 2, {"#....", ".##..", "...##"}},
      {"steep", 0, 0, 2, 4, {"#..", ".#.", ".#.", "..#", "..#"}},
      {"up and left", 4, 2, 0, 0, {"##...", "..##.", "....#"}},
  };
  for (const auto& c : cases) {
    GraphicsScreen screen;
    screen.DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    const int width = static_cast<int>(c.picture[0].size());
    const int height = static_cast<int>(c.picture.size());
    EXPECT_EQ(Corner(screen, width, height), c.picture) << c.name;
    int drawn = 0;
    for (const std::string& row : c.picture)
      drawn += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    EXPECT_EQ(CountNonZero(screen), drawn) << c.name << ": nothing beyond the picture";
  }
}

TEST(GraphicsScreenTest, ALineDrawnEitherWayCoversBothEndPoints) {
  for (const bool reversed : {false, true}) {
    GraphicsScreen screen;
    if (reversed) {
      screen.DrawLine(250, 170, 13, 7, 9);
    } else {
      screen.DrawLine(13, 7, 250, 170, 9);
    }
    EXPECT_EQ(screen.Pixel(13, 7), 9);
    EXPECT_EQ(screen.Pixel(250, 170), 9);
    EXPECT_EQ(CountNonZero(screen), 250 - 13 + 1) << "one pixel per column";
  }
}

TEST(GraphicsScreenTest, BoxesArePixelExactWithCornersInAnyOrder) {
  const std::vector<std::string> outline = {".....", ".###.", ".#.#.", ".#.#.", ".###.", "....."};
  const std::vector<std::string> filled = {".....", ".###.", ".###.", ".###.", ".###.", "....."};
  const double corners[][4] = {{1, 1, 3, 4}, {3, 4, 1, 1}, {1, 4, 3, 1}, {3, 1, 1, 4}};
  for (const auto& k : corners) {
    GraphicsScreen box;
    box.DrawBox(k[0], k[1], k[2], k[3], 9);
    EXPECT_EQ(Corner(box, 5, 6), outline) << k[0] << "," << k[1] << " " << k[2] << "," << k[3];
    GraphicsScreen fill;
    fill.FillBox(k[0], k[1], k[2], k[3], 9);
    EXPECT_EQ(Corner(fill, 5, 6), filled) << k[0] << "," << k[1] << " " << k[2] << "," << k[3];
  }
}

TEST(GraphicsScreenTest, DrawingOffTheScreenIsClippedSilently) {
  GraphicsScreen screen;
  screen.PlotPixel(-1, 0, 9);
  screen.PlotPixel(320, 0, 9);
  screen.PlotPixel(0, 200, 9);
  screen.PlotPixel(0, -0.6, 9);
  screen.PlotPixel(5, 199.5, 9);  // rounds to 200
  screen.DrawLine(-50, -1, 400, -1, 9);
  screen.FillBox(320, 0, 400, 199, 9);
  screen.DrawBox(-10, -10, -1, 300, 9);
  screen.PlotPixel(std::nan(""), 5, 9);
  screen.DrawLine(std::nan(""), std::nan(""), 1e300, -1e300, 9);
  EXPECT_EQ(CountNonZero(screen), 0);
}

TEST(GraphicsScreenTest, BoxesPartlyOffTheScreenKeepTheirVisibleSides) {
  GraphicsScreen screen;
  screen.DrawBox(-5, -5, 2, 1, 9);
  EXPECT_EQ(Corner(screen, 4, 3), (std::vector<std::string>{"..#.", "###.", "...."}));
  GraphicsScreen whole;
  whole.FillBox(-1e9, -1e9, 1e9, 1e9, 9);
  EXPECT_EQ(CountNonZero(whole), kScreenWidth * kScreenHeight);
}

// A line moved by whole pixels draws the same pixels moved likewise, also where
// the move takes part of it off the screen: clipping must not bend it.
TEST(GraphicsScreenTest, ClippedLinesKeepTheirPixels) {
  const struct {
    double x1, y1, x2, y2;
    int dx, dy;
  } cases[] = {
      {10, 10, 200, 77, -60, 0}, {10, 10, 200, 77, 0, -30},    {300, 20, 40, 190, 80, 0},
      {20, 5, 90, 190, 0, 40},   {150, 180, 30, 3, -100, -50}, {5, 100, 310, 95, 200, 0},
  };
  for (const auto& c : cases) {
    GraphicsScreen whole;
    whole.DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    GraphicsScreen moved;
    moved.DrawLine(c.x1 + c.dx, c.y1 + c.dy, c.x2 + c.dx, c.y2 + c.dy, 9);
    int compared = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const int from_x = x - c.dx;
        const int from_y = y - c.dy;
        if (from_x < 0 || from_x >= kScreenWidth || from_y < 0 || from_y >= kScreenHeight) continue;
        ASSERT_EQ(moved.Pixel(x, y), whole.Pixel(from_x, from_y))
            << "line " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " moved " << c.dx << ","
            << c.dy << " at " << x << "," << y;
        compared += moved.Pixel(x, y) != 0;
      }
    }
    EXPECT_GT(compared, 20);
  }
}

TEST(GraphicsScreenTest, LinesFromFarOffCrossTheScreen) {
  GraphicsScreen screen;
  screen.DrawLine(-1e12, 100, 1e12, 100, 9);
  screen.DrawLine(160, 1e12, 160, -1e12, 9);
  for (int x = 0; x < kScreenWidth; ++x) EXPECT_EQ(screen.Pixel(x, 100), 9) << x;
  for (int y = 0; y < kScreenHeight; ++y) EXPECT_EQ(screen.Pixel(160, y), 9) << y;
  EXPECT_EQ(CountNonZero(screen), kScreenWidth + kScreenHeight - 1);
}

TEST(GraphicsScreenTest, DirtyTilesMarkWhatChanged) {
  GraphicsScreen screen;
  screen.TakeDirtyTiles();
  screen.TakePaletteChanged();
  screen.PlotPixel(9, 17, 1);
  screen.FillBox(300, 190, 319, 199, 1);  // tile columns 37-39, tile rows 23-24
  const DirtyTiles tiles = screen.TakeDirtyTiles();
  EXPECT_EQ(tiles.count(), 1u + 3 * 2);
  EXPECT_TRUE(tiles.test(2 * kDirtyColumns + 1));
  EXPECT_TRUE(tiles.test(23 * kDirtyColumns + 37));
  EXPECT_TRUE(tiles.test(24 * kDirtyColumns + 39));
  EXPECT_TRUE(screen.TakeDirtyTiles().none()) << "taking clears them";
  EXPECT_FALSE(screen.TakePaletteChanged());

  screen.PlotPixel(-1, -1, 1);
  EXPECT_TRUE(screen.TakeDirtyTiles().none()) << "clipped drawing marks nothing";
}

TEST(GraphicsScreenTest, APaletteChangeMarksEveryTile) {
  GraphicsScreen screen;
  screen.TakeDirtyTiles();
  screen.TakePaletteChanged();
  screen.SetPaletteEntry(7, 1, 1, 1);
  EXPECT_TRUE(screen.TakePaletteChanged());
  EXPECT_FALSE(screen.TakePaletteChanged());
  EXPECT_TRUE(screen.TakeDirtyTiles().all());
}

}  // namespace
}  // namespace kelpo
