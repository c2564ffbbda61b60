#include "picture/palette_table.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

// Levels widened by hand: 63 is 255, 32 is (32 * 255 + 31) / 63 = 130
// (0x82), 1 is 4; every attribute keeps its own entry, the last included.
TEST(PaletteTableTest, EveryAttributeTakesItsEntrysColour) {
  Palette palette{};
  palette[0] = {63, 32, 0};
  palette[1] = {1, 0, 63};
  palette[255] = {0, 63, 1};
  const PaletteTable table = TableOf(palette);
  EXPECT_EQ(table[0], 0xFF8200u);
  EXPECT_EQ(table[1], 0x0400FFu);
  EXPECT_EQ(table[254], 0x000000u);
  EXPECT_EQ(table[255], 0x00FF04u);
  const PaletteBytes bytes = BytesOf(palette);
  EXPECT_EQ((std::array<uint8_t, 6>{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]}),
            (std::array<uint8_t, 6>{0xFF, 0x82, 0x00, 0x04, 0x00, 0xFF}));
  EXPECT_EQ((std::array<uint8_t, 3>{bytes[765], bytes[766], bytes[767]}),
            (std::array<uint8_t, 3>{0x00, 0xFF, 0x04}));
}

}  // namespace
}  // namespace kelpo
