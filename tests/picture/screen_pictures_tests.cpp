#include "picture/screen_pictures.h"

#include <gtest/gtest.h>

#include "pc/graphics_screen.h"

namespace kelpo {
namespace {

class GraphicsPictureTest : public testing::Test {
 protected:
  std::vector<PixelRect> Update(bool everything = false) {
    std::vector<PixelRect> changed;
    picture.Update(screen, everything, changed);
    return changed;
  }
  uint32_t At(int x, int y) const { return picture.Rgb()[y * kScreenWidth + x]; }

  GraphicsScreen screen;
  GraphicsPicture picture;
};

TEST_F(GraphicsPictureTest, OnlyPixelsWhoseColourChangedBecomeAreas) {
  Update(true);
  EXPECT_TRUE(Update().empty());
  screen.PlotPixel(10, 9, 4);   // tile 1,1
  screen.PlotPixel(17, 12, 4);  // tile 2,1: the same run of tiles
  screen.PlotPixel(319, 199, 4);
  EXPECT_EQ(Update(), (std::vector<PixelRect>{{10, 9, 8, 4}, {319, 199, 1, 1}}));
  EXPECT_EQ(At(10, 9), PaletteRgb(StartupPalette()[4]));
  EXPECT_EQ(At(11, 9), 0u);
  // Drawn over in the colours they have: nothing to show.
  screen.FillBox(0, 0, 100, 100, 0);
  screen.PlotPixel(10, 9, 4);
  EXPECT_EQ(Update(), (std::vector<PixelRect>{{17, 12, 1, 1}}));
  // Back to the colour it had two changes ago.
  screen.PlotPixel(17, 12, 4);
  EXPECT_EQ(Update(), (std::vector<PixelRect>{{17, 12, 1, 1}}));
  // Shown anew: every tile, changed or not.
  EXPECT_EQ(Update(true), (std::vector<PixelRect>{{0, 0, 320, 200}}));
}

TEST_F(GraphicsPictureTest, APaletteChangeRecoloursWhatShowsTheColour) {
  screen.FillBox(0, 0, 319, 199, 7);
  Update();
  screen.SetPaletteEntry(7, 63, 0, 32);
  EXPECT_EQ(Update(), (std::vector<PixelRect>{{0, 0, 320, 200}}));
  EXPECT_EQ(At(0, 0), 0xFF0082u);
  EXPECT_EQ(At(319, 199), 0xFF0082u);
  screen.FillBox(40, 50, 41, 52, 9);
  Update();
  // A palette entry set to the colour it has.
  screen.SetPaletteEntry(7, 63, 0, 32);
  EXPECT_TRUE(Update().empty());
  // A colour only that box shows, and one the screen does not show.
  screen.SetPaletteEntry(9, 0, 63, 0);
  screen.SetPaletteEntry(200, 0, 63, 0);
  EXPECT_EQ(Update(), (std::vector<PixelRect>{{40, 50, 2, 3}}));
}

class TextPictureTest : public testing::Test {
 protected:
  TextPictureTest() {
    glyphs['X'].fill(0x81);   // leftmost and eighth dot of every row
    glyphs[0xC4].fill(0x01);  // a line-drawing character
  }
  std::vector<PixelRect> Update(int64_t now_us, bool everything = false) {
    std::vector<PixelRect> changed;
    picture.Update(text, now_us, everything, changed);
    return changed;
  }
  uint32_t Dot(int row, int column, int dot_x, int dot_y) const {
    return picture.Rgb()[((row - 1) * 16 + dot_y) * TextPicture::kSize.width + (column - 1) * 9 + dot_x];
  }

  Cp437Glyphs glyphs{};
  TextScreen text;
  TextPicture picture{glyphs};
  static constexpr int64_t kShown = 0;
  static constexpr int64_t kBlinkedOff = kCharacterBlinkPeriodUs * 3 / 4;
};

TEST_F(TextPictureTest, DrawsGlyphsInTheirColoursWithANinthColumnForLines) {
  text.MoveCursor(1, 1, 0);
  text.SetTextColour(14, 1);
  text.PutText("X\xC4");
  Update(kShown, true);
  const uint32_t yellow = 0xFFFF55, blue = 0x0000AA;
  EXPECT_EQ(Dot(1, 1, 0, 5), yellow);
  EXPECT_EQ(Dot(1, 1, 1, 5), blue);
  EXPECT_EQ(Dot(1, 1, 7, 5), yellow);
  EXPECT_EQ(Dot(1, 1, 8, 5), blue);  // an ordinary character leaves it blank
  EXPECT_EQ(Dot(1, 2, 7, 5), yellow);
  EXPECT_EQ(Dot(1, 2, 8, 5), yellow);  // a line runs on into it
}

TEST_F(TextPictureTest, OnlyCellsWhoseLookChangedAreRedrawn) {
  text.MoveCursor(3, 5, 0);
  Update(kShown, true);
  EXPECT_TRUE(Update(kShown).empty());
  text.PutText("X X");
  EXPECT_EQ(Update(kShown), (std::vector<PixelRect>{{4 * 9, 2 * 16, 3 * 9, 16}}));
}

TEST_F(TextPictureTest, BlinkingCharactersGoOffForHalfThePeriod) {
  text.MoveCursor(2, 1, 0);
  text.SetTextColour(15 + 16, 0);
  text.PutText("X");
  text.SetTextColour(15, 0);
  text.PutText("X");
  Update(kShown, true);
  EXPECT_EQ(Dot(2, 1, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(Update(kBlinkedOff), (std::vector<PixelRect>{{0, 16, 9, 16}}));
  EXPECT_EQ(Dot(2, 1, 0, 0), 0u);
  EXPECT_EQ(Dot(2, 2, 0, 0), 0xFFFFFFu);  // the steady one stays
  Update(kCharacterBlinkPeriodUs);
  EXPECT_EQ(Dot(2, 1, 0, 0), 0xFFFFFFu);
}

TEST_F(TextPictureTest, TheCursorIsAnUnderlineThatBlinksAndCanBeHidden) {
  text.MoveCursor(4, 10, 1);
  Update(kShown, true);
  const uint32_t grey = 0xAAAAAA;
  EXPECT_EQ(Dot(4, 10, 3, 13), grey);
  EXPECT_EQ(Dot(4, 10, 3, 12), 0u);
  Update(kCursorBlinkPeriodUs * 3 / 4);
  EXPECT_EQ(Dot(4, 10, 3, 13), 0u);
  text.MoveCursor(4, 10, 0);
  Update(kShown);
  EXPECT_EQ(Dot(4, 10, 3, 13), 0u);
}

}  // namespace
}  // namespace kelpo
