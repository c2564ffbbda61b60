#include <unistd.h>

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

TEST(RealtimePacer, SleepsWhileProgramTimeRunsAheadAndDropsALongLag) {
  fake_wall_us = 5'000'000;
  RealtimePacer pacer(&FakeWall);
  EXPECT_EQ(pacer.Check(0), 0);  // sets the origin
  // 10 ms of program time in no wall time: sleep 10 ms.
  EXPECT_EQ(pacer.Check(10'000), 10'000);
  // Less than the threshold ahead: not worth a sleep.
  fake_wall_us += 9'500;
  EXPECT_EQ(pacer.Check(10'000), 0);
  // Wall time lags 50 ms behind: caught up by not sleeping, still no sleep.
  fake_wall_us += 60'500;
  EXPECT_EQ(pacer.Check(20'000), 0);
  EXPECT_EQ(pacer.Check(75'000), 5'000);
  // The machine stood still for a second: that lag is dropped, so 2 ms more
  // of program time means a 2 ms sleep, not a burst.
  fake_wall_us += 1'000'000;
  EXPECT_EQ(pacer.Check(80'000), 0);
  EXPECT_EQ(pacer.Check(82'000), 2'000);
}

TEST(RealtimePacer, LooksAtTheClockOnlyEveryMillisecondOrEveryFewHundredCalls) {
  RealtimePacer pacer(&FakeWall);
  EXPECT_TRUE(pacer.Due(0));
  pacer.Check(0);
  EXPECT_FALSE(pacer.Due(500));
  EXPECT_TRUE(pacer.Due(1'000));
  pacer.Check(1'000);
  int calls = 1;
  while (!pacer.Due(1'000)) ++calls;
  EXPECT_EQ(calls, RealtimePacer::kCallsPerCheck);
}

TEST(PlainTextRows, RowsUpToTheLastWrittenOneWithoutTrailingBlanks) {
  TextScreen text;
  text.MoveCursor(2, 2);
  text.SetTextColour(14, 1);
  text.PutText("Unknown command   ");
  text.MoveCursor(4, 80);
  text.PutText("\xCD");
  EXPECT_EQ(PlainTextRows(text),
            "\n Unknown command\n\n" + std::string(79, ' ') + "\xe2\x95\x90\n");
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
