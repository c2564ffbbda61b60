#include "show/graphics_show.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "font/big_font.h"
#include "pc/errors.h"
#include "support/big_text_pictures.h"
#include "support/show_machine.h"

namespace kelpo {
namespace {

using testing::BigTextPicture;
using testing::IsEraseAttribute;
using testing::LitPixels;
using testing::PaintPicture;
using testing::PictureDots;
using testing::PictureOf;
using testing::ReadBigTextPictures;

constexpr int64_t kSecondUs = 1'000'000;
constexpr int64_t kPauseEndUs = 25001 * kPassUs;
constexpr LocalTime kStart{1993, 8, 5, 13, 45, 10, 0};

// What the screen holds at one step boundary.
struct Moment {
  int64_t us = 0;
  bool graphics = false;
  Rgb6 colour6;     // the first attribute the loading notice is drawn in
  int notice_dots;  // pixels of attributes 6-14 on the notice's rows 96-104
  int title_dots;   // pixels in the banners' attributes 46-54 and 136-144
};

// Records every step boundary of the titles and types a key during the
// pause, so that the show loop ends the show at its first cycle.
class TitlesBackend : public Backend {
 public:
  void Poll(Pc& pc) override {
    const GraphicsScreen& screen = pc.graphics;
    Moment moment{pc.clock.ProgramUs(), pc.Mode() == DisplayMode::kGraphics, screen.Colours()[6], 0, 0};
    if (moment.graphics) {
      for (int y = 96; y <= 104; ++y) {
        for (int x = 0; x < kScreenWidth; ++x)
          moment.notice_dots += screen.Pixel(x, y) >= 6 && screen.Pixel(x, y) <= 14;
      }
      for (const uint8_t a : screen.Pixels())
        moment.title_dots += (a >= 46 && a <= 54) || (a >= 136 && a <= 144);
    }
    moments.push_back(moment);
    if (moment.us >= 2 * kSecondUs && titles.empty()) {
      // The erased notice's dots are black: only what is seen counts.
      for (const uint8_t a : screen.Pixels()) titles.push_back(IsEraseAttribute(a) ? 0 : a);
    }
    if (moment.us >= 1 * kSecondUs && !key_typed) {
      pc.keyboard.PressKey(KeyStroke::Character(' '));
      key_typed = true;
    }
  }
  void WaitForInput(Pc&, int64_t) override {}
  void ModeChanged(Pc&) override {}
  void ProgramEnding(Pc&, int) override {}

  std::vector<Moment> moments;
  std::vector<uint8_t> titles;  // the visible screen 2 s into the pause
  bool key_typed = false;
};

// The loading notice and the banners as they should stand, in rows of X and
// full stops.
const std::map<std::string, BigTextPicture>& TitlePictures() {
  static const auto pictures = ReadBigTextPictures(KELPO_SHOW_FIXTURES "/titles.txt");
  return pictures;
}

class GraphicsShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.startup.LoadStage = 2;
    program.startup.UsageText = " 3";
    EXPECT_THROW(StartGraphicsShow(program), ProgramEnded);
  }
  TitlesBackend backend;
  Pc pc{backend, Clock{kStart}, Files{"."}, ""};
  Program program{pc};
};

TEST_F(GraphicsShowTest, LoadingNoticeShowsInStartUpColoursUntilThePaletteIsSet) {
  const int notice = PictureDots(PictureOf(TitlePictures(), std::string(kLoadingNotice), 95));
  size_t drawn = 0;
  while (drawn < backend.moments.size() && backend.moments[drawn].notice_dots != notice) ++drawn;
  ASSERT_LT(drawn, backend.moments.size()) << "the notice never stood whole";
  EXPECT_TRUE(backend.moments[drawn].graphics);
  EXPECT_EQ(backend.moments[drawn].colour6, StartupPalette()[6]);

  size_t recoloured = drawn;
  while (recoloured < backend.moments.size() && !(backend.moments[recoloured].colour6 == Rgb6{11, 11, 11}))
    ++recoloured;
  ASSERT_LT(recoloured, backend.moments.size()) << "attribute 6 was never programmed";
  EXPECT_EQ(backend.moments[recoloured].notice_dots, notice) << "erased before the palette was set";

  size_t banners = recoloured;
  while (banners < backend.moments.size() && backend.moments[banners].title_dots == 0) ++banners;
  ASSERT_LT(banners, backend.moments.size());
  EXPECT_EQ(backend.moments[banners].notice_dots, 0) << "banners drawn over the notice";
}

TEST_F(GraphicsShowTest, BannersStandCentredForTheWholePause) {
  std::vector<uint8_t> expected(kScreenWidth * kScreenHeight, 0);
  PaintPicture(expected, PictureOf(TitlePictures(), std::string(kVersionBanner), 60), 45);
  PaintPicture(expected, PictureOf(TitlePictures(), std::string(kMakerBanner), 100), 135);
  EXPECT_TRUE(backend.titles == expected);
  const int titles = LitPixels(backend.titles);
  for (const Moment& moment : backend.moments) {
    if (moment.us > 0 && moment.us < kPauseEndUs) {
      ASSERT_EQ(moment.title_dots, titles) << moment.us;
    }
  }
  EXPECT_EQ(backend.moments.back().title_dots, 0);
}

TEST_F(GraphicsShowTest, LeavesABlackScreenAndSeedsFromTheTimeOfDay) {
  // The key typed during the titles ended the show at the first cycle,
  // before any effect drew or drew a number.
  EXPECT_EQ(pc.Mode(), DisplayMode::kText);
  for (const uint8_t a : pc.graphics.Pixels()) ASSERT_TRUE(IsEraseAttribute(a));
  EXPECT_GT(LitPixels(pc.graphics.Pixels()), 0) << "the erased dots keep their attributes 248-255";
  EXPECT_EQ(program.startup.LoadStage, 0);

  Clock at_seeding{kStart};
  at_seeding.Advance(kPauseEndUs);
  RandomNumbers seeded;
  seeded.Randomize(at_seeding.SecondsSinceMidnight());
  const float first = pc.random.Random();
  EXPECT_EQ(first, seeded.Random());
  // The seed is 13:45:14 as a single-precision count of seconds, 49514.0;
  // the published PCG32 generator's first output for it on this generator's
  // stream is 0x23dba066, worked out from the generator's definition.
  EXPECT_EQ(static_cast<double>(first) * 16777216.0, 0x23dba066 >> 8);
}

TEST(MakerBanner, IsThirtyTwoCharactersTheFontDraws) {
  EXPECT_EQ(kMakerBanner.size(), 32u);
  for (const char c : kMakerBanner) {
    EXPECT_TRUE(c == ' ' || BigFontGlyphForCode(static_cast<unsigned char>(c)) != 0) << c;
  }
}

}  // namespace
}  // namespace kelpo
