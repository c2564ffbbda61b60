#include "show/graphics_show.h"

#include <string>

#include "show/big_font.h"
#include "show/big_text.h"
#include "show/delay.h"
#include "show/show_loop.h"

namespace kelpo {
namespace {

constexpr float kCentred = -1;
constexpr float kDefaultLine = -1;
constexpr float kEraseColour = -9;

// Every title gets fresh position and colour variables: BigText writes its
// centred x, default y and end position back into them.
void DrawTitle(Program& program, std::string_view text, float y, float colour) {
  float x = kCentred;
  BigText(program, std::string(text), x, y, colour);
}

}  // namespace

void StartGraphicsShow(Program& program) {
  Pc& pc = program.pc;
  LoadBigFont(program);
  program.startup.LoadStage = 0;
  pc.Step();

  pc.SetGraphicsMode();
  pc.ClearScreen();
  pc.Step();

  // Drawn before the palette: while the palette is programmed, the notice
  // turns from the start-up colours into the greys of attributes 6-14.
  DrawTitle(program, kLoadingNotice, kDefaultLine, 5);
  SetUpPalette(program);
  DrawTitle(program, kLoadingNotice, kDefaultLine, kEraseColour);

  DrawTitle(program, kVersionBanner, 60, 45);
  DrawTitle(program, kMakerBanner, 100, 135);
  Delay(program, kTitlePausePasses);
  DrawTitle(program, kVersionBanner, 60, kEraseColour);
  DrawTitle(program, kMakerBanner, 100, kEraseColour);

  pc.random.Randomize(pc.clock.SecondsSinceMidnight());
  pc.Step();
  RunShowLoop(program);
}

}  // namespace kelpo
