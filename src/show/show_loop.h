// The show loop: each cycle reads a key, clears the keyboard-state byte,
// draws the effect number and its five parameters and runs that effect.
#pragma once

#include "effects/effect.h"
#include "pc/random.h"
#include "program/program.h"

namespace kelpo {

// Six calls of Random, each a pick floor(Random * n) + 1.
EffectDraw DrawEffectParameters(RandomNumbers& random);

[[noreturn]] void RunShowLoop(Program& program);

}  // namespace kelpo
