#include "backends/window/staging_ring.h"

namespace kelpo {

StagingRing::Room StagingRing::Take(size_t need_pixels) {
  Room room;
  if (used_pixels_ + need_pixels > free_to_pixels_) {
    // The frame being staged began again from the start already: its own
    // first rectangles lie ahead.
    const bool frame_wrapped = staged_ && staged_from_pixels_ >= used_pixels_;
    if (!frame_wrapped && free_to_pixels_ < capacity_pixels_ &&
        used_pixels_ + need_pixels <= capacity_pixels_) {
      // Ahead lies only what the display was handed: free once it read it.
      room.before = Before::kDisplayReads;
      free_to_pixels_ = capacity_pixels_;
    } else if (!staged_ || (!frame_wrapped && need_pixels <= staged_from_pixels_)) {
      // From the start again, up to what is staged.
      room.before = Before::kDisplayReads;
      free_to_pixels_ = staged_ ? staged_from_pixels_ : capacity_pixels_;
      used_pixels_ = 0;
    } else {
      room.before = Before::kHandOverAndRead;
      staged_ = false;
      free_to_pixels_ = capacity_pixels_;
      used_pixels_ = 0;
    }
  }
  if (!staged_) {
    staged_ = true;
    staged_from_pixels_ = used_pixels_;
  }
  room.offset_pixels = used_pixels_;
  used_pixels_ += need_pixels;
  return room;
}

}  // namespace kelpo
