// What the show tests share: a fresh machine on the headless backend and
// small pictures of parts of the graphics screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/headless_machine.h"

namespace kelpo::testing {

struct ShowMachine : HeadlessMachine {
  using HeadlessMachine::HeadlessMachine;

  // The screen w x h pixels from (x0, y0), one string per row: "." for
  // attribute 0, "#" for any other.
  std::vector<std::string> Dots(int x0, int y0, int w, int h) const {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) row += pc.graphics.Pixel(x, y) == 0 ? '.' : '#';
      rows.push_back(row);
    }
    return rows;
  }
};

}  // namespace kelpo::testing
