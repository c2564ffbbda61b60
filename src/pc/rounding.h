// Rounding of the reals the program hands to the screen services.
//
// The program's numbers are reals; a screen operation uses the nearest
// integer, and a value exactly half-way goes to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2), as the program's arithmetic has always rounded.
#pragma once

#include <cmath>

#include "pc/errors.h"

namespace kelpo {

// The nearest integral value, halves to even, whatever rounding mode the
// processor is in. NaN and infinities come back unchanged.
inline double RoundHalfEven(double value) {
  const double nearest = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return nearest;
}

// A number the program hands to a screen service, rounded; error 5 unless it
// is in low..high (NaN never is).
inline int AllowedNumber(double value, int low, int high) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= low && rounded <= high)) throw RunTimeError{kIllegalFunctionCall};
  return static_cast<int>(rounded);
}

}  // namespace kelpo
