// What a recording costs: 20 s of show at scale 2 (640x480), from the start
// (titles and the first effects) and from later on, for a few seeds. The
// goal is a file of at most 3 MB made in under 2 s of wall time; each run
// prints its time and its file size.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tools/record/show_recording.h"

namespace kelpo {
namespace {

void BM_RecordTwentySeconds(benchmark::State& state) {
  record::Request request;
  request.seed_seconds = static_cast<int>(state.range(0));
  request.from_us = state.range(1) * 1'000'000;
  request.length_us = 20'000'000;
  request.factor = 2;
  // No data files: the jokes and message interludes show nothing, which
  // leaves the drawing effects the whole time.
  request.data_folder = "/nonexistent";
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = record::RecordShow(request).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_RecordTwentySeconds)
    ->ArgNames({"seed", "from_s"})
    ->ArgsProduct({{1, 777, 4242, 12345, 50000}, {0, 30, 300}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace kelpo
BENCHMARK_MAIN();
