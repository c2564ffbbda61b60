// Runs the graphics show on the headless backend and keeps pictures of the
// screen at given moments of program time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelpo::snapshot {

struct Request {
  // The seconds since midnight the random generator is seeded with when the
  // titles end (0-86399); the virtual clock starts so that it reads this then.
  int seed_seconds = 0;
  std::vector<int64_t> moments_ms;  // program time of each picture
  std::string out_folder;
  // Where KELPO.DAT and KELPO.ADV are looked for; a missing one leaves its
  // list empty (no jokes, no message).
  std::string data_folder = ".";
};

// Writes one PNG per moment into request.out_folder, named by the moment
// ("show-004500ms.png"), and returns their paths in the order of the
// moments. Throws std::runtime_error when a picture cannot be written, and
// before any is when the folder or a picture's place holds something that is
// not a regular file (tools/tool_io/output_file.h).
std::vector<std::string> TakeSnapshots(const Request& request);

// The file name of the picture at a moment.
std::string PictureName(int64_t moment_ms);

}  // namespace kelpo::snapshot
