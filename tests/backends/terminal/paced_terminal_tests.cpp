// The terminal and plain backends paced against a wall clock of the test's
// own, which moves only when they sleep: the graphics show in a pty of the
// test's own and the text show written to no terminal, how often and how
// long they sleep, how soon End ends the show from a sleep, and that the
// pacing changes nothing the program draws.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "backends/terminal/key_input.h"
#include "backends/terminal/plain_backend.h"
#include "backends/terminal/terminal_backend.h"
#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/pc.h"
#include "program/program.h"
#include "show/graphics_show.h"
#include "text/text_show.h"

namespace kelpo {
namespace {

constexpr int64_t kSecondUs = 1'000'000;
constexpr int64_t kGraphicsFrameUs = kSecondUs / 30;
// A terminal's frames, whichever screen it shows.
constexpr int64_t kTerminalFrameUs = kSecondUs / 30;

struct RunOver {};

struct Sleep {
  int64_t program_us;  // program time when it was asked for
  int64_t wall_us;     // the wall clock after it
};

// The test's clock, and what the run under it did. One run at a time.
struct FakeLine {
  int64_t wall_us = 0;
  Pc* pc = nullptr;
  int64_t limit_us = 0;
  // End is typed when the wall clock reaches this, by type_end.
  int64_t end_at_wall_us = INT64_MAX;
  std::function<void()> type_end;
  int in_fd = -1;
  std::vector<Sleep> sleeps;
};
FakeLine line;

int64_t FakeWall() { return line.wall_us; }

bool Readable(int fd, int timeout_ms) {
  pollfd watched{fd, POLLIN, 0};
  return fd >= 0 && poll(&watched, 1, timeout_ms) > 0;
}

bool FakeWait(int fd, int64_t sleep_us) {
  const int64_t program_us = line.pc->clock.ProgramUs();
  if (program_us > line.limit_us) throw RunOver{};
  if (line.wall_us + sleep_us >= line.end_at_wall_us) {
    line.wall_us = std::max(line.wall_us, line.end_at_wall_us);
    line.end_at_wall_us = INT64_MAX;
    line.type_end();
    // The key is on its way through the terminal; the sleep ends with it.
    return Readable(line.in_fd, 1000);
  }
  line.wall_us += sleep_us;
  line.sleeps.push_back({program_us, line.wall_us});
  return Readable(fd, 0);
}

constexpr InputClock kFakeClock{&FakeWall, &FakeWait};

void StartLine(int in_fd, int64_t limit_us) {
  line = FakeLine{};
  line.in_fd = in_fd;
  line.limit_us = limit_us;
}

// Runs show on pc until the program ends or runs past the limit; the wall
// time End ended it at, -1 for none.
int64_t RunShow(Pc& pc, void (*show)(Program&)) {
  line.pc = &pc;
  Program program{pc};
  int64_t ended_at_wall_us = -1;
  pc.keyboard.EndKeyTrap([&ended_at_wall_us] {
    ended_at_wall_us = line.wall_us;
    throw ProgramEnded{kExitNormal};
  });
  try {
    show(program);
  } catch (const RunOver&) {
  } catch (const ProgramEnded&) {
  }
  return ended_at_wall_us;
}

// Every sleep lasts until the wall clock reaches program time (the two
// started together, at 0), and no two come within one frame of program time.
void ExpectWholeSleepsAtMostOneAFrame(int64_t frame_us) {
  ASSERT_FALSE(line.sleeps.empty());
  int64_t last_program_us = INT64_MIN / 2;
  for (const Sleep& sleep : line.sleeps) {
    EXPECT_EQ(sleep.wall_us, sleep.program_us) << "a sleep cut short";
    EXPECT_GE(sleep.program_us - last_program_us, frame_us)
        << "two sleeps in one frame at " << sleep.program_us;
    last_program_us = sleep.program_us;
  }
}

// A terminal of the test's own, 80x25, that has answered the start-up's
// questions; what the program writes is read away as it comes.
class TestTerminal {
 public:
  TestTerminal() {
    setenv("TERM", "xterm-256color", 1);
    setenv("COLORTERM", "truecolor", 1);
    winsize size{25, 80, 0, 0};
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    Type("\x1b[1;1R\x1b[?1;2c");
    reader_ = std::thread([this] {
      char bytes[65536];
      while (!done_) {
        if (Readable(master_, 10)) written_ += std::max<ssize_t>(read(master_, bytes, sizeof bytes), 0);
      }
    });
  }
  ~TestTerminal() {
    done_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }
  void Type(const char* keys) { ASSERT_GT(write(master_, keys, strlen(keys)), 0); }
  int Slave() const { return slave_; }
  int64_t Written() const { return written_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> done_{false};
  std::atomic<int64_t> written_{0};
  std::thread reader_;
};

// The PC of a run with no pacing at all, stopped at the first step boundary
// at or past a moment of program time.
class StopAt : public Backend {
 public:
  explicit StopAt(int64_t program_us) : program_us_(program_us) {}
  void Poll(Pc& pc) override {
    if (pc.clock.ProgramUs() >= program_us_) throw RunOver{};
  }
  void WaitForInput(Pc& pc, int64_t wait_us) override { pc.clock.Advance(wait_us); }
  void ModeChanged(Pc&) override {}
  void ProgramEnding(Pc&, int) override {}

 private:
  int64_t program_us_;
};

TEST(PacedTerminal, SleepsAtMostOnceAFrameUntilTheFrameAndDrawsWhatTheShowDraws) {
  TestTerminal terminal;
  StartLine(terminal.Slave(), 8 * kSecondUs);
  std::unique_ptr<TerminalBackend> backend =
      TerminalBackend::Open(terminal.Slave(), terminal.Slave(), -1, kFakeClock);
  ASSERT_NE(backend, nullptr);
  Pc pc{*backend, Clock{}, Files{"."}, ""};
  RunShow(pc, StartGraphicsShow);
  ExpectWholeSleepsAtMostOneAFrame(kGraphicsFrameUs);
  // The titles, then the effects: every second of the show slept through.
  EXPECT_GE(line.sleeps.back().wall_us, 7 * kSecondUs);
  const std::vector<Sleep> sleeps = line.sleeps;
  // The titles stand from their drawing for 25001 passes (4 s): a sleep a
  // second or so while they stand, none a frame.
  const int64_t standing_from_us = sleeps.front().program_us;
  const int64_t standing_us = 25001 * kPassUs;
  int standing_sleeps = 0;
  for (const Sleep& sleep : sleeps) standing_sleeps += sleep.program_us < standing_from_us + standing_us;
  EXPECT_LE(standing_sleeps, standing_us / kSecondUs + 3);
  EXPECT_GT(terminal.Written(), 0);

  // The same show with no pacing, stopped where the paced one was: the same
  // picture in the same colours.
  StopAt unpaced_backend(pc.clock.ProgramUs());
  Pc unpaced{unpaced_backend, Clock{}, Files{"."}, ""};
  RunShow(unpaced, StartGraphicsShow);
  EXPECT_EQ(unpaced.clock.ProgramUs(), pc.clock.ProgramUs());
  EXPECT_TRUE(unpaced.graphics.Pixels() == pc.graphics.Pixels());
  EXPECT_TRUE(unpaced.graphics.Colours() == pc.graphics.Colours());
}

TEST(PacedTerminal, TheTextShowSleepsAtMostThirtyTimesASecondAndShowsWhatTheShowDraws) {
  TestTerminal terminal;
  StartLine(terminal.Slave(), 6 * kSecondUs);
  std::unique_ptr<TerminalBackend> backend =
      TerminalBackend::Open(terminal.Slave(), terminal.Slave(), -1, kFakeClock);
  ASSERT_NE(backend, nullptr);
  Pc pc{*backend, Clock{}, Files{"."}, ""};
  RunShow(pc, RunTextShow);
  // Its cells change at every step of 60 a second; the frames come at 30.
  ExpectWholeSleepsAtMostOneAFrame(kTerminalFrameUs);
  EXPECT_GE(line.sleeps.size(), 5u * 30u) << "the show drew nothing the terminal slept for";
  EXPECT_GE(line.sleeps.back().wall_us, 5 * kSecondUs);

  StopAt unpaced_backend(pc.clock.ProgramUs());
  Pc unpaced{unpaced_backend, Clock{}, Files{"."}, ""};
  RunShow(unpaced, RunTextShow);
  EXPECT_EQ(unpaced.clock.ProgramUs(), pc.clock.ProgramUs());
  int different = 0;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      different += !(unpaced.text.Cell(row, column) == pc.text.Cell(row, column));
    }
  }
  EXPECT_EQ(different, 0);
}

struct EndCase {
  const char* name;
  int64_t end_at_wall_us;
};

class PacedTerminalEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(PacedTerminalEnd, EndTypedDuringASleepEndsTheShowWithinAFrame) {
  TestTerminal terminal;
  StartLine(terminal.Slave(), 30 * kSecondUs);
  line.end_at_wall_us = GetParam().end_at_wall_us;
  line.type_end = [&terminal] { terminal.Type("\x1b[F"); };
  std::unique_ptr<TerminalBackend> backend =
      TerminalBackend::Open(terminal.Slave(), terminal.Slave(), -1, kFakeClock);
  ASSERT_NE(backend, nullptr);
  Pc pc{*backend, Clock{}, Files{"."}, ""};
  const int64_t ended_at_wall_us = RunShow(pc, StartGraphicsShow);
  ASSERT_GE(ended_at_wall_us, 0) << "the show did not end";
  EXPECT_LE(ended_at_wall_us - GetParam().end_at_wall_us, kGraphicsFrameUs);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacedTerminalEnd,
                         ::testing::Values(EndCase{"WhileTheTitlesStand", 2'500'000},
                                           EndCase{"WhileTheEffectsDraw", 7'300'000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text show with no terminal: nothing could show it, so it ends as it
// begins, before a sleep or a key, as the graphics show does.
TEST(PacedPlain, TheTextShowEndsAsItBegins) {
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  StartLine(keys[0], 30 * kSecondUs);
  {
    PlainBackend backend(keys[0], -1, kFakeClock);
    Pc pc{backend, Clock{}, Files{"."}, ""};
    Program program{pc};
    int exit_code = -1;
    try {
      RunTextShow(program);
    } catch (const ProgramEnded& ended) {
      exit_code = ended.exit_code;
    } catch (const RunOver&) {
    }
    EXPECT_EQ(exit_code, kExitNoDisplay);
    EXPECT_TRUE(line.sleeps.empty());
    EXPECT_EQ(pc.clock.ProgramUs(), 0);
  }
  close(keys[0]);
  close(keys[1]);
}

}  // namespace
}  // namespace kelpo
