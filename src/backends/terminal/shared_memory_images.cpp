#include "backends/terminal/shared_memory_images.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "backends/terminal/terminal_answers.h"

namespace kelpo {

namespace {

bool WriteObject(const std::string& name, const std::vector<uint8_t>& bytes) {
  const int fd = shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t now = write(fd, bytes.data() + written, bytes.size() - written);
    if (now <= 0) break;
    written += static_cast<size_t>(now);
  }
  close(fd);
  if (written == bytes.size()) return true;
  shm_unlink(name.c_str());
  return false;
}

}  // namespace

std::string Base64(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (size_t at = 0; at < size; at += 3) {
    const size_t left = size - at;
    const uint32_t group = uint32_t{bytes[at]} << 16 | (left > 1 ? uint32_t{bytes[at + 1]} << 8 : 0) |
                           (left > 2 ? uint32_t{bytes[at + 2]} : 0);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += left > 1 ? kDigits[group >> 6 & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

SharedMemoryImages::SharedMemoryImages() : prefix_("/kelpo-" + std::to_string(getpid()) + "-") {}

SharedMemoryImages::~SharedMemoryImages() {
  for (uint64_t object = objects_read_; object < objects_made_; ++object) {
    shm_unlink((prefix_ + std::to_string(object)).c_str());
  }
}

std::string SharedMemoryImages::Query() {
  const std::string name = prefix_ + "query";
  shm_unlink(name.c_str());
  if (!WriteObject(name, {0, 0, 0})) return {};
  // No cursor move, no keeping: a query only answers.
  return "\x1b_Gi=" + std::to_string(kSharedMemoryQueryId) + ",s=1,v=1,a=q,t=s,f=24,S=3;" +
         Base64(reinterpret_cast<const uint8_t*>(name.data()), name.size()) + "\x1b\\";
}

void SharedMemoryImages::ForgetQuery() { shm_unlink((prefix_ + "query").c_str()); }

std::string SharedMemoryImages::Put(const std::vector<uint8_t>& bytes) {
  const std::string name = prefix_ + std::to_string(objects_made_++);
  return WriteObject(name, bytes) ? name : std::string();
}

}  // namespace kelpo
