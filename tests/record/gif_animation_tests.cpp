#include "tools/record/gif_animation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/gif_reading.h"
#include "tools/record/picture_scale.h"

namespace kelpo {
namespace {

using record::GifAnimation;
using record::PictureScale;
using record::ScreenPicture;

// The screen row that picture row y shows on a 4:3 picture of a 200-row
// screen enlarged k times: out of every six rows of the 240, the screen's
// next five rows, the fifth of them twice.
int FourThreeRow(int y, int k) {
  const int row = y / k;
  return row / 6 * 5 + std::min(row % 6, 4);
}

struct ScaleCase {
  const char* name;
  int factor;
  bool square;
  int width, height;
};

class PictureScales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PictureScales, EachScreenRowIsShownAWholeNumberOfTimesInTheFixedPattern) {
  const ScaleCase& c = GetParam();
  const PictureScale scale(320, 200, c.factor, c.square);
  EXPECT_EQ(scale.Width(), c.width);
  ASSERT_EQ(scale.Height(), c.height);
  for (int row = 0; row < 200; ++row) {
    for (int y = scale.RowStart(row); y < scale.RowStart(row + 1); ++y) {
      ASSERT_EQ(c.square ? y / c.factor : FourThreeRow(y, c.factor), row) << "picture row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, PictureScales,
                         ::testing::Values(ScaleCase{"FourThreeAtOne", 1, false, 320, 240},
                                           ScaleCase{"FourThreeAtTwo", 2, false, 640, 480},
                                           ScaleCase{"FourThreeAtThree", 3, false, 960, 720},
                                           ScaleCase{"SquareAtOne", 1, true, 320, 200},
                                           ScaleCase{"SquareAtTwo", 2, true, 640, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text screen's 720x400 dots make 720x540, each dot row once or twice.
TEST(PictureScale, TheTextScreenIsFourThreeToo) {
  const PictureScale scale(720, 400, 1, false);
  EXPECT_EQ(scale.Width(), 720);
  ASSERT_EQ(scale.Height(), 540);
  for (int row = 0; row < 400; ++row) {
    const int times = scale.RowStart(row + 1) - scale.RowStart(row);
    EXPECT_TRUE(times == 1 || times == 2) << "dot row " << row;
  }
}

// An 8x5 screen, shown 4:3 twice enlarged: 16x12, its rows 1, 1, 1, 1, 2.
constexpr int kWidth = 8;
constexpr int kHeight = 5;

// A picture drawn in rows of digits, one colour number a pixel.
ScreenPicture Picture(const std::vector<std::string>& rows, std::vector<uint32_t> colours) {
  ScreenPicture picture;
  for (const std::string& row : rows) {
    for (const char c : row) picture.colour_numbers.push_back(static_cast<uint8_t>(c - '0'));
  }
  picture.colours = std::move(colours);
  return picture;
}

// What the viewer must see: every pixel twice across, the rows 0-3 twice
// down and row 4 four times.
std::vector<uint32_t> Seen(const ScreenPicture& picture) {
  constexpr int kRowTimes[kHeight] = {2, 2, 2, 2, 4};
  std::vector<uint32_t> seen;
  for (int y = 0; y < kHeight; ++y) {
    for (int times = 0; times < kRowTimes[y]; ++times) {
      for (int x = 0; x < kWidth * 2; ++x)
        seen.push_back(picture.colours[picture.colour_numbers[y * kWidth + x / 2]]);
    }
  }
  return seen;
}

const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
// The same but colour number 2 made yellow: a palette change.
const std::vector<uint32_t> kRecoloured = {0x000000, 0xFF0000, 0xFFFF00, 0x0000FF};

const ScreenPicture kFirst = Picture({"11000000", "10000000", "00002220", "00002220", "00000003"}, kColours);
// Two pixels drawn, far apart.
const ScreenPicture kDrawn = Picture({"11000000", "10300000", "00002220", "00002221", "00000003"}, kColours);
// Nothing drawn; number 2 shows yellow now.
const ScreenPicture kRecolour =
    Picture({"11000000", "10300000", "00002220", "00002221", "00000003"}, kRecoloured);

TEST(GifAnimation, TheViewerSeesEachPictureAsItWasOnlyTheChangedRectangleRedrawn) {
  GifAnimation animation(PictureScale(kWidth, kHeight, 2, false));
  animation.AddPicture(kFirst, 0);
  animation.AddPicture(kDrawn, 20'000);
  animation.AddPicture(kRecolour, 40'000);
  animation.AddPicture(kRecolour, 60'000);  // changes nothing: no frame
  const testing::Gif gif = testing::ReadGif(animation.Encode(80'000));

  ASSERT_EQ(gif.frames.size(), 3u);
  EXPECT_EQ(gif.width, 16);
  EXPECT_EQ(gif.height, 12);
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(gif.Shown(1), Seen(kFirst));
  EXPECT_EQ(gif.Shown(2), Seen(kDrawn));
  EXPECT_EQ(gif.Shown(3), Seen(kRecolour));
  for (const testing::GifFrame& frame : gif.frames) EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);

  // The first frame is the whole picture; the second spans from the pixel
  // at column 2, row 1 to the one at column 7, row 3; the recolouring one
  // the six pixels of number 2.
  const auto rect = [](const testing::GifFrame& f) {
    return std::vector<int>{f.left, f.top, f.width, f.height};
  };
  EXPECT_EQ(rect(gif.frames[0]), (std::vector<int>{0, 0, 16, 12}));
  EXPECT_EQ(rect(gif.frames[1]), (std::vector<int>{4, 2, 12, 6}));
  EXPECT_EQ(rect(gif.frames[2]), (std::vector<int>{8, 4, 6, 4}));

  // Two frames in the first colours make them the global table; the
  // palette change comes with its own.
  EXPECT_EQ(gif.global_colours, kColours);
  EXPECT_TRUE(gif.frames[0].local_colours.empty());
  EXPECT_TRUE(gif.frames[1].local_colours.empty());
  EXPECT_EQ(gif.frames[2].local_colours, kRecoloured);

  // The unchanged picture at 60 ms lets the last frame last on to the end.
  EXPECT_EQ(gif.frames[0].delay_hundredths, 2);
  EXPECT_EQ(gif.frames[1].delay_hundredths, 2);
  EXPECT_EQ(gif.frames[2].delay_hundredths, 4);
}

// A frame whose changing pixels take every colour of its table has no
// number left over for the pixels that stay: it draws them as they are.
TEST(GifAnimation, AFrameThatTakesEveryColourRedrawsWhatStays) {
  GifAnimation animation(PictureScale(kWidth, kHeight, 1, true));
  const ScreenPicture before =
      Picture({"00000000", "11111111", "11111111", "11111111", "11111111"}, kColours);
  const ScreenPicture after = Picture({"00010000", "02311110", "11111111", "11111111", "11111111"}, kColours);
  animation.AddPicture(before, 0);
  animation.AddPicture(after, 20'000);
  const testing::Gif gif = testing::ReadGif(animation.Encode(40'000));
  ASSERT_EQ(gif.frames.size(), 2u);
  std::vector<uint32_t> seen;
  for (const uint8_t number : after.colour_numbers) seen.push_back(kColours[number]);
  EXPECT_EQ(gif.Shown(2), seen);
}

// Frames 15 ms apart: the hundredths are rounded on the running total, so a
// frame of 1.5 is followed by one of 1.5 made 2 + 1, and none is lost.
TEST(GifAnimation, DelaysCarryTheirFractionsOn) {
  GifAnimation animation(PictureScale(kWidth, kHeight, 1, true));
  std::vector<uint32_t> greys = {0x000000, 0x111111, 0x222222, 0x333333};
  for (int i = 0; i < 4; ++i) {
    animation.AddPicture(
        Picture({"00000000", "00000000", "00000000", "00000000", std::string(8, static_cast<char>('0' + i))},
                greys),
        i * 15'000);
  }
  const testing::Gif gif = testing::ReadGif(animation.Encode(60'000));
  ASSERT_EQ(gif.frames.size(), 4u);
  std::vector<int> delays;
  for (const testing::GifFrame& frame : gif.frames) delays.push_back(frame.delay_hundredths);
  EXPECT_EQ(delays, (std::vector<int>{2, 1, 2, 1}));
}

}  // namespace
}  // namespace kelpo
