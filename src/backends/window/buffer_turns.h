// The buffers a compositor is handed in turn, each brought up to date with
// the canvas just before it is shown. While the compositor reads one, the
// frames go into the others, so what a buffer lacks when its turn comes is
// the changes of every frame shown since it was last shown itself.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture_fit.h"

namespace kelpo {

class BufferTurns {
 public:
  // buffers buffers of size pixels each, all like the canvas to begin with.
  BufferTurns(int buffers, PixelSize size);

  // Copies into pixels (buffer number buffer, size.width pixels a row) what
  // it lacks of canvas (canvas_pitch pixels a row), the rectangles changed
  // in this frame included; the other buffers lack those from now on.
  void Show(int buffer, const uint32_t* canvas, int canvas_pitch, uint32_t* pixels,
            const std::vector<PixelRect>& changed);

 private:
  PixelSize size_;
  std::vector<std::vector<PixelRect>> owed_;
};

}  // namespace kelpo
