// What the drawing-effect tests share: a fresh machine on the headless
// backend, pictures of small parts of the graphics screen, the pace in
// drawing steps, and seeds that make the effects' random draws come out as a
// test needs them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_machine.h"

namespace kelpo::testing {

// A Speed of 1.5 makes two Delay passes per drawing step: an effect that
// ignored Speed, or did not take the whole passes of it, is off by a factor.
inline constexpr float kTestSpeed = 1.5f;
inline constexpr int64_t kStepUs = 2 * kPassUs;

struct Machine : HeadlessMachine {
  Machine() { program.settings.Speed = kTestSpeed; }

  // Program time counted in drawing steps of the test speed.
  double DrawingSteps() const { return static_cast<double>(pc.clock.ProgramUs()) / kStepUs; }

  // The screen w x h pixels from (x0, y0), one string per row: "." for
  // attribute 0, else the attribute as one hexadecimal digit ("?" above 15).
  std::vector<std::string> Picture(int x0, int y0, int w, int h) const {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) {
        const int a = pc.graphics.Pixel(x, y);
        row += a == 0 ? '.' : a < 16 ? "0123456789ABCDEF"[a] : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Keeps a picture of the whole screen as it stands once program time
  // reaches at_us (the first step boundary from then on).
  void SnapshotAt(int64_t at_us, std::vector<uint8_t>& into) {
    backend.At(at_us, [this, &into](Keyboard&) {
      into.assign(pc.graphics.Pixels().begin(), pc.graphics.Pixels().end());
    });
  }
};

inline uint8_t PixelOf(const std::vector<uint8_t>& screen, int x, int y) {
  return screen.at(static_cast<size_t>(y) * kScreenWidth + x);
}

// The whole numbers an effect draws from the generator as it stands, one
// Pick per range.
inline std::vector<int> NextPicks(RandomNumbers random, const std::vector<int>& ranges) {
  std::vector<int> picks;
  for (const int n : ranges) picks.push_back(Pick(random, n));
  return picks;
}

// Seeds the machine's generator so that the picks over ranges are exactly
// wanted (the test fails when no seed gives them).
inline void SeedForPicks(Machine& machine, const std::vector<int>& ranges,
                         const std::function<bool(const std::vector<int>&)>& wanted) {
  for (double seed = 1; seed < 200000; ++seed) {
    RandomNumbers random;
    random.Randomize(seed);
    if (wanted(NextPicks(random, ranges))) {
      machine.pc.random.Randomize(seed);
      return;
    }
  }
  FAIL() << "no seed gives the wanted draws";
}

inline void SeedForPicks(Machine& machine, const std::vector<int>& ranges, const std::vector<int>& wanted) {
  SeedForPicks(machine, ranges, [&](const std::vector<int>& picks) { return picks == wanted; });
}

// How many Random calls lie between two states of the generator (up to 20).
inline int DrawsBetween(RandomNumbers before, RandomNumbers after) {
  const float next_after = after.Random();
  const float second_after = after.Random();
  for (int draws = 0; draws <= 20; ++draws) {
    RandomNumbers probe = before;
    for (int i = 0; i < draws; ++i) probe.Random();
    if (probe.Random() == next_after && probe.Random() == second_after) return draws;
  }
  return -1;
}

}  // namespace kelpo::testing
