#include "tools/snapshot/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "picture/screen_png.h"
#include "tools/headless_show/headless_show.h"
#include "tools/tool_io/output_file.h"

namespace kelpo::snapshot {

std::string PictureName(int64_t moment_ms) {
  char name[32];
  std::snprintf(name, sizeof name, "show-%06lldms.png", static_cast<long long>(moment_ms));
  return name;
}

std::vector<std::string> TakeSnapshots(const Request& request) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  if (request.moments_ms.empty()) return paths;
  // Every picture's place is looked at before the first is written.
  std::error_code error;
  if (fs::exists(fs::symlink_status(request.out_folder, error)) &&
      !fs::is_directory(request.out_folder, error)) {
    throw std::runtime_error(request.out_folder + " is no folder; nothing written");
  }
  for (const int64_t moment_ms : request.moments_ms) {
    const std::string problem =
        tools::CheckOutputFile((fs::path(request.out_folder) / PictureName(moment_ms)).string()).problem;
    if (!problem.empty()) throw std::runtime_error(problem + "; nothing written");
  }
  fs::create_directories(request.out_folder);

  tools::HeadlessShow show(request.seed_seconds, request.data_folder);
  show.LoadDataFiles();
  const GraphicsScreen& screen = show.Machine().graphics;
  for (const int64_t moment_ms : request.moments_ms) {
    paths.push_back((std::filesystem::path(request.out_folder) / PictureName(moment_ms)).string());
    show.Backend().At(moment_ms * 1000,
                      [&screen, path = paths.back()](Keyboard&) { WriteScreenPng(screen, path); });
  }
  // The run stops after every picture of the latest moment.
  show.RunGraphicsShow(*std::max_element(request.moments_ms.begin(), request.moments_ms.end()) * 1000);
  return paths;
}

}  // namespace kelpo::snapshot
