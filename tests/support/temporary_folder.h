// A new, empty folder of a test's own under the system's folder for
// temporary files, on Linux and Windows alike.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace kelpo::testing {

// prefix-XXXXXX in the temporary folder, made new (never one that was there).
inline std::filesystem::path MakeTemporaryFolder(const std::string& prefix) {
  std::random_device seed;
  std::mt19937_64 pick(seed());
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path folder = parent / (prefix + "-" + std::to_string(pick() % 1'000'000'000));
    std::error_code error;
    if (std::filesystem::create_directory(folder, error)) return folder;
    if (error) throw std::filesystem::filesystem_error("cannot make a temporary folder", folder, error);
  }
}

}  // namespace kelpo::testing
