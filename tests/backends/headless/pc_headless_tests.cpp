#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "pc/pc.h"

namespace kelpo {
namespace {

using std::string_literals::operator""s;

struct HeadlessPc {
  explicit HeadlessPc(std::string tail = "") : pc(backend, Clock(), Files(), std::move(tail)) {}
  HeadlessBackend backend;
  Pc pc;
};

TEST(CommandTail, SkipsLeadingBlanksAndCapitalisesOnlyAToZ) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"   ", ""},
      {"  -s020 -t ", "-S020 -T "},
      {"-?", "-?"},
      {"\tab", "\tAB"},            // only blanks are skipped
      {"z\x84\xe4", "Z\x84\xe4"},  // code page 437 letters stay as typed
  };
  for (const auto& [typed, read] : cases) EXPECT_EQ(HeadlessPc(typed).pc.CommandTail(), read) << typed;
}

TEST(JoinArguments, JoinsTheArgumentsAfterTheProgramNameWithSingleBlanks) {
  const char* none[] = {"KELPO.EXE"};
  const char* some[] = {"KELPO.EXE", "-s", "040", "", "-T"};
  EXPECT_EQ(JoinArguments(1, none), "");
  EXPECT_EQ(JoinArguments(5, some), "-s 040  -T");
}

TEST(Pc, ModesSwitchTheScreenAndTellTheBackend) {
  HeadlessPc run;
  Pc& pc = run.pc;
  EXPECT_EQ(pc.Mode(), DisplayMode::kText);
  pc.graphics.PlotPixel(5, 5, 9);
  pc.graphics.SetPaletteEntry(1, 63, 0, 0);
  pc.SetGraphicsMode();
  EXPECT_EQ(pc.Mode(), DisplayMode::kGraphics);
  EXPECT_EQ(pc.graphics.Pixel(5, 5), 0);
  EXPECT_EQ(pc.graphics.Colours(), StartupPalette());
  EXPECT_EQ(run.backend.ModeChanges(), 1);

  pc.graphics.PlotPixel(7, 7, 3);
  pc.ClearScreen();
  EXPECT_EQ(pc.graphics.Pixel(7, 7), 0);

  pc.SetTextMode(80);
  EXPECT_EQ(pc.Mode(), DisplayMode::kText);
  EXPECT_EQ(run.backend.ModeChanges(), 2);
  pc.text.PutText("Hi");
  pc.ClearScreen();
  EXPECT_EQ(pc.text.Cell(1, 1).code, ' ');
}

TEST(HeadlessBackend, ScriptedKeysArriveAtTheFirstStepFromTheirTime) {
  HeadlessPc run;
  run.backend.PressAt(1000, KeyStroke::Extended(scan::kF1));
  run.backend.TypeAt(320, "ab");
  run.backend.PressAt(320, KeyStroke::Character('c'));  // same moment: after "ab"
  std::vector<std::pair<int64_t, std::string>> arrivals;
  while (run.pc.clock.ProgramUs() < 2000) {
    run.pc.DelayPass();
    for (std::string key = run.pc.keyboard.ReadKey(); !key.empty(); key = run.pc.keyboard.ReadKey()) {
      arrivals.emplace_back(run.pc.clock.ProgramUs(), key);
    }
  }
  const std::vector<std::pair<int64_t, std::string>> expected = {
      {320, "a"}, {320, "b"}, {320, "c"}, {1120, "\0;"s}};
  EXPECT_EQ(arrivals, expected);
}

TEST(HeadlessBackend, ActionsCanHoldModifiersAndLocks) {
  HeadlessPc run;
  run.backend.At(0, [](Keyboard& k) { k.PressLock(Lock::kNumLock); });
  run.backend.At(0, [](Keyboard& k) { k.PressModifier(Modifier::kAlt); });
  run.backend.At(500, [](Keyboard& k) { k.ReleaseModifier(Modifier::kAlt); });
  run.pc.Step();
  EXPECT_EQ(run.pc.keyboard.KeyboardFlags(), keyflag::kNumLock | keyflag::kAlt);
  for (int i = 0; i < 4; ++i) run.pc.DelayPass();
  EXPECT_EQ(run.pc.keyboard.KeyboardFlags(), keyflag::kNumLock);
}

TEST(HeadlessBackend, EndKeyHandlerRunsAtTheNextStepBoundary) {
  HeadlessPc run;
  std::vector<int64_t> handled_at_us;
  run.pc.keyboard.EndKeyTrap([&] { handled_at_us.push_back(run.pc.clock.ProgramUs()); });
  run.backend.PressAt(1000, kEndKey);
  run.backend.PressAt(1000, kKeypadEnd);
  for (int i = 0; i < 10; ++i) run.pc.DelayPass();
  EXPECT_EQ(handled_at_us, std::vector<int64_t>{1120});
  EXPECT_EQ(run.pc.keyboard.ReadKey(), "\0O"s);
}

TEST(HeadlessBackend, WaitingForInputReachesTheScriptedKeyWithoutSpinning) {
  HeadlessPc run;
  run.backend.TypeAt(60'000'000, "x");
  int waits = 0;
  while (run.pc.keyboard.BufferedKeys() == 0) {
    run.pc.WaitForInput();
    ++waits;
  }
  EXPECT_EQ(run.pc.clock.ProgramUs(), 60'000'000);
  EXPECT_EQ(waits, 6000);  // 10 ms per wait
  // A key already waiting ends the wait at once.
  run.pc.WaitForInput();
  EXPECT_EQ(run.pc.clock.ProgramUs(), 60'000'000);
}

TEST(HeadlessBackend, WaitEndsEarlyAtTheNextScriptedAction) {
  HeadlessPc run;
  run.backend.TypeAt(2500, "k");
  run.pc.WaitForInput();
  EXPECT_EQ(run.pc.clock.ProgramUs(), 2500);
  EXPECT_EQ(run.pc.keyboard.ReadKey(), "k");
}

TEST(HeadlessBackend, EndPressEndsAWaitOnlyWhenItsHandlerCanRun) {
  HeadlessPc run;
  int handled = 0;
  run.pc.keyboard.EndKeyTrap([&] { ++handled; });
  run.pc.keyboard.HoldEndKeyTrap(true);
  run.pc.keyboard.PressKey(kEndKey);
  run.pc.WaitForInput();
  EXPECT_EQ(run.pc.clock.ProgramUs(), 10'000);
  EXPECT_EQ(handled, 0);
  run.pc.keyboard.HoldEndKeyTrap(false);
  run.pc.WaitForInput();
  EXPECT_EQ(run.pc.clock.ProgramUs(), 10'000);
  EXPECT_EQ(handled, 1);
}

TEST(HeadlessBackend, StopsARunAtItsTimeOrStepLimit) {
  HeadlessPc by_time;
  by_time.backend.SetLimits(1600, UINT64_MAX);
  for (int i = 0; i < 10; ++i) by_time.pc.DelayPass();
  EXPECT_THROW(by_time.pc.DelayPass(), HeadlessLimitReached);

  HeadlessPc by_steps;
  by_steps.backend.SetLimits(INT64_MAX, 3);
  for (int i = 0; i < 3; ++i) by_steps.pc.Step();
  EXPECT_EQ(by_steps.backend.Steps(), 3u);
  EXPECT_THROW(by_steps.pc.Step(), HeadlessLimitReached);
}

}  // namespace
}  // namespace kelpo
