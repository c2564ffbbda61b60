// The box grid: its three layouts, the order in which the sizes are drawn,
// colours above 255, and that it never pauses.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/drawing_fixture.h"
#include "effects/effect.h"

namespace kelpo {
namespace {

using testing::Machine;

struct Layout {
  int r;  // the random pick that selects it
  int rows, columns, half_size;
};

void PrintTo(const Layout& l, std::ostream* out) {
  *out << l.rows << " x " << l.columns << " boxes of half-size " << l.half_size;
}

class BoxGridLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(BoxGridLayouts, GrowEveryBoxFromItsCentreWithoutPause) {
  const Layout& layout = GetParam();
  Machine machine;
  testing::SeedForPicks(machine, {3}, {layout.r});
  const RandomNumbers before = machine.pc.random;
  float x = 77, y = 33, size = 50, colour = 5, choice = 1;

  BoxGrid(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  const int h = layout.half_size;
  EXPECT_EQ(machine.pc.clock.ProgramUs(), 0);
  EXPECT_EQ(testing::DrawsBetween(before, machine.pc.random), 1);
  // One step boundary per box, beyond-the-edge columns included.
  EXPECT_EQ(machine.backend.Steps(), static_cast<uint64_t>((h + 1) * layout.rows * layout.columns));
  // The first cell: box s pixels from the centre is in attribute colour + s.
  for (int s = 0; s <= h; ++s) EXPECT_EQ(machine.pc.graphics.Pixel(h + s, h), 5 + s) << s;
  // The bottom right cell on the screen.
  const int last_cx = 2 * h * (kScreenWidth / (2 * h)) - h;
  const int last_cy = 2 * h * layout.rows - h;
  EXPECT_EQ(machine.pc.graphics.Pixel(last_cx, last_cy), 5);
  EXPECT_EQ(machine.pc.graphics.Pixel(last_cx - h, last_cy - h), 5 + h);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxGridLayouts,
                         ::testing::Values(Layout{1, 5, 8, 20}, Layout{2, 10, 16, 10}, Layout{3, 20, 36, 5}),
                         [](const auto& info) {
                           const Layout& l = info.param;
                           return std::to_string(l.rows) + "By" + std::to_string(l.columns) +
                                  "BoxesOfHalfSize" + std::to_string(l.half_size);
                         });

// Stopped just after the first size's 40 boxes of the 5 x 8 layout.
std::vector<uint8_t> FirstSizeOfTheCoarseGrid(float choice) {
  Machine machine;
  testing::SeedForPicks(machine, {3}, {1});
  machine.backend.SetLimits(INT64_MAX, 41);
  float x = 1, y = 1, size = 1, colour = 5;
  EXPECT_THROW(BoxGrid(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour}),
               HeadlessLimitReached);
  return {machine.pc.graphics.Pixels().begin(), machine.pc.graphics.Pixels().end()};
}

TEST(BoxGrid, GrowingStartsWithPointsShrinkingWithTheTouchingSquares) {
  // The last cell of the grid, centre (300, 180).
  const std::vector<uint8_t> growing = FirstSizeOfTheCoarseGrid(1);
  EXPECT_EQ(testing::PixelOf(growing, 300, 180), 5);
  EXPECT_EQ(testing::PixelOf(growing, 301, 180), 0);
  EXPECT_EQ(testing::PixelOf(growing, 280, 160), 0);

  const std::vector<uint8_t> shrinking = FirstSizeOfTheCoarseGrid(2);
  EXPECT_EQ(testing::PixelOf(shrinking, 280, 160), 25);
  EXPECT_EQ(testing::PixelOf(shrinking, 281, 161), 0);
  EXPECT_EQ(testing::PixelOf(shrinking, 300, 180), 0);
}

TEST(BoxGrid, ColoursAbove255ShowAsTheirAttributeModulo256) {
  Machine machine;
  testing::SeedForPicks(machine, {3}, {1});
  float x = 1, y = 1, size = 1, colour = 240, choice = 2;

  BoxGrid(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  const GraphicsScreen& screen = machine.pc.graphics;
  EXPECT_EQ(screen.Pixel(20 + 15, 20), 255);
  EXPECT_EQ(screen.Pixel(20 + 16, 20), 0);
  EXPECT_EQ(screen.Pixel(20 + 17, 20), 1);
  EXPECT_EQ(screen.Pixel(20 + 20, 20), 4);
  EXPECT_EQ(screen.Pixel(20, 20), 240);
}

}  // namespace
}  // namespace kelpo
