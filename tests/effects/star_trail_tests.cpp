// The star trail: the four random draws and what each of them does, the
// woven star's halves, and the stars that shrink to nothing.
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "effects/drawing_fixture.h"
#include "effects/effect.h"

namespace kelpo {
namespace {

using testing::Machine;

// StarTrail draws the movement (1-3), the count (1-9), the shift (1-20) and
// the colour stride (1-20).
const std::vector<int> kTrailDraws = {3, 9, 20, 20};

// Seeds for movement, count and shift; returns the stride the seed gives.
int SeedForTrail(Machine& machine, int movement, int count, int shift) {
  testing::SeedForPicks(machine, kTrailDraws, [&](const std::vector<int>& picks) {
    return picks[0] == movement && picks[1] == count && (shift == 0 || picks[2] == shift);
  });
  return testing::NextPicks(machine.pc.random, kTrailDraws)[3];
}

struct TrailCase {
  const char* name;
  int movement;
  float choice;
  int dx, dy;  // where each next star lies, in shifts
};

void PrintTo(const TrailCase& c, std::ostream* out) { *out << c.name; }

class TrailDirections : public ::testing::TestWithParam<TrailCase> {};

// Stars of size 1 are plus signs of five pixels.
TEST_P(TrailDirections, EachStarMovesOneShiftBeforeItIsDrawn) {
  const TrailCase& c = GetParam();
  Machine machine;
  const int stride = SeedForTrail(machine, c.movement, 2, 5);
  const RandomNumbers before = machine.pc.random;
  float x = 100, y = 100, size = 1, colour = 10, choice = c.choice;

  StarTrail(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  EXPECT_EQ(testing::DrawsBetween(before, machine.pc.random), 4);
  EXPECT_EQ(machine.DrawingSteps(), 3 * 4);
  EXPECT_EQ(machine.LitPixels(), 3 * 5);
  const GraphicsScreen& screen = machine.pc.graphics;
  for (int t = 0; t < 3; ++t) {
    const int cx = 100 + c.dx * 5 * (t + 1);
    const int cy = 100 + c.dy * 5 * (t + 1);
    const int star_colour = 10 + (t + 1) * stride;
    for (const auto& [px, py] : {std::pair{cx, cy}, {cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}}) {
      EXPECT_EQ(screen.Pixel(px, py), star_colour) << c.name << " star " << t;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TrailDirections,
                         ::testing::Values(TrailCase{"Right", 1, 1, 1, 0}, TrailCase{"Left", 1, 2, -1, 0},
                                           TrailCase{"Down", 2, 1, 0, 1}, TrailCase{"Up", 2, 2, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StarTrail, ShrinkingStarsNestOnOneCentre) {
  Machine machine;
  const int stride = SeedForTrail(machine, 3, 9, 0);
  // From colour 240 every star lies past the palette's end: the trail does
  // not wrap its colour round to 1, the screen takes it modulo 256.
  float x = 160, y = 100, size = 100, colour = 240, choice = 1;

  StarTrail(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  // Ten stars of n = 91, 82, ..., 10, each 2 x (n + 1) steps.
  EXPECT_EQ(machine.DrawingSteps(), 2 * (91 + 82 + 73 + 64 + 55 + 46 + 37 + 28 + 19 + 10 + 10));
  const GraphicsScreen& screen = machine.pc.graphics;
  for (int t = 0; t < 10; ++t) {
    const int n = 100 - 9 * (t + 1);
    const uint8_t star_colour = static_cast<uint8_t>(240 + (t + 1) * stride);
    EXPECT_EQ(screen.Pixel(160 - n, 100), star_colour) << t;  // left point
    EXPECT_EQ(screen.Pixel(160, 100 - n), star_colour) << t;  // upper point
  }
}

TEST(StarTrail, AStarShrunkToNothingTakesNoTime) {
  Machine machine;
  const int stride = SeedForTrail(machine, 3, 4, 0);
  float x = 50, y = 50, size = 4, colour = 1, choice = 1;

  StarTrail(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  // Only the first star, n = 0, is drawn: a pixel and two pauses.
  EXPECT_EQ(machine.DrawingSteps(), 2);
  EXPECT_EQ(machine.LitPixels(), 1);
  EXPECT_EQ(machine.pc.graphics.Pixel(50, 50), 1 + stride);
}

TEST(StarTrail, TheLeftHalfIsWovenBeforeTheRight) {
  Machine machine;
  SeedForTrail(machine, 3, 1, 0);
  std::vector<uint8_t> after_left_half;
  machine.SnapshotAt(3 * testing::kStepUs, after_left_half);
  // The first star has n = 2.
  float x = 50, y = 50, size = 3, colour = 1, choice = 1;

  StarTrail(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  ASSERT_FALSE(after_left_half.empty());
  for (const auto& [px, py] : {std::pair{48, 50}, {49, 50}, {50, 48}, {50, 52}}) {
    EXPECT_NE(testing::PixelOf(after_left_half, px, py), 0) << px << "," << py;
  }
  EXPECT_EQ(testing::PixelOf(after_left_half, 51, 50), 0);
  EXPECT_EQ(testing::PixelOf(after_left_half, 52, 50), 0);
  EXPECT_NE(machine.pc.graphics.Pixel(52, 50), 0);
}

}  // namespace
}  // namespace kelpo
