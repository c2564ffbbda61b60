#include "backends/window/buffer_turns.h"

#include <cstring>

namespace kelpo {

namespace {

// More rectangles owed than this, and the buffer is given the whole canvas.
constexpr size_t kMostOwed = 64;

}  // namespace

BufferTurns::BufferTurns(int buffers, PixelSize size) : size_(size), owed_(static_cast<size_t>(buffers)) {}

void BufferTurns::Show(int buffer, const uint32_t* canvas, int canvas_pitch, uint32_t* pixels,
                       const std::vector<PixelRect>& changed) {
  const auto copy = [&](const PixelRect& r) {
    for (int y = r.y; y < r.y + r.height; ++y) {
      std::memcpy(pixels + static_cast<size_t>(y) * size_.width + r.x,
                  canvas + static_cast<size_t>(y) * canvas_pitch + r.x, static_cast<size_t>(r.width) * 4);
    }
  };
  std::vector<PixelRect>& owed = owed_[static_cast<size_t>(buffer)];
  for (const PixelRect& r : owed) copy(r);
  for (const PixelRect& r : changed) copy(r);
  owed.clear();
  const PixelRect whole{0, 0, size_.width, size_.height};
  for (std::vector<PixelRect>& other : owed_) {
    if (&other == &owed || (other.size() == 1 && other[0] == whole)) continue;
    if (other.size() + changed.size() > kMostOwed) {
      other.assign(1, whole);
    } else {
      other.insert(other.end(), changed.begin(), changed.end());
    }
  }
}

}  // namespace kelpo
