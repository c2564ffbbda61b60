#include "show/graphics_show.h"

#include "font/big_font.h"
#include "font/big_text.h"
#include "program/delay.h"
#include "show/show_loop.h"

namespace kelpo {

LocalTime SeededClockStart(int seed_seconds) {
  constexpr int64_t kUsPerSecond = 1'000'000;
  constexpr int64_t kUsPerDay = 86'400 * kUsPerSecond;
  // The show seeds its generator once the title pause is over.
  constexpr int64_t kTitlesUs = (static_cast<int64_t>(kTitlePausePasses) + 1) * kPassUs;
  const int64_t start_us = ((seed_seconds * kUsPerSecond - kTitlesUs) % kUsPerDay + kUsPerDay) % kUsPerDay;
  LocalTime start;
  start.day = seed_seconds * kUsPerSecond < kTitlesUs ? 4 : 5;
  start.hour = static_cast<int>(start_us / (3600 * kUsPerSecond));
  start.minute = static_cast<int>(start_us / (60 * kUsPerSecond) % 60);
  start.second = static_cast<int>(start_us / kUsPerSecond % 60);
  start.microsecond = static_cast<int>(start_us % kUsPerSecond);
  return start;
}

void StartGraphicsShow(Program& program) {
  Pc& pc = program.pc;
  LoadBigFont(program);
  program.startup.LoadStage = kLoadStageNone;
  pc.Step();

  pc.SetGraphicsMode();
  pc.ClearScreen();
  pc.Step();

  // Drawn before the palette: while the palette is programmed, the notice
  // turns from the start-up colours into the greys of attributes 6-14.
  DrawCentredBigText(program, kLoadingNotice, kBigTextDefaultLine, 5);
  SetUpPalette(program);
  DrawCentredBigText(program, kLoadingNotice, kBigTextDefaultLine, kBigTextEraseColour);

  DrawCentredBigText(program, kVersionBanner, 60, 45);
  DrawCentredBigText(program, kMakerBanner, 100, 135);
  Delay(program, kTitlePausePasses);
  DrawCentredBigText(program, kVersionBanner, 60, kBigTextEraseColour);
  DrawCentredBigText(program, kMakerBanner, 100, kBigTextEraseColour);

  pc.random.Randomize(pc.clock.SecondsSinceMidnight());
  pc.Step();
  RunShowLoop(program);
}

}  // namespace kelpo
