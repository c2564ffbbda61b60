#include "show/show_loop.h"

#include <array>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "effects/effect.h"
#include "pc/errors.h"
#include "support/show_machine.h"

namespace kelpo {
namespace {

using testing::Pick;
using testing::ShowMachine;

constexpr int64_t kSecondUs = 1'000'000;

// The effects by effect number, 1 first.
constexpr std::array<Effect, 10> kEffectByNumber = {Diamonds,   Squares,      SquareWeave, StarWeave,
                                                    BoxGrid,    ClearPause,   StarTrail,   Tiles,
                                                    JokeEffect, MessageEffect};

// A machine ready for the loop: graphics screen up, jokes and a message to
// show, and a usage count for the exit report.
struct LoopMachine : ShowMachine {
  LoopMachine() {
    pc.SetGraphicsMode();
    pc.random.Randomize(4242);
    for (JokeSlot& slot : program.jokes) slot = {"WHY DID THE PIXEL", "GLOW"};
    program.messages = {"HELLO", "WORLD"};
    program.startup.UsageText = " 7";
  }
};

TEST(EffectDraw, SixDrawsInTheirOrder) {
  RandomNumbers random;
  random.Randomize(99);
  for (int cycle = 0; cycle < 1000; ++cycle) {
    RandomNumbers copy = random;
    const EffectDraw draw = DrawEffectParameters(random);
    ASSERT_EQ(draw.effect, Pick(copy, 10));
    ASSERT_EQ(draw.choice, Pick(copy, 2));
    ASSERT_EQ(draw.x, Pick(copy, 320));
    ASSERT_EQ(draw.y, Pick(copy, 200));
    ASSERT_EQ(draw.size, Pick(copy, 100));
    ASSERT_EQ(draw.colour, Pick(copy, 240));
  }
}

TEST(EffectDraw, EffectNumbersAndChoicesComeUpEvenly) {
  RandomNumbers random;
  random.Randomize(12345);
  constexpr int kCycles = 100'000;
  std::array<int, 11> effects{};
  std::array<int, 3> choices{};
  float x_low = 999, x_high = 0, colour_low = 999, colour_high = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    const EffectDraw draw = DrawEffectParameters(random);
    ++effects.at(static_cast<size_t>(draw.effect));
    ++choices.at(static_cast<size_t>(draw.choice));
    x_low = std::min(x_low, draw.x);
    x_high = std::max(x_high, draw.x);
    colour_low = std::min(colour_low, draw.colour);
    colour_high = std::max(colour_high, draw.colour);
  }
  // 10,000 expected each, standard deviation about 95: 500 is over 5 of them.
  for (int effect = 1; effect <= 10; ++effect) EXPECT_NEAR(effects[effect], kCycles / 10.0, 500) << effect;
  EXPECT_EQ(effects[0], 0);
  EXPECT_NEAR(choices[1], kCycles / 2.0, 1000);
  EXPECT_EQ(choices[1] + choices[2], kCycles);
  EXPECT_EQ(x_low, 1);
  EXPECT_EQ(x_high, 320);
  EXPECT_EQ(colour_low, 1);
  EXPECT_EQ(colour_high, 240);
}

// The loop against the show as written out: per cycle the six draws, then
// the effect of that number with (x, y, size, colour, choice). Both stop at
// the same Delay pass, so the same screen means the same effects ran with
// the same parameters in the same order.
TEST(ShowLoop, RunsTheDrawnEffectWithTheDrawnParameters) {
  constexpr int64_t kRunUs = 90 * kSecondUs;
  LoopMachine looped;
  looped.program.settings.AnyKeyEnds = false;
  looped.backend.SetLimits(kRunUs, UINT64_MAX);
  EXPECT_THROW(RunShowLoop(looped.program), HeadlessLimitReached);

  LoopMachine written_out;
  written_out.backend.SetLimits(kRunUs, UINT64_MAX);
  std::set<int> effects_seen;
  try {
    for (;;) {
      RandomNumbers& random = written_out.pc.random;
      const int effect = Pick(random, 10);
      float choice = static_cast<float>(Pick(random, 2));
      float x = static_cast<float>(Pick(random, 320));
      float y = static_cast<float>(Pick(random, 200));
      float size = static_cast<float>(Pick(random, 100));
      float colour = static_cast<float>(Pick(random, 240));
      effects_seen.insert(effect);
      kEffectByNumber[effect - 1](written_out.program,
                                  {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});
    }
  } catch (const HeadlessLimitReached&) {
  }

  EXPECT_EQ(effects_seen.size(), 10u);
  EXPECT_EQ(looped.pc.clock.ProgramUs(), written_out.pc.clock.ProgramUs());
  EXPECT_TRUE(looped.pc.graphics.Pixels() == written_out.pc.graphics.Pixels());
  EXPECT_EQ(looped.pc.random.Random(), written_out.pc.random.Random());
}

TEST(ShowLoop, WaitingKeyEndsTheShowBeforeAnyEffectWhenAnyKeyEnds) {
  LoopMachine machine;
  const RandomNumbers untouched = machine.pc.random;
  machine.pc.keyboard.PressKey(KeyStroke::Character('q'));
  EXPECT_THROW(RunShowLoop(machine.program), ProgramEnded);
  EXPECT_EQ(machine.pc.Mode(), DisplayMode::kText);  // the exit report is up
  EXPECT_EQ(machine.LitPixels(), 0);
  RandomNumbers expected = untouched;
  EXPECT_EQ(machine.pc.random.Random(), expected.Random());
}

TEST(ShowLoop, KeysAreDroppedWhenOnlyEndEnds) {
  LoopMachine machine;
  machine.program.settings.AnyKeyEnds = false;
  machine.backend.TypeAt(0, "abc");
  machine.backend.TypeAt(10 * kSecondUs, "xyz");
  machine.backend.SetLimits(40 * kSecondUs, UINT64_MAX);
  EXPECT_THROW(RunShowLoop(machine.program), HeadlessLimitReached);
  EXPECT_EQ(machine.pc.Mode(), DisplayMode::kGraphics);
  EXPECT_EQ(machine.pc.keyboard.BufferedKeys(), 0);
}

// Locks switched on during the show would make End an ordinary key that the
// loop drops; the loop clears them every cycle, so End still ends the show.
TEST(ShowLoop, ClearsTheKeyboardStateSoEndKeepsWorking) {
  LoopMachine machine;
  machine.program.settings.AnyKeyEnds = false;
  uint8_t flags_at_end = 0xFF;
  int64_t ended_us = -1;
  machine.pc.keyboard.EndKeyTrap([&] {
    flags_at_end = machine.pc.keyboard.KeyboardFlags();
    ended_us = machine.pc.clock.ProgramUs();
    throw ProgramEnded{0};
  });
  machine.backend.At(1 * kSecondUs, [](Keyboard& keyboard) {
    keyboard.PressLock(Lock::kCapsLock);
    keyboard.PressLock(Lock::kNumLock);
    keyboard.PressLock(Lock::kScrollLock);
  });
  machine.backend.PressAt(20 * kSecondUs, kEndKey);
  machine.backend.SetLimits(60 * kSecondUs, UINT64_MAX);
  EXPECT_THROW(RunShowLoop(machine.program), ProgramEnded);
  EXPECT_EQ(flags_at_end, 0);
  EXPECT_GE(ended_us, 20 * kSecondUs);
  EXPECT_LT(ended_us, 20 * kSecondUs + kPassUs);
}

}  // namespace
}  // namespace kelpo
