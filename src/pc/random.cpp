// The generator is PCG32 (O'Neill's permuted congruential generator, the
// XSH RR 64/32 variant): a 64-bit linear congruential state with a permuted
// 32-bit output. It was chosen because it is small (one word of state, so a
// fresh Pc is cheap), fast enough for a draw at every drawing step, passes
// the usual statistical test batteries, and is fully specified, so a seed
// gives the same sequence on every compiler and machine; the standard
// library's engines and distributions do not promise the latter.
#include "pc/random.h"

#include <bit>
#include <cmath>

namespace kelpo {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// The one stream every sequence is drawn from (the increment, odd), so only
// the seed tells runs apart.
constexpr uint64_t kStream = 0xda3e39cb94b95bdbULL;
static_assert(kStream % 2 == 1, "a PCG increment must be odd");

}  // namespace

void RandomNumbers::Randomize(double seed) {
  // The standard PCG32 seeding: a state derived from every bit of the seed.
  state_ = 0;
  Random();
  state_ += std::bit_cast<uint64_t>(seed);
  Random();
}

float RandomNumbers::Random() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kStream;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rotation = static_cast<int>(old >> 59);
  const uint32_t output = std::rotr(xorshifted, rotation);
  // The top 24 bits over 2^24: every value is exact in a float, evenly
  // spaced, and the largest is 1 - 2^-24, so 1.0 never comes.
  return static_cast<float>(output >> 8) / 16777216.0f;
}

float RandomNumbers::RandomPick(int n) {
  return static_cast<float>(std::floor(static_cast<double>(Random()) * n) + 1);
}

}  // namespace kelpo
