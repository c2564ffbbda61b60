// How fast the show runs on the headless backend: the drawing operations the
// effects are made of, and an hour of show in program time, titles included.
// The goal for the hour is under 2 s of wall time on one core.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "show/graphics_show.h"
#include "support/headless_machine.h"

namespace kelpo {
namespace {

constexpr int64_t kHourUs = int64_t{3600} * 1'000'000;

void BM_PlotPixel(benchmark::State& state) {
  GraphicsScreen screen;
  int colour = 0;
  for (auto _ : state) {
    for (int y = 0; y < kScreenHeight; y += 4) {
      for (int x = 0; x < kScreenWidth; x += 4) screen.PlotPixel(x, y, ++colour);
    }
    benchmark::DoNotOptimize(screen.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * (kScreenWidth / 4) * (kScreenHeight / 4));
}
BENCHMARK(BM_PlotPixel);

// Lines as the outline effects draw them: short and long, every slope.
void BM_DrawLine(benchmark::State& state) {
  GraphicsScreen screen;
  const int length = static_cast<int>(state.range(0));
  int colour = 0;
  for (auto _ : state) {
    for (int d = 0; d < 32; ++d) screen.DrawLine(160, 100, 160 + length - d, 100 - d, ++colour);
    benchmark::DoNotOptimize(screen.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations() * 32);
}
BENCHMARK(BM_DrawLine)->Arg(10)->Arg(100)->Arg(300);

// Boxes from a tile of the box grid to the whole screen.
void BM_FillBox(benchmark::State& state) {
  GraphicsScreen screen;
  const int side = static_cast<int>(state.range(0));
  int colour = 0;
  for (auto _ : state) {
    // The 320 by 200 screen's shape, in whole pixels.
    const int bottom = side * 200 / 320 - 1;
    screen.FillBox(0, 0, side - 1, bottom, ++colour);
    benchmark::DoNotOptimize(screen.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillBox)->Arg(16)->Arg(100)->Arg(320);

// One hour of program time from the start of the graphics show: the titles,
// then the show loop with every effect the seed brings.
void BM_HourOfShow(benchmark::State& state) {
  for (auto _ : state) {
    testing::HeadlessMachine machine;
    for (JokeSlot& slot : machine.program.jokes) slot = {"A JOKE OF TWO LINES AS WIDE AS", "THE SCREEN IS"};
    machine.program.messages = {"A MESSAGE", "OF TWO LINES"};
    machine.backend.SetLimits(kHourUs, UINT64_MAX);
    try {
      StartGraphicsShow(machine.program);
    } catch (const HeadlessLimitReached&) {
    }
    state.counters["steps"] = static_cast<double>(machine.backend.Steps());
  }
  // Seconds of show per second of CPU: a slowdown of the show itself shows
  // here first.
  state.counters["show_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(kHourUs) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HourOfShow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kelpo

BENCHMARK_MAIN();
