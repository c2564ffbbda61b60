#include "font/big_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "font/big_font.h"
#include "support/show_machine.h"

namespace kelpo {
namespace {

using testing::IsEraseAttribute;
using testing::ShowMachine;

class BigTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadBigFont(machine.program);
    machine.pc.SetGraphicsMode();
  }
  // Draws with fresh colour; x and y are written back.
  void Draw(const std::string& text, float& x, float& y, float colour = 100) {
    BigText(machine.program, text, x, y, colour);
  }
  // The pixels w x h from (x0, y0): "." for 0, else attribute - base as a digit.
  std::vector<std::string> Shades(int x0, int y0, int w, int h, int base) const {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
      std::string row;
      for (int x = x0; x < x0 + w; ++x) {
        const int a = machine.pc.graphics.Pixel(x, y);
        row += a == 0 ? '.' : static_cast<char>('0' + (a - base + 256) % 256);
      }
      rows.push_back(row);
    }
    return rows;
  }
  ShowMachine machine;
};

TEST_F(BigTextTest, DrawsEachGlyphRowInColourPlusRow) {
  float x = 20, y = 30;
  Draw("A", x, y, 10);
  EXPECT_EQ(Shades(20, 30, 10, 11, 10), (std::vector<std::string>{
                                            "..........",
                                            "..111111..",
                                            ".22....22.",
                                            ".33....33.",
                                            ".44....44.",
                                            ".55555555.",
                                            ".66....66.",
                                            ".77....77.",
                                            ".88....88.",
                                            ".99....99.",
                                            "..........",
                                        }));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 30);
}

TEST_F(BigTextTest, EmptyTextTakesTheDefaultsAndDrawsNothing) {
  float x = -1, y = -1;
  Draw("", x, y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 95);
  EXPECT_EQ(machine.LitPixels(), 0);
}

// A full-width text of I's: the top row of each cell is solid, so the
// screen's top dot row shows exactly where the cells fell.
TEST_F(BigTextTest, CentringThirtyTwoCharactersFillsTheWidthAndWraps) {
  float x = -1, y = 40;
  Draw(std::string(32, 'I'), x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 50);
  const std::string top = machine.Dots(0, 41, 320, 1)[0];
  EXPECT_EQ(top.substr(0, 11), ".########..");
  EXPECT_EQ(top.substr(309), "..########.");
}

TEST_F(BigTextTest, CentringThirtyThreeCharactersStartsOffTheLeftEdge) {
  float x = -1, y = 40;
  Draw(std::string(33, 'I'), x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 50);
  const std::string top = machine.Dots(0, 41, 320, 1)[0];
  EXPECT_EQ(top.substr(0, 7), "####..#");  // the first cell's columns 5-8
  EXPECT_EQ(top.substr(313), "#..####");   // the 33rd's columns 1-4 at 316-319
  EXPECT_EQ(machine.Dots(0, 51, 320, 1)[0], std::string(320, '.'));
}

TEST_F(BigTextTest, WrapsToTheNextLineAtTheRightEdge) {
  float x = 300, y = 0;
  Draw("III", x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 10);
  EXPECT_EQ(machine.Dots(300, 1, 20, 1)[0], ".########..########.");
  EXPECT_EQ(machine.Dots(0, 11, 10, 1)[0], ".########.");
}

TEST_F(BigTextTest, LineBreakCodeStartsANewLineAndTakesItsFirstCell) {
  float x = 50, y = 20;
  Draw("I\x0eI", x, y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(machine.Dots(50, 21, 10, 1)[0], ".########.");           // before the break
  EXPECT_EQ(machine.Dots(0, 31, 20, 1)[0], "...........########.");  // after it, at x 10
  EXPECT_EQ(machine.LitPixels(), 2 * 30);
}

TEST_F(BigTextTest, LineBreakFirstDrawsNothing) {
  float x = -1, y = -1;
  Draw("\x0e", x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 105);
  EXPECT_EQ(machine.LitPixels(), 0);
}

TEST_F(BigTextTest, CharactersWithoutAGlyphStillTakeACell) {
  float x = 0, y = 0;
  Draw(" a\xC8", x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(machine.LitPixels(), 0);
}

TEST_F(BigTextTest, EraseColourCoversExactlyTheDotsDrawnInBlackAttributes) {
  float x = -1, y = 60;
  const std::string text = "KELPO @ 2.0A;,_\"Q";
  Draw(text, x, y, 45);
  const std::vector<uint8_t> drawn(machine.pc.graphics.Pixels().begin(), machine.pc.graphics.Pixels().end());
  x = -1;
  y = 60;
  Draw(text, x, y, -9);
  const auto& erased = machine.pc.graphics.Pixels();
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i] == 0) {
      ASSERT_EQ(erased[i], 0) << "pixel " << i << " was not drawn before";
    } else {
      // Row r was drawn in 45 + r; the erase puts it on (r - 9) mod 256.
      const int row = drawn[i] - 45;
      ASSERT_EQ(erased[i], (row - 9 + 256) % 256) << "pixel " << i;
      ASSERT_TRUE(IsEraseAttribute(erased[i]));
    }
  }
}

TEST_F(BigTextTest, AttributesWrapModulo256) {
  float x = 0, y = 0;
  Draw("I", x, y, 250);
  // Rows 1-9 of the I sit in column 4 of its cell: 251-255 then 0 to 3, so
  // row 6 (attribute 0) stays dark.
  EXPECT_EQ(Shades(4, 1, 1, 9, 250), (std::vector<std::string>{"1", "2", "3", "4", "5", ".", "7", "8", "9"}));
}

TEST_F(BigTextTest, OnlyMinusOneExactlyAsksForTheDefaults) {
  float x = -1.5f, y = 94.5f;
  Draw("I", x, y, 0);
  EXPECT_EQ(x, 8.5f);
  EXPECT_EQ(y, 94.5f);
  // Columns at x - 0.5 round half to even: column 1 lands on pixel 0.
  EXPECT_NE(machine.pc.graphics.Pixel(0, 96), 0);
  EXPECT_EQ(machine.pc.graphics.Pixel(7, 96), 0);
}

}  // namespace
}  // namespace kelpo
