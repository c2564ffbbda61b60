// A fresh PC on the headless backend, and readers of the text screen that
// the tests of the text screens share.
#pragma once

#include <string>

#include "support/headless_machine.h"

namespace kelpo::testing {

struct TextScreenFixture : HeadlessMachine {
  // The 80 characters of a row as they show.
  std::string RowText(int row) const { return testing::RowText(pc.text, row); }
  // True when every cell of the row is a blank in light grey on black.
  bool RowBlank(int row) const {
    for (int column = 1; column <= kTextColumns; ++column)
      if (!(pc.text.Cell(row, column) == TextCell{})) return false;
    return true;
  }
};

// The text padded with blanks to a full row.
inline std::string Padded(const std::string& text, int start_column = 1) {
  std::string row(static_cast<size_t>(start_column - 1), ' ');
  row += text;
  row.resize(kTextColumns, ' ');
  return row;
}

}  // namespace kelpo::testing
