#include "backends/terminal/terminal_answers.h"

#include <string>

#include <gtest/gtest.h>

namespace kelpo {
namespace {

TEST(TerminalAnswerParsing, ReadsSixelAndTheCellSizeFromTheAnswers) {
  struct Case {
    const char* name;
    std::string sequence;
    bool taken, attributes_came, sixel;
    int cell_width_px, cell_height_px;
  };
  const Case cases[] = {
      {"vt340 with sixel", "\x1b[?63;1;2;4;6;9;15;22c", true, true, true, 0, 0},
      {"sixel as the last feature", "\x1b[?62;4c", true, true, true, 0, 0},
      {"no sixel", "\x1b[?62;22c", true, true, false, 0, 0},
      {"the class alone 4 is no sixel", "\x1b[?4c", true, true, false, 0, 0},
      {"feature 44 is no sixel", "\x1b[?62;44c", true, true, false, 0, 0},
      {"linux console", "\x1b[?6c", true, true, false, 0, 0},
      {"cell size", "\x1b[6;20;10t", true, false, false, 10, 20},
      {"text area size is no cell", "\x1b[4;480;640t", false, false, false, 0, 0},
      {"a zero cell", "\x1b[6;0;10t", false, false, false, 0, 0},
      {"secondary attributes", "\x1b[>41;390;0c", false, false, false, 0, 0},
      {"a key", "\x1b[1;5A", false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    TerminalAnswers answers;
    EXPECT_EQ(TakeTerminalAnswer(c.sequence, answers), c.taken) << c.name;
    EXPECT_EQ(answers.attributes_came, c.attributes_came) << c.name;
    EXPECT_EQ(answers.sixel, c.sixel) << c.name;
    EXPECT_EQ(answers.cell_width_px, c.cell_width_px) << c.name;
    EXPECT_EQ(answers.cell_height_px, c.cell_height_px) << c.name;
  }
}

TEST(PixelPictureLayout, TakesTheLargestWholeScaleAboveTheLastRowCentredOnCells) {
  struct Case {
    int columns, rows, cell_width_px, cell_height_px;
    int scale, first_row, first_column;
  };
  for (const Case c : {Case{80, 25, 10, 20, 2, 1, 9},     // 800x480 above the last row
                       Case{80, 24, 10, 20, 1, 6, 25},    // 460 rows left: 320x240
                       Case{100, 40, 6, 13, 1, 11, 24},   // 600x507: 640 is too wide
                       Case{200, 60, 10, 20, 4, 6, 37},
                       Case{80, 25, 0, 0, 0, 1, 1},       // the terminal did not say
                       Case{30, 25, 10, 20, 0, 1, 1}}) {  // 300 pixels wide
    const PixelPictureLayout layout =
        PixelLayoutFor(c.columns, c.rows, c.cell_width_px, c.cell_height_px);
    const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_EQ(layout.scale, c.scale) << name;
    EXPECT_EQ(layout.first_row, c.first_row) << name;
    EXPECT_EQ(layout.first_column, c.first_column) << name;
    if (c.scale > 0) {
      EXPECT_EQ(layout.width_px, 320 * c.scale) << name;
      EXPECT_EQ(layout.height_px, 240 * c.scale) << name;
    }
  }
}

}  // namespace
}  // namespace kelpo
