#include "font/big_font.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/show_machine.h"

namespace kelpo {
namespace {

using testing::ShowMachine;

// The glyph as the table holds it, drawn back as rows of X and full stops.
std::vector<std::string> Drawing(const BigFontTable& font, int glyph) {
  std::vector<std::string> rows(9, std::string(8, '.'));
  for (int k = 0; k < 72; ++k) {
    const int column = font[glyph][2 * k];
    const int row = font[glyph][2 * k + 1];
    if (column != 0) rows.at(row - 1).at(column - 1) = 'X';
  }
  return rows;
}

int Dots(const BigFontTable& font, int glyph) {
  int dots = 0;
  for (int k = 0; k < 72; ++k) dots += font[glyph][2 * k] != 0;
  return dots;
}

class BigFontTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadBigFont(machine.program); }
  ShowMachine machine;
  const BigFontTable& font = machine.program.big_font;
};

TEST_F(BigFontTest, GlyphAHoldsEachDotsColumnAndRow) {
  const std::vector<std::vector<int>> rows = {
      {0, 0, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 0, 0}, {1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 7, 2, 8, 2},
      {1, 3, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7, 3, 8, 3}, {1, 4, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 7, 4, 8, 4},
      {1, 5, 2, 5, 3, 5, 4, 5, 5, 5, 6, 5, 7, 5, 8, 5}, {1, 6, 2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 7, 6, 8, 6},
      {1, 7, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7, 8, 7}, {1, 8, 2, 8, 0, 0, 0, 0, 0, 0, 0, 0, 7, 8, 8, 8},
      {1, 9, 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 7, 9, 8, 9},
  };
  for (int row = 0; row < 9; ++row) {
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(font[1][row * 16 + i], rows[row][i]) << "row " << row + 1 << ", number " << i;
    }
  }
}

TEST_F(BigFontTest, RingedCAndDivisionSignMatchTheirDrawings) {
  EXPECT_EQ(Drawing(font, 38),
            (std::vector<std::string>{".XXXXXX.", "X......X", "X..XX..X", "X.X..X.X", "X.X....X", "X.X..X.X",
                                      "X..XX..X", "X......X", ".XXXXXX."}));
  EXPECT_EQ(Drawing(font, 63),
            (std::vector<std::string>{"........", "........", "...XX...", "........", ".XXXXXX.", "........",
                                      "...XX...", "........", "........"}));
}

TEST_F(BigFontTest, GlyphZeroStaysEmpty) {
  for (const int16_t number : font[0]) EXPECT_EQ(number, 0);
}

// A dot holds its own cell's column and row; an empty cell holds 0, 0.
TEST_F(BigFontTest, EveryPairIsItsCellOrEmpty) {
  for (int glyph = 1; glyph <= 65; ++glyph) {
    for (int k = 0; k < 72; ++k) {
      const int column = font[glyph][2 * k];
      const int row = font[glyph][2 * k + 1];
      const bool empty = column == 0 && row == 0;
      const bool own_cell = column == k % 8 + 1 && row == k / 8 + 1;
      EXPECT_TRUE(empty || own_cell) << "glyph " << glyph << " pair " << k;
    }
  }
}

TEST_F(BigFontTest, DotCounts) {
  struct Case {
    int glyph;
    int dots;
  };
  for (const Case& c : {Case{1, 42}, Case{9, 30}, Case{36, 44}, Case{41, 28}, Case{43, 26}, Case{47, 8},
                        Case{55, 6}, Case{57, 18}, Case{64, 6}}) {
    EXPECT_EQ(Dots(font, c.glyph), c.dots) << "glyph " << c.glyph;
  }
}

TEST_F(BigFontTest, LowAndHighGlyphsKeepTheirRows) {
  EXPECT_EQ(Drawing(font, 47)[8], "XXXXXXXX");  // underscore: a full bottom row
  EXPECT_EQ(Drawing(font, 64)[8], "X.......");  // comma reaches the bottom row
  EXPECT_EQ(Drawing(font, 57)[8], "..XX....");  // semicolon too
  for (const int glyph : {42, 58, 65}) {        // circumflex, apostrophe, quote
    for (int row = 4; row < 9; ++row) EXPECT_EQ(Drawing(font, glyph)[row], "........");
  }
}

TEST(BigFontCharacterMap, CodesSelectTheirGlyphs) {
  struct Case {
    int code;
    int glyph;
  };
  for (const Case& c :
       {Case{'A', 1},  Case{'Z', 26}, Case{'1', 27}, Case{'9', 35},  Case{'0', 36}, Case{'!', 37},
        Case{'@', 38}, Case{'^', 42}, Case{'|', 49}, Case{'\\', 50}, Case{'.', 55}, Case{'\'', 58},
        Case{'-', 61}, Case{246, 63}, Case{',', 64}, Case{'"', 65},  Case{' ', 0},  Case{'a', 0},
        Case{'z', 0},  Case{'~', 0},  Case{14, 0},   Case{200, 0},   Case{0, 0}}) {
    EXPECT_EQ(BigFontGlyphForCode(static_cast<unsigned char>(c.code)), c.glyph) << "code " << c.code;
  }
}

}  // namespace
}  // namespace kelpo
