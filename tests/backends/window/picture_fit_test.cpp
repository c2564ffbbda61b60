#include "backends/window/picture_fit.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "backends/window/sharp_scaler.h"

namespace kelpo {
namespace {

TEST(PictureFitTest, StartSizeIs960x720OrTheLargest4To3ThatFits) {
  EXPECT_EQ(StartWindowSize({1920, 1080}), (PixelSize{960, 720}));
  EXPECT_EQ(StartWindowSize({960, 720}), (PixelSize{960, 720}));
  EXPECT_EQ(StartWindowSize({1366, 700}), (PixelSize{932, 699}));
  EXPECT_EQ(StartWindowSize({800, 1200}), (PixelSize{800, 600}));
}

TEST(PictureFitTest, PictureIsTheLargestCentred4To3) {
  struct Case {
    PixelSize window;
    PixelRect picture;
  };
  for (const Case& c : {Case{{960, 720}, {0, 0, 960, 720}},
                        Case{{1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
                        Case{{800, 800}, {0, 100, 800, 600}},      // bars above and below
                        Case{{1001, 750}, {0, 0, 1000, 750}},
                        Case{{5, 3}, {0, 0, 4, 3}},
                        Case{{1, 1}, {0, 0, 1, 1}},  // the smallest window: one pixel
                        Case{{3, 1}, {1, 0, 1, 1}}}) {
    EXPECT_EQ(FitPicture(c.window), c.picture) << c.window.width << "x" << c.window.height;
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
  for (const PixelSize window : {PixelSize{1, 1}, PixelSize{2, 2}, PixelSize{50, 40}, PixelSize{80, 60},
                                 PixelSize{100, 60}, PixelSize{100, 75}, PixelSize{106, 80},
                                 PixelSize{110, 83}, PixelSize{320, 70}}) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    SharpScaler scaler;
    const PixelRect picture = FitPicture(window);
    scaler.Layout(screen, picture);
    std::vector<uint32_t> pixels(static_cast<size_t>(window.width * window.height), 0xDEAD);
    EXPECT_EQ(scaler.Paint(white.data(), {0, 0, 320, 200}, {pixels.data(), window.width}, {}), picture);
    int unpainted = 0;
    for (int y = picture.y; y < picture.y + picture.height; ++y) {
      for (int x = picture.x; x < picture.x + picture.width; ++x) unpainted += pixels[y * window.width + x] != 0xFFFFFF;
    }
    EXPECT_EQ(unpainted, 0);
    // With a window pixel for every 8x8 tile of the screen or more, a change
    // in the corner tile reaches the window too.
    if (picture.width >= 40 && picture.height >= 25) {
      EXPECT_GT(scaler.WindowArea({0, 0, 8, 8}).width, 0);
    }
  }
}

// Each window pixel is its column's and its row's samples of the screen
// blended, across and then down, whether the screen is painted whole or an
// area at a time: at sizes whose columns and rows repeat screen pixels a
// whole number of times, or blend between them, and for areas that begin
// and end anywhere.
TEST(SharpScalerSizesTest, EveryPixelIsTheBlendOfItsSamples) {
  const PixelSize screen{320, 200};
  std::mt19937 random(7);
  std::vector<uint32_t> rgb(320 * 200);
  for (uint32_t& pixel : rgb) pixel = random() & 0xFFFFFF;
  const auto blend = [](uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const uint32_t channel = (((a >> shift) & 0xFF) * (256 - weight) + ((b >> shift) & 0xFF) * weight) >> 8;
      out |= channel << shift;
    }
    return out;
  };
  for (const PixelSize window : {PixelSize{960, 720}, PixelSize{1001, 733}, PixelSize{517, 389},
                                 PixelSize{331, 211}, PixelSize{1280, 1024}}) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    SharpScaler scaler;
    const PixelRect picture = FitPicture(window);
    scaler.Layout(screen, picture);
    const size_t size = static_cast<size_t>(window.width) * static_cast<size_t>(window.height);
    std::vector<uint32_t> whole(size, 0), pieces(size, 0);
    scaler.Paint(rgb.data(), {0, 0, 320, 200}, {whole.data(), window.width}, {});
    for (int y = 0; y < 200; y += 13) {
      for (int x = 0; x < 320; x += 7) scaler.Paint(rgb.data(), {x, y, 7, 13}, {pieces.data(), window.width}, {});
    }
    EXPECT_EQ(pieces, whole);
    const std::vector<AxisSample> columns = SharpAxis(320, picture.width);
    const std::vector<AxisSample> rows = SharpAxis(200, picture.height);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
      const AxisSample& row = rows[static_cast<size_t>(y)];
      for (int x = 0; x < picture.width; ++x) {
        const AxisSample& column = columns[static_cast<size_t>(x)];
        const auto across = [&](int screen_row) {
          const uint32_t* line = &rgb[static_cast<size_t>(screen_row) * 320];
          return blend(line[column.first], line[column.second], column.weight);
        };
        const uint32_t expected = blend(across(row.first), across(row.second), row.weight);
        wrong += whole[static_cast<size_t>(picture.y + y) * static_cast<size_t>(window.width) + static_cast<size_t>(picture.x + x)] != expected;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace kelpo
