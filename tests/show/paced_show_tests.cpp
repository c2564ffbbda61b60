// The graphics show paced against a wall clock of the test's own, which moves
// only when the pacer sleeps: how often and how long a backend that the
// user watches is asked to sleep, and how soon End ends the show from a
// sleep.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/realtime_pacer.h"
#include "program/program.h"
#include "show/graphics_show.h"

namespace kelpo {
namespace {

constexpr int64_t kSecondUs = 1'000'000;
constexpr int64_t kFrameUs = kSecondUs / 60;
// The titles stand still from their drawing to the end of their pause.
constexpr int64_t kTitlePauseUs = 25001 * kPassUs;

int64_t fake_wall_us = 0;
int64_t FakeWall() { return fake_wall_us; }

struct RunOver {};

// A backend as the window's, with the test's clock: the picture "changes"
// when the graphics screen has changed tiles or palette entries.
class PacedBackend : public Backend, public PacedDisplay {
 public:
  explicit PacedBackend(int64_t limit_us) : limit_us_(limit_us) { fake_wall_us = 0; }

  struct Sleep {
    int64_t program_us;  // program time when it was asked for
    int64_t wall_us;     // the wall clock after it
  };

  // End is pressed when the wall clock reaches this.
  int64_t end_at_wall_us = INT64_MAX;
  std::vector<Sleep> sleeps;
  int presents = 0;
  // Sleeps before a present whose changes were not prepared first.
  int unprepared_sleeps = 0;
  int64_t program_origin_us = -1;
  int64_t ended_at_wall_us = -1;

  void Poll(Pc& pc) override {
    if (pc.clock.ProgramUs() > limit_us_) throw RunOver{};
    if (pacer_.Due(pc.clock.ProgramUs())) pacer_.Step(pc, *this);
  }
  void WaitForInput(Pc& pc, int64_t wait_us) override {
    pc.clock.Advance(wait_us);
    Poll(pc);
  }
  void ModeChanged(Pc&) override {}
  void ProgramEnding(Pc&, int) override {}

  void TakeInput(Pc& pc) override {
    if (program_origin_us < 0) program_origin_us = pc.clock.ProgramUs();
    if (fake_wall_us >= end_at_wall_us) PressEnd(pc);
  }
  bool PictureChanged(Pc& pc) override {
    changed_ |= pc.graphics.TakeDirtyTiles().any();
    changed_ |= pc.graphics.TakePaletteChanged();
    return changed_;
  }
  void PrepareFrame(Pc&) override { prepared_ = changed_; }
  void Present(Pc&) override {
    presents += changed_;
    changed_ = false;
    prepared_ = false;
  }
  bool SleepForInput(Pc& pc, int64_t sleep_us) override {
    unprepared_sleeps += changed_ && !prepared_;
    if (fake_wall_us + sleep_us >= end_at_wall_us) {
      fake_wall_us = std::max(fake_wall_us, end_at_wall_us);
      PressEnd(pc);
      sleeps.push_back({pc.clock.ProgramUs(), fake_wall_us});
      return true;
    }
    fake_wall_us += sleep_us;
    sleeps.push_back({pc.clock.ProgramUs(), fake_wall_us});
    return false;
  }

 private:
  void PressEnd(Pc& pc) {
    if (pressed_) return;
    pressed_ = true;
    pc.keyboard.PressKey(kEndKey);
  }

  RealtimePacer pacer_{kFrameUs, &FakeWall};
  int64_t limit_us_;
  bool changed_ = false;
  bool prepared_ = false;
  bool pressed_ = false;
};

// Runs the graphics show from its start until program time passes limit_us
// or the program ends.
void RunShow(PacedBackend& backend) {
  Pc pc{backend, Clock{}, Files{"."}, ""};
  Program program{pc};
  pc.keyboard.EndKeyTrap([&backend] {
    backend.ended_at_wall_us = fake_wall_us;
    throw ProgramEnded{kExitNormal};
  });
  try {
    StartGraphicsShow(program);
  } catch (const RunOver&) {
  } catch (const ProgramEnded&) {
  }
}

TEST(PacedShow, SleepsAtMostOnceAFrameAndEachTimeUntilTheWallClockReachesTheFrame) {
  PacedBackend backend(12 * kSecondUs);
  RunShow(backend);
  ASSERT_FALSE(backend.sleeps.empty());
  int64_t last_program_us = INT64_MIN / 2;
  for (const PacedBackend::Sleep& sleep : backend.sleeps) {
    // The whole remaining time: after the sleep wall time is where program
    // time was when it was asked for (the two started together).
    EXPECT_EQ(sleep.wall_us, sleep.program_us - backend.program_origin_us) << sleep.program_us;
    EXPECT_GE(sleep.program_us - last_program_us, kFrameUs)
        << "two sleeps in one frame at " << sleep.program_us;
    last_program_us = sleep.program_us;
  }
  // Every second of the show, titles and effects, is slept through.
  EXPECT_GE(backend.sleeps.back().wall_us, 11 * kSecondUs);
  EXPECT_GT(backend.presents, 0);
  // A frame is prepared before the sleep to its time.
  EXPECT_EQ(backend.unprepared_sleeps, 0);
}

TEST(PacedShow, TheTitlesStandingStillCostAboutOneSleepASecond) {
  PacedBackend backend(kTitlePauseUs);
  RunShow(backend);
  const int64_t standing_s = kTitlePauseUs / kSecondUs + 1;
  EXPECT_LE(static_cast<int64_t>(backend.sleeps.size()), standing_s + 2);
  // The loading notice, the palette and the banners, each shown.
  EXPECT_GE(backend.presents, 1);
}

struct EndCase {
  const char* name;
  int64_t end_at_wall_us;
};

class PacedEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(PacedEnd, EndPressedDuringASleepEndsTheShowWithinAFrame) {
  PacedBackend backend(30 * kSecondUs);
  backend.end_at_wall_us = GetParam().end_at_wall_us;
  RunShow(backend);
  ASSERT_GE(backend.ended_at_wall_us, 0) << "the show did not end";
  EXPECT_LE(backend.ended_at_wall_us - GetParam().end_at_wall_us, kFrameUs);
}

INSTANTIATE_TEST_SUITE_P(Cases, PacedEnd,
                         ::testing::Values(EndCase{"WhileTheTitlesStand", 2'500'000},
                                           EndCase{"WhileTheEffectsDraw", 7'300'000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
