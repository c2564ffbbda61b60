#include "tools/snapshot/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "picture/screen_png.h"
#include "tools/headless_show/headless_show.h"

namespace kelpo::snapshot {

std::string PictureName(int64_t moment_ms) {
  char name[32];
  std::snprintf(name, sizeof name, "show-%06lldms.png", static_cast<long long>(moment_ms));
  return name;
}

std::vector<std::string> TakeSnapshots(const Request& request) {
  std::vector<std::string> paths;
  if (request.moments_ms.empty()) return paths;
  std::filesystem::create_directories(request.out_folder);

  tools::HeadlessShow show(request.seed_seconds, request.data_folder);
  const GraphicsScreen& screen = show.Machine().graphics;
  for (const int64_t moment_ms : request.moments_ms) {
    paths.push_back((std::filesystem::path(request.out_folder) / PictureName(moment_ms)).string());
    show.Backend().At(moment_ms * 1000, [&screen, path = paths.back()](Keyboard&) { WriteScreenPng(screen, path); });
  }
  // The run stops after every picture of the latest moment.
  show.RunGraphicsShow(*std::max_element(request.moments_ms.begin(), request.moments_ms.end()) * 1000);
  return paths;
}

}  // namespace kelpo::snapshot
