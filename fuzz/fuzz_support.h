// What the fuzz targets share: a scratch folder for the files they hand the
// program, and a check that stops the run as a finding when the program
// breaks one of its promises (the sanitizers catch the rest).
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kelpo::fuzz {

// A finding: print what was broken and abort, so libFuzzer keeps the input.
#define KELPO_FUZZ_CHECK(condition)                                                         \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "broken promise: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

// One folder per fuzzing process, in memory where the machine has /dev/shm,
// removed when the process ends.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string pattern = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    pattern += "/kelpo-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static std::string to_remove = pattern;
    std::atexit([] { std::system(("rm -rf '" + to_remove + "'").c_str()); });
    return pattern;
  }();
  return folder;
}

inline void WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) std::abort();
    done += static_cast<size_t>(put);
  }
  ::close(fd);
}

inline std::string ReadScratchFile(const std::string& name) {
  std::string bytes;
  const int fd = ::open((ScratchFolder() + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  return bytes;
}

}  // namespace kelpo::fuzz
