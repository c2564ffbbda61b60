// The End key ends the show in the middle of any drawing effect: BoxGrid,
// which never pauses, included.
#include <gtest/gtest.h>

#include "effects/drawing_fixture.h"
#include "effects/effect.h"
#include "pc/errors.h"

namespace kelpo {
namespace {

using testing::Machine;

TEST(DrawingEffects, StopWithinOneStepOfAnEndPress) {
  for (const Effect effect : {Diamonds, Squares, SquareWeave, StarWeave, BoxGrid, Tiles, StarTrail}) {
    Machine machine;
    machine.pc.random.Randomize(3);
    // Stands in for the exit report, which ends the program.
    machine.pc.keyboard.EndKeyTrap([] { throw ProgramEnded{0}; });
    machine.pc.keyboard.PressKey(kEndKey);
    // Shrinking from the largest figures, so that a whole step is plain to see.
    float x = 160, y = 100, size = 100, colour = 1, choice = 2;

    EXPECT_THROW(effect(machine.program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour}),
                 ProgramEnded);

    EXPECT_LE(machine.pc.clock.ProgramUs(), testing::kStepUs);
    // Less than one size of the coarsest grid's 40 boxes.
    EXPECT_LT(machine.LitPixels(), 40 * 4 * 20);
  }
}

}  // namespace
}  // namespace kelpo
