// A fresh PC on the headless backend with a fresh program on it: what every
// test of the program's own routines starts from.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "backends/headless/headless_backend.h"
#include "pc/pc.h"
#include "program/program.h"

namespace kelpo::testing {

// The 80 characters of a row of the text screen as they show.
inline std::string RowText(const TextScreen& text, int row) {
  std::string shown;
  for (int column = 1; column <= kTextColumns; ++column)
    shown += static_cast<char>(text.Cell(row, column).code);
  return shown;
}

// The row as a user reads it: trailing blanks dropped, "" for a blank row.
inline std::string TrimmedRow(const TextScreen& text, int row) {
  std::string shown = RowText(text, row);
  return shown.erase(shown.find_last_not_of(' ') + 1);
}

// A whole number 1 to n drawn as the show draws it: floor(Random x n) + 1,
// the product taken in double precision.
inline int Pick(RandomNumbers& random, int n) {
  return static_cast<int>(std::floor(static_cast<double>(random.Random()) * n)) + 1;
}

// How many pixels of a picture of the graphics screen are not attribute 0.
inline int LitPixels(std::span<const uint8_t> pixels) {
  int lit = 0;
  for (const uint8_t a : pixels) lit += a != 0;
  return lit;
}

// True for the attributes the erase colour draws in, black in every palette
// the show runs with.
inline bool IsEraseAttribute(uint8_t attribute) { return attribute == 0 || attribute >= 248; }

struct HeadlessMachine {
  // start: the local date and time the clock starts at; tail: the command
  // tail the program was started with.
  explicit HeadlessMachine(const LocalTime& start = {}, const std::string& tail = "")
      : pc{backend, Clock{start}, Files{"."}, tail} {}

  // Program time counted in Delay passes.
  int64_t Passes() const { return pc.clock.ProgramUs() / kPassUs; }

  // How many pixels of the graphics screen are not attribute 0.
  int LitPixels() const { return testing::LitPixels(pc.graphics.Pixels()); }

  HeadlessBackend backend;
  Pc pc;
  Program program{pc};
};

}  // namespace kelpo::testing
