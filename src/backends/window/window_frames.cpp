#include "backends/window/window_frames.h"

namespace kelpo {

WindowFrames WindowFramesFor(int refresh_hz) {
  constexpr int64_t kSecondUs = 1'000'000;
  const int refreshes_a_frame =
      (refresh_hz + WindowFrames::kMaxGraphicsHz - 1) / WindowFrames::kMaxGraphicsHz;
  return {kSecondUs / refresh_hz, kSecondUs * refreshes_a_frame / refresh_hz};
}

}  // namespace kelpo
