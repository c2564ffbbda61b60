#include <vector>

#include <gtest/gtest.h>

#include "pc/graphics_screen.h"
#include "show/graphics_show.h"
#include "support/show_machine.h"

namespace kelpo {
namespace {

using testing::ShowMachine;

// The palette by its ranges: ramps with their steps, lists where the steps
// are uneven, the single entries between them.
Rgb6 ByRanges(int a) {
  auto rgb = [](int r, int g, int b) {
    return Rgb6{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
  };
  auto at = [a](int first, const std::vector<int>& values) { return values.at(a - first); };
  if (a <= 30) return rgb(2 * a - 1, 2 * a - 1, 2 * a - 1);
  if (a <= 36) return rgb(0, at(31, {35, 32, 30, 27, 25, 23}), at(31, {60, 57, 54, 51, 48, 45}));
  if (a == 37) return rgb(16, 59, 42);
  if (a <= 53) return rgb(0, 0, 20 + 2 * (a - 38));
  if (a == 54) return rgb(0, 0, 51);
  if (a <= 59) return rgb(0, 0, 52 + 2 * (a - 55));
  if (a == 60) return rgb(0, 0, 63);
  if (a <= 67) return rgb(0, at(61, {63, 61, 57, 54, 51, 48, 45}), at(61, {48, 44, 41, 37, 33, 30, 26}));
  if (a <= 83) {
    return rgb(0, at(68, {62, 58, 54, 50, 48, 45, 42, 40, 37, 34, 31, 29, 27, 25, 23, 20}), 0);
  }
  if (a <= 90) return rgb(26 - 2 * (a - 84), 38 - 2 * (a - 84), 0);
  if (a <= 96) return rgb(24 + 2 * (a - 91), 5, 0);
  if (a <= 116) return rgb(51 - 2 * (a - 97), 41 - 2 * (a - 97), 0);
  if (a <= 120) return rgb(16 + 2 * (a - 117), 3, 0);
  if (a <= 126) return rgb(63, 60 - 2 * (a - 121), 0);
  if (a <= 150) return rgb(60, 52 - 2 * (a - 127), 0);
  if (a == 151) return rgb(63, 6, 0);
  if (a == 152) return rgb(63, 0, 0);
  if (a <= 177) return rgb(60 - 2 * (a - 153), 0, 0);
  if (a <= 183) return rgb(12, 0, at(178, {1, 3, 5, 8, 10, 12}));
  int purple = 0;
  if (a <= 187) purple = at(184, {14, 16, 20, 22});
  else if (a <= 191) purple = 24 + 2 * (a - 188);
  else if (a <= 198) purple = 33 + 2 * (a - 192);
  else if (a <= 202) purple = 49 + 2 * (a - 199);
  else if (a == 203) purple = 60;
  if (purple != 0) return rgb(purple, 0, purple);
  if (a <= 210) return rgb(63, at(204, {25, 30, 35, 37, 40, 42, 44}), 63);
  if (a <= 234) return rgb(0, 62 - 2 * (a - 211), 62 - 2 * (a - 211));
  return rgb(0, 18 + 2 * (a - 235), 16 + 2 * (a - 235));
}

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override { machine.pc.SetGraphicsMode(); }
  const Rgb6& Entry(int a) const { return machine.pc.graphics.Colours()[a]; }
  ShowMachine machine;
};

TEST_F(PaletteTest, EveryShowColourFollowsItsRange) {
  SetUpPalette(machine.program);
  for (int a = 1; a <= 240; ++a) {
    const Rgb6 want = ByRanges(a);
    EXPECT_EQ(Entry(a), want) << "attribute " << a << ": want " << int{want.red} << "," << int{want.green}
                              << "," << int{want.blue};
  }
}

TEST_F(PaletteTest, IrregularEntriesAreKeptAsTheyAre) {
  SetUpPalette(machine.program);
  struct Case {
    int attribute;
    Rgb6 rgb;
  };
  for (const Case& c :
       {Case{36, {0, 23, 45}}, Case{37, {16, 59, 42}}, Case{38, {0, 0, 20}}, Case{54, {0, 0, 51}},
        Case{67, {0, 45, 26}}, Case{116, {13, 3, 0}}, Case{117, {16, 3, 0}}, Case{150, {60, 6, 0}},
        Case{151, {63, 6, 0}}, Case{152, {63, 0, 0}}, Case{181, {12, 0, 8}}, Case{186, {20, 0, 20}},
        Case{192, {33, 0, 33}}, Case{199, {49, 0, 49}}, Case{203, {60, 0, 60}}, Case{234, {0, 16, 16}},
        Case{235, {0, 18, 16}}, Case{240, {0, 28, 26}}}) {
    EXPECT_EQ(Entry(c.attribute), c.rgb) << "attribute " << c.attribute;
  }
}

TEST_F(PaletteTest, LeavesZeroAndAbove240AsTheyWere) {
  for (const int a : {0, 241, 247, 248, 255}) machine.pc.graphics.SetPaletteEntry(a, 1, 2, 3);
  SetUpPalette(machine.program);
  for (const int a : {0, 241, 247, 248, 255}) EXPECT_EQ(Entry(a), (Rgb6{1, 2, 3})) << a;
}

TEST_F(PaletteTest, EraseAttributesStayBlackFromTheStartUpColours) {
  SetUpPalette(machine.program);
  for (int a = 241; a <= 255; ++a) EXPECT_EQ(Entry(a), StartupPalette()[a]) << a;
  for (const int a : {0, 248, 249, 250, 251, 252, 253, 254, 255}) EXPECT_EQ(Entry(a), Rgb6{}) << a;
}

}  // namespace
}  // namespace kelpo
