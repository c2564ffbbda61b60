// How the effects draw a random whole number: one call of Random.
#pragma once

#include <cmath>

#include "app/program.h"

namespace kelpo {

// 1 to n, each equally likely: floor(Random x n) + 1.
inline float RandomPick(Program& program, float n) {
  return std::floor(program.pc.random.Random() * n) + 1;
}

}  // namespace kelpo
