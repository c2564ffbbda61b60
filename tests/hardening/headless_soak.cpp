// kelpo-headless-soak: runs the graphics show or the text show for hours of
// program time on the headless backend and prints the resident memory every
// hour of program time, to show that a day-long show keeps steady memory.
//
//   kelpo-headless-soak graphics|text HOURS [DATA_DIR]
//
// DATA_DIR holds KELPO.DAT and KELPO.ADV (default: $KELPO_PROGRAM_DIR); the
// run gets its own temp folder with a stand-in KELPO.EXE.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/kelpo.h"
#include "backends/headless/headless_backend.h"
#include "hardening/memory_use.h"
#include "pc/errors.h"
#include "pc/pc.h"

namespace {

using kelpo::testing::CurrentRssKb;

constexpr int64_t kHourUs = 3'600'000'000;

long PeakRssKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[1]) != "graphics" && std::string(argv[1]) != "text")) {
    std::fprintf(stderr, "usage: kelpo-headless-soak graphics|text HOURS [DATA_DIR]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const int hours = std::atoi(argv[2]);
  const char* data_env = std::getenv("KELPO_PROGRAM_DIR");
  const std::filesystem::path data = argc > 3 ? argv[3] : (data_env ? data_env : ".");

  char pattern[] = "/tmp/kelpo-soak-XXXXXX";
  const std::filesystem::path folder = ::mkdtemp(pattern);
  std::ofstream(folder / "KELPO.EXE", std::ios::binary) << std::string(120'000, '\0');
  for (const char* name : {"KELPO.DAT", "KELPO.ADV"}) {
    if (std::filesystem::exists(data / name)) std::filesystem::copy_file(data / name, folder / name);
  }

  kelpo::HeadlessBackend backend;
  long first_rss_kb = 0;
  long last_rss_kb = 0;
  for (int hour = 1; hour <= hours; ++hour) {
    backend.At(hour * kHourUs, [&, hour](kelpo::Keyboard&) {
      last_rss_kb = CurrentRssKb();
      if (hour == 1) first_rss_kb = last_rss_kb;
      std::printf("hour=%d rss_kb=%ld\n", hour, last_rss_kb);
      std::fflush(stdout);
    });
  }
  backend.PressAt(hours * kHourUs + 1, kelpo::kEndKey);
  kelpo::Pc pc(backend, kelpo::Clock{}, kelpo::Files{folder.string()}, mode == "text" ? "-T" : "");
  int exit_code = -1;
  try {
    exit_code = kelpo::RunKelpo(pc);
  } catch (const kelpo::HeadlessLimitReached&) {
  }
  std::filesystem::remove_all(folder);
  std::printf(
      "summary mode=headless-%s hours=%d exit_code=%d steps=%llu peak_rss_kb=%ld first_hour_rss_kb=%ld "
      "last_hour_rss_kb=%ld growth_kb=%ld\n",
      mode.c_str(), hours, exit_code, static_cast<unsigned long long>(backend.Steps()), PeakRssKb(),
      first_rss_kb, last_rss_kb, last_rss_kb - first_rss_kb);
  return exit_code == 0 ? 0 : 1;
}
