#include "show/show_loop.h"

#include <string>

#include "effects/effect.h"
#include "text/exit_report.h"

namespace kelpo {
namespace {

void RunEffect(Program& program, EffectDraw& draw) {
  float& x = draw.x;
  float& y = draw.y;
  float& size = draw.size;
  float& colour = draw.colour;
  float& choice = draw.choice;
  switch (static_cast<int>(draw.effect)) {
    case 1: Diamonds(program, x, y, size, colour, choice); break;
    case 2: Squares(program, x, y, size, colour, choice); break;
    case 3: SquareWeave(program, x, y, size, colour, choice); break;
    case 4: StarWeave(program, x, y, size, colour, choice); break;
    case 5: BoxGrid(program, x, y, size, colour, choice); break;
    case 6: ClearPause(program, x, y, size, colour, choice); break;
    case 7: StarTrail(program, x, y, size, colour, choice); break;
    case 8: Tiles(program, x, y, size, colour, choice); break;
    case 9: JokeEffect(program, x, y, size, colour, choice); break;
    case 10: MessageEffect(program, x, y, size, colour, choice); break;
  }
}

}  // namespace

EffectDraw DrawEffectParameters(RandomNumbers& random) {
  EffectDraw draw;
  draw.effect = random.RandomPick(10);
  draw.choice = random.RandomPick(2);
  draw.x = random.RandomPick(320);
  draw.y = random.RandomPick(200);
  draw.size = random.RandomPick(100);
  draw.colour = random.RandomPick(240);
  return draw;
}

void RunShowLoop(Program& program) {
  Pc& pc = program.pc;
  for (;;) {
    const std::string last_key = pc.keyboard.ReadKey();
    // With AnyKeyEnds 0 the key is dropped: only End ends the show.
    if (!last_key.empty() && program.settings.AnyKeyEnds == 1) ShowExitReport(program);
    pc.Step();

    // Every lock and shift state off, every cycle: the End-key trap only
    // matches End while Shift, Ctrl, Alt, Num Lock and Caps Lock are off, so
    // this keeps End working whatever the user toggles during the show.
    pc.keyboard.SetKeyboardFlags(0);
    pc.Step();

    // Drawn afresh every cycle: nothing an effect changed in them is read
    // back by the next one.
    EffectDraw draw = DrawEffectParameters(pc.random);
    pc.Step();
    RunEffect(program, draw);
  }
}

}  // namespace kelpo
