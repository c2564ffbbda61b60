#include "show/show_loop.h"

#include <string>

#include "text/exit_report.h"

namespace kelpo {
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
    // With AnyKeyEnds off the key is dropped: only End ends the show.
    if (!last_key.empty() && program.settings.AnyKeyEnds) ShowExitReport(program);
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
    kEffects[static_cast<size_t>(draw.effect) - 1](program, draw);
  }
}

}  // namespace kelpo
