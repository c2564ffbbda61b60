/*
 * Runs a show on the headless backend and ends it by exception: an action scheduled for the stop
 * moment throws, and the run catches that once it has unwound the show's calls. Run-time errors of
 * the program are rethrown as std::runtime_error, worded with the file being read or the moment
 * reached.
 */
#include "tools/headless_show/headless_show.h"

#include <filesystem>
#include <stdexcept>

#include "messages/jokes_file.h"
#include "messages/message_file.h"
#include "pc/errors.h"
#include "show/graphics_show.h"
#include "text/text_show.h"
#include "tools/tool_io/error_words.h"

namespace kelpo::tools {
namespace {

// Thrown at the stop moment, to end the run.
struct Stopped {};

}  // namespace

// Members are built in declaration order, and pc_ takes backend_ as program_ takes pc_, so the
// class must keep that order.
HeadlessShow::HeadlessShow(int seed_seconds, const std::string& data_folder)
    : data_folder_(data_folder),
      pc_{backend_, Clock{SeededClockStart(seed_seconds)}, Files{data_folder}, ""},
      program_{pc_} {}

void HeadlessShow::StopAt(int64_t stop_us) {
  backend_.At(stop_us, [](Keyboard&) { throw Stopped{}; });
}

std::string DataFolderProblem(const std::string& folder) {
  namespace fs = std::filesystem;
  // With an error code these queries return false on failure instead of throwing.
  std::error_code error;
  if (!fs::is_directory(folder, error)) return folder + " is no folder";
  if (!fs::exists(fs::path(folder) / "KELPO.DAT", error)) return folder + " holds no KELPO.DAT";
  return "";
}

void HeadlessShow::LoadDataFiles() {
  namespace fs = std::filesystem;
  if (data_loaded_) return;
  data_loaded_ = true;
  // Names the file in hand for the catch below, so it must change before the second read.
  const char* reading = "KELPO.DAT";
  try {
    if (fs::exists(fs::path(data_folder_) / "KELPO.DAT")) {
      TextFile jokes = pc_.files.OpenTextFile("KELPO.DAT");
      LoadJokes(program_, jokes);
    }
    reading = "KELPO.ADV";
    if (fs::exists(fs::path(data_folder_) / "KELPO.ADV")) LoadMessages(program_);
  } catch (const RunTimeError& error) {
    throw std::runtime_error((fs::path(data_folder_) / reading).string() +
                             " cannot be read: " + ErrorWords(error.number));
  }
}

void HeadlessShow::RunGraphicsShow(int64_t stop_us) {
  LoadDataFiles();
  StopAt(stop_us);
  Run([this] { StartGraphicsShow(program_); });
}

void HeadlessShow::RunTextShow(int64_t stop_us) {
  StopAt(stop_us);
  // Unqualified, the name would find this member function instead.
  Run([this] { kelpo::RunTextShow(program_); });
}

void HeadlessShow::Run(const std::function<void()>& show) {
  try {
    show();
  } catch (const Stopped&) {
  } catch (const RunTimeError& error) {
    // Whole milliseconds, rounded down: 1234567 us reads as 1234 ms.
    throw std::runtime_error("the show stopped at " + std::to_string(pc_.clock.ProgramUs() / 1000) +
                             " ms with " + ErrorWords(error.number));
  }
}

}  // namespace kelpo::tools
