// The ten effects of the show. Each takes the five effect parameters by
// reference, as the show loop drew them: x 1-320, y 1-200, size 1-100,
// colour 1-240, choice 1-2. What an effect changes in them is not read back.
#pragma once

#include "program/program.h"

namespace kelpo {

#define KELPO_EFFECT(Name) \
  void Name(Program& program, float& x, float& y, float& size, float& colour, float& choice)

// Colour-cycling outlines.
KELPO_EFFECT(Diamonds);     // 1
KELPO_EFFECT(Squares);      // 2
KELPO_EFFECT(SquareWeave);  // 3
KELPO_EFFECT(StarWeave);    // 4
// Box grid and tiles.
KELPO_EFFECT(BoxGrid);      // 5
KELPO_EFFECT(Tiles);        // 8
// Interludes.
KELPO_EFFECT(ClearPause);     // 6
KELPO_EFFECT(JokeEffect);     // 9
KELPO_EFFECT(MessageEffect);  // 10
// Star trail.
KELPO_EFFECT(StarTrail);    // 7

#undef KELPO_EFFECT

}  // namespace kelpo
