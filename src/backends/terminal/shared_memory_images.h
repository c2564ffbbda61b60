// Pictures handed to a terminal on this machine through POSIX shared
// memory, as the kitty graphics protocol allows (t=s): each image's pixels
// in an object of their own, named in the command, which the terminal
// reads and unlinks. A picture so sent skips zlib and base64 on both sides.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelpo {

class SharedMemoryImages {
 public:
  SharedMemoryImages();
  // Unlinks the objects the terminal may not have read: those of a
  // terminal that went away mid-picture would stay until the system stops.
  ~SharedMemoryImages();
  SharedMemoryImages(const SharedMemoryImages&) = delete;
  SharedMemoryImages& operator=(const SharedMemoryImages&) = delete;
  // The command that asks the terminal to load a query image of one pixel
  // from shared memory (kSharedMemoryQueryId); empty when no object could
  // be made.
  std::string Query();
  // Unlinks the query's object, should the terminal not have taken it.
  void ForgetQuery();
  // A new object holding bytes; its name, or empty when it could not be
  // made.
  std::string Put(const std::vector<uint8_t>& bytes);
  // The terminal has read every object made so far (it answered a
  // question asked after them).
  void AllRead() { objects_read_ = objects_made_; }

 private:
  std::string prefix_;  // this run's names begin so
  uint64_t objects_made_ = 0;
  uint64_t objects_read_ = 0;
};

// The base64 form of bytes, as graphics commands carry their payload.
std::string Base64(const uint8_t* bytes, size_t size);

}  // namespace kelpo
