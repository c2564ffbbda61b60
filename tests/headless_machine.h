// A fresh PC on the headless backend with a fresh program on it: what every
// test of the program's own routines starts from.
#pragma once

#include <cstdint>

#include "app/program.h"
#include "platform/headless/headless_backend.h"
#include "platform/pc.h"

namespace kelpo::testing {

struct HeadlessMachine {
  // start: the local date and time the clock starts at.
  explicit HeadlessMachine(const LocalTime& start = {}) : pc{backend, Clock{start}, Files{"."}, ""} {}

  // Program time counted in Delay passes.
  int64_t Passes() const { return pc.clock.ProgramUs() / kPassUs; }

  // How many pixels of the graphics screen are not attribute 0.
  int LitPixels() const {
    int lit = 0;
    for (const uint8_t a : pc.graphics.Pixels()) lit += a != 0;
    return lit;
  }

  HeadlessBackend backend;
  Pc pc;
  Program program{pc};
};

}  // namespace kelpo::testing
