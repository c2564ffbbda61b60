// Where the rectangles of the frames on their way to the display lie in a
// memory both sides read: one after another, the next frame's after the last
// frame's, from the start again when the memory is used up. A frame may be
// staged before its time, so what was staged but not handed over yet is
// never painted over, and what was handed over is painted over only once the
// display is known to have read it.
#pragma once

#include <cstddef>

namespace kelpo {

class StagingRing {
 public:
  explicit StagingRing(size_t capacity_pixels = 0)
      : capacity_pixels_(capacity_pixels), free_to_pixels_(capacity_pixels) {}
  size_t CapacityPixels() const { return capacity_pixels_; }

  // What must happen before a rectangle's pixels are painted where Take
  // puts them: nothing; the display must have read everything it was
  // handed; or what was staged so far must be handed over first (a frame
  // larger than the room left), and then be read.
  enum class Before { kNothing, kDisplayReads, kHandOverAndRead };
  struct Room {
    size_t offset_pixels = 0;
    Before before = Before::kNothing;
  };
  // Room for need pixels (at most the capacity) after the last taken.
  Room Take(size_t need_pixels);
  // Everything taken so far was handed to the display.
  void HandedOver() { staged_ = false; }

 private:
  size_t capacity_pixels_;
  // What is free from the last taken on: up to the end, or, since the
  // memory began again from its start, up to what was staged then.
  size_t used_pixels_ = 0;
  size_t free_to_pixels_;
  // Something was staged since the last hand-over, from staged_from_pixels_
  // on.
  bool staged_ = false;
  size_t staged_from_pixels_ = 0;
};

}  // namespace kelpo
