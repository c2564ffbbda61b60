#include "backends/window/buffer_turns.h"

#include <gtest/gtest.h>

#include <random>

namespace kelpo {
namespace {

constexpr PixelSize kSize{40, 30};

// A canvas painted in changing rectangles, shown each frame in one of the
// buffers as a compositor lets go of them: sometimes in turn, sometimes the
// same one again (the other still held), and in frames of many small
// rectangles as well as few. Whichever buffer is shown must equal the canvas.
TEST(BufferTurnsTest, TheBufferShownIsAlwaysTheWholeCanvas) {
  constexpr int kBuffers = 2;
  std::vector<uint32_t> canvas(kSize.width * kSize.height, 0);
  std::vector<std::vector<uint32_t>> buffers(kBuffers, canvas);
  BufferTurns turns(kBuffers, kSize);
  std::mt19937 random(7);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  int buffer = 0;
  for (int frame = 0; frame < 400; ++frame) {
    std::vector<PixelRect> changed;
    const int count = frame % 50 == 0 ? 70 : 1 + below(4);
    for (int i = 0; i < count; ++i) {
      PixelRect r{below(kSize.width), below(kSize.height), 0, 0};
      r.width = 1 + below(kSize.width - r.x);
      r.height = 1 + below(kSize.height - r.y);
      const uint32_t colour = static_cast<uint32_t>(frame * 100 + i);
      for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) canvas[y * kSize.width + x] = colour;
      }
      changed.push_back(r);
    }
    if (below(4) != 0) buffer = (buffer + 1) % kBuffers;
    turns.Show(buffer, canvas.data(), kSize.width, buffers[buffer].data(), changed);
    ASSERT_EQ(buffers[buffer], canvas) << "frame " << frame << " in buffer " << buffer;
  }
}

TEST(BufferTurnsTest, CopiesOnlyWhatTheBufferLacks) {
  std::vector<uint32_t> canvas(kSize.width * kSize.height, 0);
  std::vector<uint32_t> first(canvas.size(), 0), second(canvas.size(), 0);
  BufferTurns turns(2, kSize);
  canvas[0] = 1;
  turns.Show(0, canvas.data(), kSize.width, first.data(), {{0, 0, 1, 1}});
  canvas[5] = 2;
  turns.Show(1, canvas.data(), kSize.width, second.data(), {{5, 0, 1, 1}});
  // Pixels outside every changed rectangle are left as the buffer had them.
  canvas[9] = 3;
  turns.Show(0, canvas.data(), kSize.width, first.data(), {{0, 1, 1, 1}});
  EXPECT_EQ(first[5], 2u);
  EXPECT_EQ(first[9], 0u);
}

}  // namespace
}  // namespace kelpo
