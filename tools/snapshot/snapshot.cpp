#include "tools/snapshot/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "backends/headless/headless_backend.h"
#include "backends/headless/screen_png.h"
#include "messages/jokes_file.h"
#include "messages/message_file.h"
#include "pc/pc.h"
#include "program/program.h"
#include "show/graphics_show.h"

namespace kelpo::snapshot {
namespace {

constexpr int64_t kUsPerSecond = 1'000'000;
constexpr int64_t kUsPerDay = 86'400 * kUsPerSecond;
// The show seeds its generator once the title pause is over.
constexpr int64_t kTitlesUs = (static_cast<int64_t>(kTitlePausePasses) + 1) * kPassUs;

// Thrown once the last picture is taken, to stop the run.
struct AllTaken {};

// The clock start that makes the time of day read seed_seconds when the
// titles end; it lies on the day before for seeds in the first seconds.
LocalTime ClockStart(int seed_seconds) {
  const int64_t start_us = ((seed_seconds * kUsPerSecond - kTitlesUs) % kUsPerDay + kUsPerDay) % kUsPerDay;
  LocalTime start;
  start.day = seed_seconds * kUsPerSecond < kTitlesUs ? 4 : 5;
  start.hour = static_cast<int>(start_us / (3600 * kUsPerSecond));
  start.minute = static_cast<int>(start_us / (60 * kUsPerSecond) % 60);
  start.second = static_cast<int>(start_us / kUsPerSecond % 60);
  start.microsecond = static_cast<int>(start_us % kUsPerSecond);
  return start;
}

void LoadDataFiles(Program& program, const std::string& data_folder) {
  namespace fs = std::filesystem;
  if (fs::exists(fs::path(data_folder) / "KELPO.DAT")) {
    TextFile jokes = program.pc.files.OpenTextFile("KELPO.DAT");
    LoadJokes(program, jokes);
  }
  if (fs::exists(fs::path(data_folder) / "KELPO.ADV")) LoadMessages(program);
}

}  // namespace

std::string PictureName(int64_t moment_ms) {
  char name[32];
  std::snprintf(name, sizeof name, "show-%06lldms.png", static_cast<long long>(moment_ms));
  return name;
}

std::vector<std::string> TakeSnapshots(const Request& request) {
  std::vector<std::string> paths;
  if (request.moments_ms.empty()) return paths;
  std::filesystem::create_directories(request.out_folder);

  HeadlessBackend backend;
  Pc pc{backend, Clock{ClockStart(request.seed_seconds)}, Files{request.data_folder}, ""};
  Program program{pc};
  LoadDataFiles(program, request.data_folder);

  for (const int64_t moment_ms : request.moments_ms) {
    paths.push_back((std::filesystem::path(request.out_folder) / PictureName(moment_ms)).string());
    backend.At(moment_ms * 1000, [&pc, path = paths.back()](Keyboard&) { WriteScreenPng(pc.graphics, path); });
  }
  // Actions at one moment run in the order they were scheduled, so this one
  // stops the run after every picture of the latest moment.
  const int64_t latest_ms = *std::max_element(request.moments_ms.begin(), request.moments_ms.end());
  backend.At(latest_ms * 1000, [](Keyboard&) { throw AllTaken{}; });
  try {
    StartGraphicsShow(program);
  } catch (const AllTaken&) {
  }
  return paths;
}

}  // namespace kelpo::snapshot
