/*
 * Runs either show on a virtual PC and ends it by an exception: an action scheduled for the stop
 * time throws, which unwinds the show back to the run method that started it.
 */
#include "tools/headless_show/headless_show.h"

#include <filesystem>

#include "messages/jokes_file.h"
#include "messages/message_file.h"
#include "show/graphics_show.h"
#include "text/text_show.h"

namespace kelpo::tools {
namespace {

// Thrown at the stop moment, to end the run.
struct Stopped {};

}  // namespace

// The PC is built from the backend and the program from the PC, so these members must stay
// declared in that order.
HeadlessShow::HeadlessShow(int seed_seconds, const std::string& data_folder)
    : data_folder_(data_folder),
      pc_{backend_, Clock{SeededClockStart(seed_seconds)}, Files{data_folder}, ""},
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
    // Unqualified, the name would find this member function instead.
    kelpo::RunTextShow(program_);
  } catch (const Stopped&) {
  }
}

}  // namespace kelpo::tools
