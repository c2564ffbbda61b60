#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "backends/terminal/key_input.h"
#include "backends/terminal/plain_backend.h"
#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/pc.h"
#include "pc/plain_text.h"
#include "pc/realtime_pacer.h"

namespace kelpo {
namespace {

int64_t fake_wall_us = 0;
int64_t FakeWall() { return fake_wall_us; }

// A display that always has something new and sleeps on the test's clock.
class RecordedDisplay : public PacedDisplay {
 public:
  std::vector<int64_t> sleeps;
  int presents = 0;
  void TakeInput(Pc&) override {}
  bool PictureChanged(Pc&) override { return true; }
  void Present(Pc&) override { ++presents; }
  bool SleepForInput(Pc&, int64_t sleep_us) override {
    sleeps.push_back(sleep_us);
    fake_wall_us += sleep_us;
    return false;
  }
};

class NoBackend : public Backend {
 public:
  void Poll(Pc&) override {}
  void WaitForInput(Pc&, int64_t) override {}
  void ModeChanged(Pc&) override {}
  void ProgramEnding(Pc&, int) override {}
};

TEST(RealtimePacer, SleepsWhileProgramTimeRunsAheadAndDropsALongLag) {
  constexpr int64_t kFrameUs = 10'000;
  fake_wall_us = 5'000'000;
  NoBackend backend;
  Pc pc(backend, Clock(), Files("."), "");
  RecordedDisplay display;
  RealtimePacer pacer(kFrameUs, &FakeWall);
  const auto step_at = [&](int64_t program_us) {
    pc.clock.Advance(program_us - pc.clock.ProgramUs());
    display.sleeps.clear();
    pacer.Step(pc, display);
    return display.sleeps;
  };
  using Sleeps = std::vector<int64_t>;
  EXPECT_EQ(step_at(0), Sleeps{});  // sets the origin
  // A frame of program time in no wall time: the whole frame is slept.
  EXPECT_EQ(step_at(10'000), Sleeps{10'000});
  // Wall time lags 50 ms behind: caught up by not sleeping.
  fake_wall_us += 60'000;
  EXPECT_EQ(step_at(20'000), Sleeps{});
  EXPECT_EQ(step_at(75'000), Sleeps{5'000});
  // The machine stood still for a second: that lag is dropped, so a frame
  // more of program time means a sleep of a frame, not a burst.
  fake_wall_us += 1'000'000;
  EXPECT_EQ(step_at(85'000), Sleeps{});
  EXPECT_EQ(step_at(95'000), Sleeps{10'000});
  // Every frame but the late one at 20 ms was shown.
  EXPECT_EQ(display.presents, 5);
}

TEST(RealtimePacer, LooksAtTheClockOnlyAtAFrameOrEveryFewHundredCalls) {
  NoBackend backend;
  Pc pc(backend, Clock(), Files("."), "");
  RecordedDisplay display;
  RealtimePacer pacer(10'000, &FakeWall);
  EXPECT_TRUE(pacer.Due(0));
  pacer.Step(pc, display);
  EXPECT_FALSE(pacer.Due(5'000));
  EXPECT_TRUE(pacer.Due(10'000));
  pacer.Step(pc, display);
  int calls = 1;
  while (!pacer.Due(0)) ++calls;
  EXPECT_EQ(calls, RealtimePacer::kCallsPerStep);
}

TEST(PlainTextRows, RowsUpToTheLastWrittenOneWithoutTrailingBlanks) {
  TextScreen text;
  text.MoveCursor(2, 2);
  text.SetTextColour(14, 1);
  text.PutText("Unknown command   ");
  text.MoveCursor(4, 80);
  text.PutText("\xCD");
  EXPECT_EQ(PlainTextRows(text), "\n Unknown command\n\n" + std::string(79, ' ') + "\xe2\x95\x90\n");
  EXPECT_EQ(PlainTextRows(TextScreen()), "");
}

TEST(PlainBackend, TheGraphicsShowEndsTheProgramWithNoDisplay) {
  PlainBackend backend;
  Pc pc(backend, Clock(), Files("."), "");
  try {
    pc.SetGraphicsMode();
    FAIL() << "graphics mode went on without a display";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, kExitNoDisplay);
  }
}

// Keys from a pipe: an ESC may begin a sequence while more can come; once
// the pipe is closed it is the Esc key, and the input is no longer watched.
TEST(KeyInput, AnOpenSequenceIsTakenAsItStandsAtTheEndOfInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  KeyInput input(ends[0]);
  Keyboard keyboard;
  ASSERT_EQ(write(ends[1], "a\x1b", 2), 2);
  input.Take(keyboard, 0);
  EXPECT_EQ(keyboard.ReadKey(), "a");
  EXPECT_EQ(keyboard.BufferedKeys(), 0);
  EXPECT_TRUE(input.Pending());
  EXPECT_EQ(input.WatchedFd(), ends[0]);

  close(ends[1]);
  input.Take(keyboard, 0);
  EXPECT_EQ(keyboard.ReadKey(), "\x1b");
  EXPECT_FALSE(input.Pending());
  EXPECT_EQ(input.WatchedFd(), -1);
  close(ends[0]);
}

}  // namespace
}  // namespace kelpo
