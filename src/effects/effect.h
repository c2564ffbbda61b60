// The ten effects of the show. Each gets its own copy of the draw the show
// loop made for it (x 1-320, y 1-200, size 1-100, colour 1-240, choice 1-2):
// what an effect changes in it is its own and never read back.
#pragma once

#include <array>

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

using Effect = void (*)(Program& program, EffectDraw draw);

// Colour-cycling outlines.
void Diamonds(Program& program, EffectDraw draw);
void Squares(Program& program, EffectDraw draw);
void SquareWeave(Program& program, EffectDraw draw);
void StarWeave(Program& program, EffectDraw draw);
// Box grid and tiles.
void BoxGrid(Program& program, EffectDraw draw);
void Tiles(Program& program, EffectDraw draw);
// Interludes.
void ClearPause(Program& program, EffectDraw draw);
void JokeEffect(Program& program, EffectDraw draw);
void MessageEffect(Program& program, EffectDraw draw);
// Star trail.
void StarTrail(Program& program, EffectDraw draw);

// The effects by their numbers: effect n is kEffects[n - 1].
inline constexpr std::array<Effect, 10> kEffects = {
    Diamonds,       // 1
    Squares,        // 2
    SquareWeave,    // 3
    StarWeave,      // 4
    BoxGrid,        // 5
    ClearPause,     // 6
    StarTrail,      // 7
    Tiles,          // 8
    JokeEffect,     // 9
    MessageEffect,  // 10
};

}  // namespace kelpo
