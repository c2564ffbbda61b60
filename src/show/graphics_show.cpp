#include "show/graphics_show.h"

#include "font/big_font.h"
#include "font/big_text.h"
#include "program/delay.h"
#include "show/show_loop.h"

namespace kelpo {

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
