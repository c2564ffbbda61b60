#include "backends/window/staging_ring.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kelpo {
namespace {

// A stretch of the memory: [from, to).
struct Stretch {
  size_t from = 0;
  size_t to = 0;
  bool Overlaps(const Stretch& other) const { return from < other.to && other.from < to; }
};

bool OverlapsAny(const Stretch& stretch, const std::vector<Stretch>& others) {
  for (const Stretch& other : others) {
    if (stretch.Overlaps(other)) return true;
  }
  return false;
}

// Frames of random rectangles, some staged ahead of their hand-over, some
// larger than half the memory. What a rectangle is given never lies over
// what is staged and not handed over, nor over what was handed over and
// may not have been read yet; and a frame of at most half the memory is
// never handed over before its time.
TEST(StagingRingTest, NothingOnItsWayIsPaintedOver) {
  constexpr size_t kCapacity = 1000;
  StagingRing ring(kCapacity);
  std::mt19937 random(11);
  std::vector<Stretch> staged, unread;
  int early = 0;
  for (int frame = 0; frame < 20000; ++frame) {
    const bool large = frame % 5 == 0;
    const size_t frame_limit = large ? kCapacity : kCapacity / 2;
    size_t frame_pixels = 0;
    const int rectangles = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < rectangles; ++i) {
      const size_t need = 1 + random() % (large ? kCapacity / 3 : kCapacity / 12);
      if (frame_pixels + need > frame_limit) break;
      frame_pixels += need;
      const StagingRing::Room room = ring.Take(need);
      if (room.before == StagingRing::Before::kHandOverAndRead) {
        ASSERT_TRUE(large) << "frame " << frame << " of " << frame_pixels << " pixels handed over early";
        ++early;
        staged.clear();
        unread.clear();
      } else if (room.before == StagingRing::Before::kDisplayReads) {
        unread.clear();
      }
      const Stretch taken{room.offset_pixels, room.offset_pixels + need};
      ASSERT_LE(taken.to, kCapacity);
      ASSERT_FALSE(OverlapsAny(taken, staged)) << "frame " << frame << ": over what is staged";
      ASSERT_FALSE(OverlapsAny(taken, unread)) << "frame " << frame << ": over what may be unread";
      staged.push_back(taken);
    }
    // The frame is handed over at its time.
    ring.HandedOver();
    unread.insert(unread.end(), staged.begin(), staged.end());
    staged.clear();
  }
  // The large frames did not always fit.
  EXPECT_GT(early, 0);
}

}  // namespace
}  // namespace kelpo
