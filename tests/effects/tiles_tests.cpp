// Tiles: the three sweep orders and two cell sizes with their paced steps,
// outlined and filled tiles, the mirrored tiles that meet in the middle, and
// the colour stride through all 256 attributes.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/drawing_fixture.h"
#include "effects/effect.h"

namespace kelpo {
namespace {

using testing::Machine;

// Tiles draws the stride (1-20), the cell (1: 10 pixels, 2: 20) and the order.
const std::vector<int> kTileDraws = {20, 2, 3};

// Seeds for the cell and order; returns the stride the seed gives.
int SeedForTiles(Machine& machine, int cell, int order) {
  testing::SeedForPicks(machine, kTileDraws, [&](const std::vector<int>& picks) {
    return picks[1] * 10 == cell && picks[2] == order;
  });
  return testing::NextPicks(machine.pc.random, kTileDraws)[0];
}

struct SweepCase {
  int order, cell;
  double steps;
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << "order " << c.order << ", cell " << c.cell; }

class TileSweeps : public ::testing::TestWithParam<SweepCase> {};

TEST_P(TileSweeps, PauseOncePerStep) {
  const SweepCase& c = GetParam();
  Machine machine;
  SeedForTiles(machine, c.cell, c.order);
  const RandomNumbers before = machine.pc.random;
  float x = 1, y = 1, size = 1, colour = 1, choice = 1;

  Tiles(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  EXPECT_EQ(machine.DrawingSteps(), c.steps);
  EXPECT_EQ(testing::DrawsBetween(before, machine.pc.random), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, TileSweeps,
                         ::testing::Values(SweepCase{1, 10, 320}, SweepCase{1, 20, 80}, SweepCase{2, 10, 660},
                                           SweepCase{2, 20, 170}, SweepCase{3, 10, 693},
                                           SweepCase{3, 20, 187}),
                         [](const auto& info) {
                           return "Order" + std::to_string(info.param.order) + "Cell" +
                                  std::to_string(info.param.cell);
                         });

// The attribute of the n-th step's tile.
uint8_t StepColour(float colour, int stride, int n) {
  return static_cast<uint8_t>(static_cast<int>(colour) + n * stride);
}

TEST(Tiles, OutlinedOrFilledByChoice) {
  for (float choice : {1.0f, 2.0f}) {
    Machine machine;
    const int stride = SeedForTiles(machine, 10, 2);
    float x = 1, y = 1, size = 1, colour = 3;
    Tiles(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

    const GraphicsScreen& screen = machine.pc.graphics;
    const uint8_t first = StepColour(3, stride, 1);
    EXPECT_EQ(screen.Pixel(0, 5), first);
    EXPECT_EQ(screen.Pixel(9, 9), first);
    EXPECT_EQ(screen.Pixel(5, 5), choice == 1 ? 0 : first);
    EXPECT_EQ(screen.Pixel(5, 10), StepColour(3, stride, 2));  // the next tile down
    // Column X = 310 starts after 31 columns of 20 tiles.
    EXPECT_EQ(screen.Pixel(310, 199), StepColour(3, stride, 31 * 20 + 20));
  }
}

TEST(Tiles, FromBothSidesTheMirroredTilesAreTwoPixelsWider) {
  Machine machine;
  const int stride = SeedForTiles(machine, 20, 1);
  float x = 1, y = 1, size = 1, colour = 3, choice = 2;

  Tiles(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  const GraphicsScreen& screen = machine.pc.graphics;
  // The last pair, X = 140 at the bottom: x 140-159 and 159-180.
  const uint8_t last = StepColour(3, stride, 80);
  for (const int px : {140, 159, 160, 180}) EXPECT_EQ(screen.Pixel(px, 199), last) << px;
  EXPECT_EQ(screen.Pixel(181, 199), StepColour(3, stride, 70));
  EXPECT_EQ(screen.Pixel(139, 199), StepColour(3, stride, 70));
  // The first mirrored tile (x 299-320) keeps only what X = 20's (279-300)
  // leaves of it.
  EXPECT_EQ(screen.Pixel(301, 0), StepColour(3, stride, 1));
  EXPECT_EQ(screen.Pixel(319, 19), StepColour(3, stride, 1));
  EXPECT_EQ(screen.Pixel(300, 0), StepColour(3, stride, 11));
}

TEST(Tiles, FromTheBottomRightTheFirstColumnIsOffTheScreenButPaced) {
  Machine machine;
  const int stride = SeedForTiles(machine, 10, 3);
  std::vector<uint8_t> after_first_column;
  machine.SnapshotAt(21 * testing::kStepUs, after_first_column);
  float x = 1, y = 1, size = 1, colour = 3, choice = 2;

  Tiles(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  ASSERT_FALSE(after_first_column.empty());
  for (const uint8_t a : after_first_column) ASSERT_EQ(a, 0);
  const GraphicsScreen& screen = machine.pc.graphics;
  // X = 310: Y = 200 off the screen, then Y = 190.
  EXPECT_EQ(screen.Pixel(315, 195), StepColour(3, stride, 23));
  EXPECT_EQ(screen.Pixel(0, 0), StepColour(3, stride, 693));
}

}  // namespace
}  // namespace kelpo
