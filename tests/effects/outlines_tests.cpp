// The colour-cycling outlines: every pixel of small figures, the number of
// paced steps, the colour's course through 1-240 and the random draw of
// Squares.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/drawing_fixture.h"
#include "effects/effect.h"

namespace kelpo {
namespace {

using testing::kStepUs;
using testing::Machine;
using testing::PixelOf;

// One call of an outline effect with the time it must take and the pixels it must leave.
struct FigureCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
  // only letters and digits.
  const char* name;
  Effect effect;
  // In these cases choice 1 grows the figure from the centre outwards and choice 2 shrinks it from
  // the full size inwards, which reverses the order of the colours.
  float x, y, size, colour, choice;
  // Diamonds, Squares and StarWeave take size + 1 steps, as size 0 counts too; SquareWeave takes 2
  // x size + 1.
  double steps;
  int x0, y0;  // the top left of the 5 x 5 picture
  std::vector<std::string> picture;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const FigureCase& c, std::ostream* out) { *out << c.name; }

class OutlineFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(OutlineFigures, DrawEveryPixelOfTheirStepsAndNothingElse) {
  const FigureCase& c = GetParam();
  Machine machine;
  // Squares keeps the given centre and size on this draw.
  testing::SeedForPicks(machine, {2}, {1});
  float x = c.x, y = c.y, size = c.size, colour = c.colour, choice = c.choice;

  c.effect(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  EXPECT_EQ(machine.Picture(c.x0, c.y0, 5, 5), c.picture);
  // The picture covers only 25 pixels. Comparing its lit count with that of the whole screen
  // proves that nothing was drawn outside it.
  int lit_in_picture = 0;
  for (const std::string& row : c.picture) {
    for (const char p : row) lit_in_picture += p != '.';
  }
  EXPECT_EQ(machine.LitPixels(), lit_in_picture);
  EXPECT_EQ(machine.DrawingSteps(), c.steps);
}

// Digits are attributes: the first figure drawn gets the given colour plus
// one, each later step the next attribute, 240 followed by 1 ("?" is 240).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineFigures,
    ::testing::Values(
        FigureCase{"DiamondsSize1StartsWithASinglePixel", Diamonds, 10, 10, 1, 5, 1, 2, 8, 8,
                   {".....",
                    "..7..",
                    ".767.",
                    "..7..",
                    "....."}},
        FigureCase{"DiamondsGrow", Diamonds, 10, 10, 2, 5, 1, 3, 8, 8,
                   {"..8..",
                    ".878.",
                    "87678",
                    ".878.",
                    "..8.."}},
        FigureCase{"DiamondsShrinkFromColour240", Diamonds, 10, 10, 2, 240, 2, 3, 8, 8,
                   {"..1..",
                    ".121.",
                    "12321",
                    ".121.",
                    "..1.."}},
        FigureCase{"DiamondsClippedAtTheBottomRightCorner", Diamonds, 319, 199, 2, 5, 1, 3, 315,
                   195,
                   {".....",
                    ".....",
                    "....8",
                    "...87",
                    "..876"}},
        FigureCase{"SquaresGrow", Squares, 10, 10, 2, 5, 1, 3, 8, 8,
                   {"88888",
                    "87778",
                    "87678",
                    "87778",
                    "88888"}},
        FigureCase{"SquaresShrinkPast240", Squares, 10, 10, 1, 239, 2, 2, 8, 8,
                   {".....",
                    ".???.",
                    ".?1?.",
                    ".???.",
                    "....."}},
        FigureCase{"SquareWeaveTakesTwiceTheSizeInSteps", SquareWeave, 10, 10, 1, 5, 1, 3, 8, 8,
                   {".....",
                    ".888.",
                    ".8.8.",
                    ".888.",
                    "....."}},
        FigureCase{"StarWeaveGrows", StarWeave, 10, 10, 2, 5, 1, 3, 8, 8,
                   {"..6..",
                    "..7..",
                    "88888",
                    "..7..",
                    "..6.."}},
        FigureCase{"StarWeaveShrinks", StarWeave, 10, 10, 2, 5, 2, 3, 8, 8,
                   {"..8..",
                    "..8..",
                    "67876",
                    "..8..",
                    "..8.."}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(SquareWeave, TurnsFromTheSquareThroughTheDiamondBackToTheSquare) {
  Machine machine;
  // The last step paints the square's outline over everything, so the finished screen shows
  // attribute 8 alone. Steps 1 and 2 can be seen only in snapshots, which must be requested before
  // the effect runs.
  std::vector<uint8_t> after_first, after_second;
  machine.SnapshotAt(1 * kStepUs, after_first);
  machine.SnapshotAt(2 * kStepUs, after_second);
  float x = 10, y = 10, size = 1, colour = 5, choice = 1;

  SquareWeave(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  // A snapshot stays empty when program time never reaches its mark. Stopping here keeps PixelOf
  // from reading beyond an empty vector.
  ASSERT_FALSE(after_first.empty());
  ASSERT_FALSE(after_second.empty());
  // Step 1: the square's outline.
  for (const auto& [px, py] : {std::pair{9, 9}, {10, 9}, {11, 9}, {11, 10}, {11, 11}, {9, 10}}) {
    EXPECT_EQ(PixelOf(after_first, px, py), 6) << px << "," << py;
  }
  // The square is hollow: no step of size 1 touches its centre.
  EXPECT_EQ(PixelOf(after_first, 10, 10), 0);
  // Step 2: the diamond through the edges' midpoints, corners untouched.
  for (const auto& [px, py] : {std::pair{10, 9}, {11, 10}, {10, 11}, {9, 10}}) {
    EXPECT_EQ(PixelOf(after_second, px, py), 7) << px << "," << py;
  }
  // The corners keep the 6 of step 1, which shows that a step draws over the earlier ones without
  // erasing them.
  for (const auto& [px, py] : {std::pair{9, 9}, {11, 9}, {11, 11}, {9, 11}}) {
    EXPECT_EQ(PixelOf(after_second, px, py), 6) << px << "," << py;
  }
}

TEST(Squares, OneCallInTwoFillsTheScreenFromItsMiddle) {
  Machine machine;
  // A pick of 2 makes Squares ignore the centre (10, 10) and size 3 given below and use (160, 100)
  // and 160.
  testing::SeedForPicks(machine, {2}, {2});
  float x = 10, y = 10, size = 3, colour = 1, choice = 1;

  Squares(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});

  // Half-sides 0 to 160, one step each.
  EXPECT_EQ(machine.DrawingSteps(), 161);
  const GraphicsScreen& screen = machine.pc.graphics;
  // Starting from colour 1, the square of half-side h has attribute h + 2. The row 199 lies 99
  // below the centre, hence 101, and row 0 lies 100 above it, hence 102. The highest value, 162,
  // stays below the wrap at 240.
  EXPECT_EQ(screen.Pixel(160, 100), 2);    // half-side 0, the first step
  EXPECT_EQ(screen.Pixel(160, 199), 101);  // the last bottom edge on the screen
  EXPECT_EQ(screen.Pixel(160, 0), 102);    // the last top edge on the screen
  EXPECT_EQ(screen.Pixel(319, 100), 161);  // half-side 159's right edge
  EXPECT_EQ(screen.Pixel(0, 100), 162);    // half-side 160's left edge, the last step
}

TEST(Outlines, OnlySquaresDrawsARandomNumber) {
  const std::vector<std::pair<Effect, int>> cases = {
      {Diamonds, 0}, {Squares, 1}, {SquareWeave, 0}, {StarWeave, 0}};
  for (const auto& [effect, draws] : cases) {
    Machine machine;
    // The seed need not select a particular pick, since Squares draws its one number whichever way
    // it goes.
    machine.pc.random.Randomize(7);
    // A copy of the generator's state, taken before the effect can advance it.
    const RandomNumbers before = machine.pc.random;
    float x = 50, y = 50, size = 3, colour = 1, choice = 1;
    effect(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});
    // DrawsBetween gives -1 when it finds no match within 20 draws, so an effect that drew far too
    // many numbers fails here as well.
    EXPECT_EQ(testing::DrawsBetween(before, machine.pc.random), draws);
  }
}

}  // namespace
}  // namespace kelpo
