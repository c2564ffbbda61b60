#include "picture/picture_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  for (const Case& c :
       {Case{{960, 720}, {0, 0, 960, 720}}, Case{{1920, 1080}, {240, 0, 1440, 1080}},  // bars left and right
        Case{{800, 800}, {0, 100, 800, 600}},                                          // bars above and below
        Case{{1001, 750}, {0, 0, 1000, 750}}, Case{{5, 3}, {0, 0, 4, 3}},
        Case{{1, 1}, {0, 0, 1, 1}},  // the smallest window: one pixel
        Case{{3, 1}, {1, 0, 1, 1}}}) {
    EXPECT_EQ(FitPicture(c.window), c.picture) << c.window.width << "x" << c.window.height;
  }
}

// The largest 4:3 picture worked out the slow way: the most rows that leave
// room across for 4 columns to every 3 rows, then the most columns that
// keep to 4 for every 3 of those rows; one pixel at least; centred, any odd
// pixel of the bars to the right and below.
PixelRect SlowFit(PixelSize window) {
  int height = window.height;
  while (height > 1 && 4 * height > 3 * window.width) --height;
  int width = 1;
  while (width < window.width && 3 * (width + 1) <= 4 * height) ++width;
  return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

TEST(PictureFitTest, EverySmallWindowGetsTheLargest4To3) {
  int wrong = 0;
  for (int width = 1; width <= 200; ++width) {
    for (int height = 1; height <= 200; ++height) {
      const PixelRect fit = FitPicture({width, height});
      if (fit == SlowFit({width, height})) continue;
      if (++wrong <= 5) ADD_FAILURE() << width << "x" << height;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PictureFitTest, WholeUnitsAreTheMostThatFitBothWays) {
  for (const PixelSize unit : {PixelSize{4, 3}, PixelSize{320, 240}}) {
    for (int width = 0; width <= 3 * unit.width; width += unit.width / 4) {
      for (int height = 0; height <= 3 * unit.height; height += unit.height / 3) {
        for (const PixelSize area :
             {PixelSize{width, height}, PixelSize{width - 1, height}, PixelSize{width, height - 1}}) {
          int units = 0;
          while ((units + 1) * unit.width <= area.width && (units + 1) * unit.height <= area.height) ++units;
          EXPECT_EQ(WholeUnitsThatFit(area, unit), units) << area.width << "x" << area.height;
        }
      }
    }
  }
}

// How many times each screen row shows in the 4:3 picture, by the row rule.
std::vector<int> RowRepeats(PixelSize screen) {
  std::vector<int> repeats;
  for (int row = 0; row < screen.height; ++row) {
    repeats.push_back(FourByThreeRowStart(row + 1, screen) - FourByThreeRowStart(row, screen));
  }
  return repeats;
}

// The graphics screen's 200 rows make 240 as the monitor showed them: every
// fifth row twice. The text screen's 400 dot rows make 540: of every 20,
// the 3rd, 6th, 9th, 12th, 15th, 18th and 20th twice.
TEST(FourByThreeRowsTest, RowsRepeatInTheMonitorsPattern) {
  struct Case {
    PixelSize screen;
    std::vector<int> pattern;
    int height;
  };
  for (const Case& c :
       {Case{{320, 200}, {1, 1, 1, 1, 2}, 240},
        Case{{720, 400}, {1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 2}, 540}}) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    EXPECT_EQ(FourByThreeHeight(c.screen.width), c.height);
    EXPECT_EQ(FourByThreeRowStart(0, c.screen), 0);
    EXPECT_EQ(FourByThreeRowStart(c.screen.height, c.screen), c.height);
    const std::vector<int> repeats = RowRepeats(c.screen);
    for (size_t row = 0; row < repeats.size(); ++row) {
      EXPECT_EQ(repeats[row], c.pattern[row % c.pattern.size()]) << "row " << row;
    }
  }
}

// Row by row down the picture, the screen row it shows is the one whose run
// of picture rows it lies in.
TEST(FourByThreeRowsTest, EachPictureRowShowsTheRowWhoseRunItIsIn) {
  for (const PixelSize screen : {PixelSize{320, 200}, PixelSize{720, 400}}) {
    int row = 0;
    int run_left = FourByThreeRowStart(1, screen);
    for (int row_4x3 = 0; row_4x3 < FourByThreeHeight(screen.width); ++row_4x3) {
      if (run_left == 0) {
        ++row;
        run_left = FourByThreeRowStart(row + 1, screen) - FourByThreeRowStart(row, screen);
      }
      --run_left;
      ASSERT_EQ(ScreenRowAt(row_4x3, screen), row) << "picture row " << row_4x3 << " of " << screen.height;
    }
    EXPECT_EQ(row, screen.height - 1);
  }
}

}  // namespace
}  // namespace kelpo
