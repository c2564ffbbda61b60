// Random numbers: a uniform single-precision real in [0, 1), never 1.0.
// Without Randomize the sequence starts from a fixed state, so every run that
// never seeds it draws the same values.
#pragma once

#include <cstdint>

namespace kelpo {

class RandomNumbers {
 public:
  void Randomize(double seed);
  float Random();
  // A whole number 1 to n, each equally likely: floor(Random x n) + 1. The
  // product is taken in double precision, where it is exact: in single
  // precision a few values just below a whole number round up to it and
  // land in the next pick.
  float RandomPick(int n);

 private:
  uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace kelpo
