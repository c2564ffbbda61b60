// The show loop: each cycle reads a key, clears the keyboard-state byte,
// draws the effect number and its five parameters and runs that effect.
#pragma once

#include "pc/random.h"
#include "program/program.h"

namespace kelpo {

// One cycle's random numbers, drawn in this order.
struct EffectDraw {
  float effect = 0;  // 1-10: which effect runs
  float choice = 0;  // 1-2
  float x = 0;       // 1-320
  float y = 0;       // 1-200
  float size = 0;    // 1-100
  float colour = 0;  // 1-240
};

// Six calls of Random, each a pick floor(Random * n) + 1.
EffectDraw DrawEffectParameters(RandomNumbers& random);

[[noreturn]] void RunShowLoop(Program& program);

}  // namespace kelpo
