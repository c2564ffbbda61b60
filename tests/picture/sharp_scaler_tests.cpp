#include "picture/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "picture/picture_fit.h"

namespace kelpo {
namespace {

// Small screens worked by hand, one row across: black and white pixels
// repeated the whole times they fit, then stretched or squeezed linearly,
// each picture pixel taking the colour under its centre. Half and half is
// 0x7F: (255 * 128) >> 8.
TEST(SharpScalerRowTest, HandWorkedRows) {
  constexpr uint32_t k = 0x000000, w = 0xFFFFFF, half = 0x7F7F7F;
  struct Case {
    const char* name;
    std::vector<uint32_t> screen;
    std::vector<uint32_t> picture;
  };
  for (const Case& c : {
           // Doubled exactly: no pixel blends.
           Case{"2 to 4", {k, w}, {k, k, w, w}},
           // Not even twice: the middle pixel's centre lies halfway between
           // the two pixels' centres.
           Case{"2 to 3", {k, w}, {k, half, w}},
           // Doubled to 4, then stretched to 5: only the middle blends.
           Case{"2 to 5", {k, w}, {k, k, half, w, w}},
           // Tripled to 6, then stretched to 7: still one blend only.
           Case{"2 to 7", {k, w}, {k, k, k, half, w, w, w}},
           // Halved: each picture pixel halfway between two screen pixels.
           Case{"4 to 2", {k, w, w, w}, {half, w}},
       }) {
    SCOPED_TRACE(c.name);
    const int width = static_cast<int>(c.picture.size());
    SharpScaler scaler;
    scaler.Layout({static_cast<int>(c.screen.size()), 1}, {0, 0, width, 1});
    std::vector<uint32_t> out(c.picture.size(), 0xDEAD);
    scaler.Paint(c.screen.data(), {0, 0, static_cast<int>(c.screen.size()), 1}, {out.data(), width}, {});
    EXPECT_EQ(out, c.picture);
  }
}

TEST(SharpAxisTest, AWholeMultipleRepeatsEveryPixelWithoutBlending) {
  const auto samples = SharpAxis(320, 960);
  ASSERT_EQ(samples.size(), 960u);
  for (int i = 0; i < 960; ++i) {
    EXPECT_EQ(samples[i].first, i / 3) << i;
    EXPECT_EQ(samples[i].weight, 0) << i;
  }
}

// 200 rows at 720: repeated 3 times to 600, then 1.2 times linearly. Each
// screen row keeps window rows of its own, and between two screen rows at
// most two window rows blend them, weighted towards the nearer one.
TEST(SharpAxisTest, BlendsOnlyAThinBandBetweenNeighbours) {
  const auto samples = SharpAxis(200, 720);
  ASSERT_EQ(samples.size(), 720u);
  EXPECT_EQ(samples.front().first, 0);
  EXPECT_EQ(samples.back().first, 199);
  int pure_run = 0, blend_run = 0, last_weight = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const AxisSample& s = samples[i];
    if (s.weight == 0) {
      EXPECT_EQ(s.second, s.first);
      if (i > 0) {
        EXPECT_LE(s.first - samples[i - 1].first, 1) << i;
      }
      ++pure_run;
      blend_run = 0;
      continue;
    }
    EXPECT_EQ(s.second, s.first + 1) << i;
    if (blend_run == 0) {
      EXPECT_GE(pure_run, 2) << i;
      EXPECT_EQ(samples[i - 1].first, s.first) << i;
    } else {
      EXPECT_GT(s.weight, last_weight) << i;
    }
    last_weight = s.weight;
    ++blend_run;
    EXPECT_LE(blend_run, 2) << i;
    pure_run = 0;
  }
}

TEST(SharpAxisTest, ShrinkingStillShowsEveryPixelInOrder) {
  const auto samples = SharpAxis(720, 300);
  ASSERT_EQ(samples.size(), 300u);
  for (size_t i = 1; i < samples.size(); ++i) EXPECT_GE(samples[i].first, samples[i - 1].first);
  EXPECT_LE(samples.back().second, 719);
}

// A 4x2 screen at 8x5 in a 10x8 window with the picture at 1,1: columns
// doubled exactly, rows doubled and then shrunk to 5, so the middle window
// row blends the two screen rows.
class SharpScalerTest : public testing::Test {
 protected:
  void SetUp() override { scaler.Layout({4, 2}, {1, 1, 8, 5}); }
  SharpScaler scaler;
  std::vector<uint32_t> window = std::vector<uint32_t>(10 * 8, 0xDEAD);
  const std::vector<uint32_t> screen = {0x000000, 0xFFFFFF, 0x102030, 0x0000FF,
                                        0xFF0000, 0x00FF00, 0x000000, 0xFFFFFF};
};

TEST_F(SharpScalerTest, PaintsOnlyTheWindowPixelsOfTheArea) {
  // Screen pixel 1,0 (white) alone.
  const PixelRect out = scaler.Paint(screen.data(), {1, 0, 1, 1}, {window.data(), 10}, {});
  EXPECT_EQ(out, (PixelRect{3, 1, 2, 3}));
  std::set<int> painted;
  for (int i = 0; i < 80; ++i) {
    if (window[i] != 0xDEAD) painted.insert(i);
  }
  EXPECT_EQ(painted, (std::set<int>{13, 14, 23, 24, 33, 34}));
  EXPECT_EQ(window[1 * 10 + 3], 0xFFFFFFu);
  EXPECT_EQ(window[2 * 10 + 4], 0xFFFFFFu);
  // Half white, half the green below.
  EXPECT_EQ(window[3 * 10 + 3], 0x7FFF7Fu);
}

// A rectangle painted into pixels of its own, its rows one after another,
// holds what the whole window's canvas holds there.
TEST_F(SharpScalerTest, PaintsARectangleIntoPixelsOfItsOwn) {
  const PixelRect area{1, 0, 2, 2};
  const PixelRect out = scaler.Paint(screen.data(), area, {window.data(), 10}, {});
  ASSERT_EQ(out, (PixelRect{3, 1, 4, 5}));
  std::vector<uint32_t> own(static_cast<size_t>(out.width * out.height), 0xDEAD);
  EXPECT_EQ(scaler.Paint(screen.data(), area, {own.data(), out.width, out.x, out.y}, {}), out);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      EXPECT_EQ(own[y * out.width + x], window[(out.y + y) * 10 + out.x + x]) << x << "," << y;
    }
  }
}

TEST_F(SharpScalerTest, PacksChannelsWhereTheWindowWantsThem) {
  scaler.Paint(screen.data(), {2, 0, 1, 1}, {window.data(), 10}, {0, 8, 16});
  EXPECT_EQ(window[1 * 10 + 5], 0x302010u);
}

TEST_F(SharpScalerTest, AreasOffTheScreenPaintNothing) {
  EXPECT_EQ(scaler.Paint(screen.data(), {4, 0, 3, 2}, {window.data(), 10}, {}), PixelRect{});
  EXPECT_EQ(scaler.Paint(screen.data(), {0, -5, 4, 5}, {window.data(), 10}, {}), PixelRect{});
  for (const uint32_t pixel : window) EXPECT_EQ(pixel, 0xDEADu);
}

// However small the window, painting the whole screen paints every pixel of
// the picture, and each 8x8 tile of the screen reaches the window.
TEST(SharpScalerTinyTest, EveryWindowSizeShowsTheWholePicture) {
  const PixelSize screen{320, 200};
  const std::vector<uint32_t> white(320 * 200, 0xFFFFFF);
  for (const PixelSize window :
       {PixelSize{1, 1}, PixelSize{2, 2}, PixelSize{50, 40}, PixelSize{80, 60}, PixelSize{100, 60},
        PixelSize{100, 75}, PixelSize{106, 80}, PixelSize{110, 83}, PixelSize{320, 70}}) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    SharpScaler scaler;
    const PixelRect picture = FitPicture(window);
    scaler.Layout(screen, picture);
    std::vector<uint32_t> pixels(static_cast<size_t>(window.width * window.height), 0xDEAD);
    EXPECT_EQ(scaler.Paint(white.data(), {0, 0, 320, 200}, {pixels.data(), window.width}, {}), picture);
    int unpainted = 0;
    for (int y = picture.y; y < picture.y + picture.height; ++y) {
      for (int x = picture.x; x < picture.x + picture.width; ++x)
        unpainted += pixels[y * window.width + x] != 0xFFFFFF;
    }
    EXPECT_EQ(unpainted, 0);
    // With a window pixel for every 8x8 tile of the screen or more, a change
    // in the corner tile reaches the window too.
    if (picture.width >= 40 && picture.height >= 25) {
      EXPECT_GT(scaler.WindowArea({0, 0, 8, 8}).width, 0);
    }
  }
}

// The sharp picture worked out the slow way, straight from what it is: the
// screen line with each pixel repeated the whole times it fits into the
// picture (once at least), then sampled linearly at the centre of each of
// the picture's pixels, in real numbers. One channel.
std::vector<double> SlowSharpLine(const std::vector<double>& screen, int picture_length) {
  const int screen_length = static_cast<int>(screen.size());
  const int repeat = std::max(1, picture_length / screen_length);
  std::vector<double> repeated;
  for (const double level : screen) repeated.insert(repeated.end(), static_cast<size_t>(repeat), level);
  const int last = static_cast<int>(repeated.size()) - 1;
  std::vector<double> picture;
  for (int i = 0; i < picture_length; ++i) {
    const double centre =
        std::clamp((i + 0.5) * repeated.size() / picture_length - 0.5, 0.0, static_cast<double>(last));
    const int left = static_cast<int>(centre);
    const double right_share = centre - left;
    picture.push_back(repeated[left] * (1 - right_share) + repeated[std::min(left + 1, last)] * right_share);
  }
  return picture;
}

// Each window pixel is the slow picture's, across and then down, to within
// the scaler's 8-bit weights and its rounding down at each of the two
// blends (under three levels; a pixel sampled from the wrong place is off
// by scores of levels in this noise), whether
// the screen is painted whole or an area at a time: at sizes whose columns
// and rows repeat screen pixels a whole number of times, or blend between
// them, and for areas that begin and end anywhere.
TEST(SharpScalerSizesTest, EveryPixelIsTheSlowPicturesPixel) {
  const PixelSize screen{320, 200};
  std::mt19937 random(7);
  std::vector<uint32_t> rgb(320 * 200);
  for (uint32_t& pixel : rgb) pixel = random() & 0xFFFFFF;
  for (const PixelSize window : {PixelSize{960, 720}, PixelSize{1001, 733}, PixelSize{517, 389},
                                 PixelSize{331, 211}, PixelSize{1280, 1024}, PixelSize{200, 150}}) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    SharpScaler scaler;
    const PixelRect picture = FitPicture(window);
    scaler.Layout(screen, picture);
    const size_t size = static_cast<size_t>(window.width) * static_cast<size_t>(window.height);
    std::vector<uint32_t> whole(size, 0), pieces(size, 0);
    scaler.Paint(rgb.data(), {0, 0, 320, 200}, {whole.data(), window.width}, {});
    for (int y = 0; y < 200; y += 13) {
      for (int x = 0; x < 320; x += 7)
        scaler.Paint(rgb.data(), {x, y, 7, 13}, {pieces.data(), window.width}, {});
    }
    EXPECT_EQ(pieces, whole);
    int wrong = 0;
    for (const int shift : {0, 8, 16}) {
      // Across each screen row, then down each picture column.
      std::vector<std::vector<double>> across;
      for (int y = 0; y < 200; ++y) {
        std::vector<double> line;
        for (int x = 0; x < 320; ++x) line.push_back((rgb[static_cast<size_t>(y) * 320 + x] >> shift) & 0xFF);
        across.push_back(SlowSharpLine(line, picture.width));
      }
      for (int x = 0; x < picture.width; ++x) {
        std::vector<double> column;
        for (int y = 0; y < 200; ++y)
          column.push_back(across[static_cast<size_t>(y)][static_cast<size_t>(x)]);
        const std::vector<double> expected = SlowSharpLine(column, picture.height);
        for (int y = 0; y < picture.height; ++y) {
          const uint32_t pixel =
              whole[static_cast<size_t>(picture.y + y) * static_cast<size_t>(window.width) +
                    static_cast<size_t>(picture.x + x)];
          const double level = (pixel >> shift) & 0xFF;
          wrong += std::abs(level - expected[static_cast<size_t>(y)]) >= 3;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace kelpo
