#include "program/delay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pc/errors.h"
#include "support/show_machine.h"

namespace kelpo {
namespace {

using testing::ShowMachine;

TEST(Delay, MakesFloorOfTheCountPlusOnePasses) {
  struct Case {
    float count;
    int64_t passes;
  };
  // Each whole count from both sides: just under it makes one pass fewer.
  for (const Case& c : {Case{20, 21}, Case{0, 1}, Case{2.5f, 3}, Case{0.999f, 1}, Case{1, 2}, Case{1.001f, 2},
                        Case{-1, 0}, Case{-0.5f, 0}, Case{-0.0001f, 0}, Case{-0.0f, 1}, Case{25000, 25001},
                        Case{24999.998f, 25000}, Case{std::nanf(""), 0}}) {
    ShowMachine machine;
    Delay(machine.program, c.count);
    EXPECT_EQ(machine.Passes(), c.passes) << "count " << c.count;
    EXPECT_EQ(machine.backend.Steps(), static_cast<uint64_t>(c.passes)) << "count " << c.count;
  }
}

TEST(Delay, EndKeyEndsItAtThePassItArrives) {
  ShowMachine machine;
  int64_t ended_at_pass = -1;
  machine.pc.keyboard.EndKeyTrap([&] {
    ended_at_pass = machine.Passes();
    throw ProgramEnded{0};
  });
  machine.backend.PressAt(100 * kPassUs, kEndKey);
  EXPECT_THROW(Delay(machine.program, 25000), ProgramEnded);
  EXPECT_EQ(ended_at_pass, 100);
}

// The count is read once: the End-key handler (or anything run between
// passes) changing the variable does not stretch or cut the delay.
TEST(Delay, TakesTheCountOnceAtTheStart) {
  for (const float changed_to : {0.0f, 100.0f}) {
    ShowMachine machine;
    machine.program.settings.Speed = 20;
    machine.backend.At(5 * kPassUs, [&](Keyboard&) { machine.program.settings.Speed = changed_to; });
    Delay(machine.program, machine.program.settings.Speed);
    EXPECT_EQ(machine.Passes(), 21) << "changed to " << changed_to;
  }
}

}  // namespace
}  // namespace kelpo
