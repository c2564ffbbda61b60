/*
 * Checks the frame lengths WindowFramesFor gives for a display's refresh rate, for text and for
 * graphics.
 */
#include "backends/window/window_frames.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

TEST(WindowFramesTest, GraphicsAtMostThirtyAFrameOfWholeRefreshes) {
  struct Case {
    int refresh_hz;
    int64_t text_us;
    // Whole refreshes are counted before rounding down: at 144 Hz five refreshes last 34'722,
    // while five times the rounded 6'944 would be 34'720.
    int64_t graphics_us;
  };
  for (const Case& c : {Case{60, 16'666, 33'333},  // every second refresh
                        Case{75, 13'333, 40'000},  // every third: 25 a second
                        Case{144, 6'944, 34'722},  // every fifth
                        Case{50, 20'000, 40'000},  // every second
                        Case{30, 33'333, 33'333},  // every refresh
                        Case{24, 41'666, 41'666}}) {
    const WindowFrames frames = WindowFramesFor(c.refresh_hz);
    EXPECT_EQ(frames.text_us, c.text_us) << c.refresh_hz << " Hz";
    EXPECT_EQ(frames.graphics_us, c.graphics_us) << c.refresh_hz << " Hz";
  }
}

}  // namespace
}  // namespace kelpo
