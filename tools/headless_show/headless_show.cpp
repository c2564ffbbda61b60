#include "tools/headless_show/headless_show.h"

#include <filesystem>

#include "messages/jokes_file.h"
#include "messages/message_file.h"
#include "show/graphics_show.h"
#include "text/text_show.h"

namespace kelpo::tools {
namespace {

constexpr int64_t kUsPerSecond = 1'000'000;
constexpr int64_t kUsPerDay = 86'400 * kUsPerSecond;
// The show seeds its generator once the title pause is over.
constexpr int64_t kTitlesUs = (static_cast<int64_t>(kTitlePausePasses) + 1) * kPassUs;

// Thrown at the stop moment, to end the run.
struct Stopped {};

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

}  // namespace

HeadlessShow::HeadlessShow(int seed_seconds, const std::string& data_folder)
    : data_folder_(data_folder),
      pc_{backend_, Clock{ClockStart(seed_seconds)}, Files{data_folder}, ""},
      program_{pc_} {}

void HeadlessShow::StopAt(int64_t stop_us) {
  backend_.At(stop_us, [](Keyboard&) { throw Stopped{}; });
}

void HeadlessShow::RunGraphicsShow(int64_t stop_us) {
  namespace fs = std::filesystem;
  if (fs::exists(fs::path(data_folder_) / "KELPO.DAT")) {
    TextFile jokes = pc_.files.OpenTextFile("KELPO.DAT");
    LoadJokes(program_, jokes);
  }
  if (fs::exists(fs::path(data_folder_) / "KELPO.ADV")) LoadMessages(program_);
  StopAt(stop_us);
  try {
    StartGraphicsShow(program_);
  } catch (const Stopped&) {
  }
}

void HeadlessShow::RunTextShow(int64_t stop_us) {
  StopAt(stop_us);
  try {
    kelpo::RunTextShow(program_);
  } catch (const Stopped&) {
  }
}

}  // namespace kelpo::tools
