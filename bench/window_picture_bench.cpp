// What the window's picture costs a frame, without the display: the show of
// seed 4242 run headless, and at every frame moment (25 a second, as the
// window presents this show) the screen's changes taken into the window's
// picture and the changed rectangles scaled to a 960x720 window, each into
// pixels of its own one after another as the X11 window stages them. Only
// that work is timed; the counters give it per frame, and the screen and
// window pixels a frame changes. With cold, each frame starts with the
// caches full of other data, as after the window's sleep between frames,
// where the other programs of a busy machine run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "picture/picture_fit.h"
#include "picture/screen_pictures.h"
#include "picture/sharp_scaler.h"
#include "tools/headless_show/headless_show.h"

namespace kelpo {
namespace {

constexpr int64_t kFrameUs = 40'000;

void BM_WindowPictureFrames(benchmark::State& state) {
  const int64_t length_us = state.range(0) * 1'000'000;
  // A frame's sleep lets other programs run: with cold set, the caches are
  // filled with other data before each frame, as after a sleep.
  const bool cold = state.range(1) != 0;
  std::vector<uint8_t> other(cold ? 64 << 20 : 0);
  uint8_t stir = 0;
  double frames = 0, screen_pixels = 0, window_pixels = 0;
  for (auto _ : state) {
    tools::HeadlessShow show(4242, KELPO_BENCH_DATA_FOLDER);
    Pc& pc = show.Machine();
    GraphicsPicture picture;
    SharpScaler scaler;
    const PixelSize window{960, 720};
    scaler.Layout(GraphicsPicture::kSize, FitPicture(window));
    // As the X11 window's shared memory: room for a whole window, used from
    // the start again when full.
    std::vector<uint32_t> staging(static_cast<size_t>(window.width) * window.height);
    size_t used = 0;
    std::vector<PixelRect> changed;
    bool first = true;
    std::chrono::steady_clock::duration spent{};
    std::function<void(int64_t)> frame = [&](int64_t at_us) {
      show.Backend().At(at_us, [&, at_us](Keyboard&) {
        for (size_t i = 0; i < other.size(); i += 64) other[i] = ++stir;
        const auto start = std::chrono::steady_clock::now();
        changed.clear();
        picture.Update(pc.graphics, first, changed);
        first = false;
        for (const PixelRect& area : changed) {
          const PixelRect out = scaler.WindowArea(area);
          const size_t need = static_cast<size_t>(out.width) * out.height;
          if (used + need > staging.size()) used = 0;
          scaler.Paint(picture.Rgb(), area, {staging.data() + used, out.width, out.x, out.y}, {});
          used += need;
          screen_pixels += area.width * area.height;
          window_pixels += static_cast<double>(need);
        }
        spent += std::chrono::steady_clock::now() - start;
        ++frames;
        frame(at_us + kFrameUs);
      });
    };
    // From the start: the titles, then the effects.
    frame(0);
    show.RunGraphicsShow(length_us);
    state.SetIterationTime(std::chrono::duration<double>(spent).count());
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["us_per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["screen_px_per_frame"] = screen_pixels / frames;
  state.counters["window_px_per_frame"] = window_pixels / frames;
}
BENCHMARK(BM_WindowPictureFrames)
    ->ArgNames({"s", "cold"})
    ->Args({20, 0})
    ->Args({20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace kelpo

BENCHMARK_MAIN();
