// kelpo-snapshot: runs the graphics show on the headless backend from a seed
// and writes PNG pictures of the screen at moments of program time, so that
// anyone can look at what the show draws without a display.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/headless_show/headless_show.h"
#include "tools/snapshot/snapshot.h"
#include "tools/tool_io/standard_output.h"

namespace {

constexpr const char* kUsage =
    "usage: kelpo-snapshot --seed N --ms T1,T2,... --out DIR [--data DIR]\n"
    "  --seed N    the time of day, in whole seconds since midnight (0-86399),\n"
    "              that the show seeds its random numbers with when the titles\n"
    "              end (4.00016 s of program time after the start); the same\n"
    "              seed always draws the same show\n"
    "  --ms LIST   moments of program time, in milliseconds from the start,\n"
    "              at which a picture is taken (titles end at 4000 ms)\n"
    "  --out DIR   folder for the pictures show-NNNNNNms.png (made if missing)\n"
    "  --data DIR  folder with KELPO.DAT and KELPO.ADV (default: the current\n"
    "              folder, where a missing file leaves its jokes or message out)\n";

int Usage(const std::string& complaint) {
  if (!complaint.empty()) std::cerr << "kelpo-snapshot: " << complaint << '\n';
  std::cerr << kUsage;
  return 2;
}

std::optional<long long> WholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t used = 0;
  try {
    const long long value = std::stoll(text, &used);
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  kelpo::snapshot::Request request;
  bool have_seed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") return Usage("");
    if (i + 1 >= argc) return Usage(option + " wants a value");
    const std::string value = argv[++i];
    if (option == "--seed") {
      const auto seed = WholeNumber(value);
      if (!seed || *seed < 0 || *seed > 86399) return Usage("--seed must be 0-86399");
      request.seed_seconds = static_cast<int>(*seed);
      have_seed = true;
    } else if (option == "--ms") {
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');) {
        const auto moment = WholeNumber(item);
        if (!moment || *moment < 0) return Usage("--ms wants whole milliseconds, 0 or more");
        request.moments_ms.push_back(*moment);
      }
    } else if (option == "--out") {
      request.out_folder = value;
    } else if (option == "--data") {
      const std::string problem = kelpo::tools::DataFolderProblem(value);
      if (!problem.empty()) {
        std::cerr << "kelpo-snapshot: --data: " << problem << '\n';
        return 2;
      }
      request.data_folder = value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  if (!have_seed || request.moments_ms.empty() || request.out_folder.empty()) {
    return Usage("--seed, --ms and --out are needed");
  }
  try {
    for (const std::string& path : kelpo::snapshot::TakeSnapshots(request)) std::cout << path << '\n';
  } catch (const std::exception& error) {
    std::cerr << "kelpo-snapshot: " << error.what() << '\n';
    return 1;
  }
  return kelpo::tools::FinishStandardOutput("kelpo-snapshot", 0);
}
