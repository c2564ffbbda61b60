#include "program/delay.h"

#include <cmath>
#include <cstdint>

namespace kelpo {

void Delay(Program& program, const float& count) {
  // The count is read once: a pass may run the End-key handler, and nothing
  // it does may stretch or cut short a delay already under way.
  const double taken = count;
  // A pass is made while the pass counter (0, 1, 2, ...) is at most the
  // count, so floor(count) + 1 passes; a negative count (or NaN) makes none.
  if (!(taken >= 0)) return;
  const int64_t passes = static_cast<int64_t>(std::floor(taken)) + 1;
  for (int64_t pass = 0; pass < passes; ++pass) program.pc.DelayPass();
}

}  // namespace kelpo
